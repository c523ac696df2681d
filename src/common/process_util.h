// Services over the process list: the drive path of a process, the ids of all processes, finding
// a process by its executable's name and starting a program. The PSAPI functions are bound by
// name when first needed, so a system without them answers "no" instead of failing to load us.
#pragma once

#include "common/handle.h"

#include <string>
#include <vector>

namespace rz {

class KProcessUtil {
public:
    // Builds the device map; PSAPI is bound on first use.
    KProcessUtil();
    KProcessUtil(const KProcessUtil&) = delete;
    KProcessUtil& operator=(const KProcessUtil&) = delete;
    ~KProcessUtil();

    // Binds PSAPI.DLL; true when every function but EnumProcessModulesEx was found. A failed load
    // is tried again at the next use.
    bool LoadPsapi();
    void UnloadPsapi();

    // Pairs of NT device name and drive ("\device\harddiskvolume2", "c:"), lower case.
    bool LoadDeviceMap();
    // Lower-cases `path` and puts the drive in place of its leading device name; false when no
    // mapped device starts it.
    bool DevicePathToDrivePath(std::wstring& path) const;

    // The main module's file name through GetModuleFileNameExW; the character count, 0 on failure.
    DWORD QueryModuleFileName(HANDLE process, wchar_t (&buffer)[MAX_PATH]);
    // The image path as a lower-case drive path; empty on failure.
    std::wstring GetImagePathByHandle(HANDLE process);
    std::wstring GetProcessImagePath(DWORD processId);
    bool EnumProcessIds(std::vector<DWORD>& ids);

private:
    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using GetModuleBaseNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
    using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, LPDWORD);
    using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
    using GetProcessImageFileNameFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD);
    using EnumProcessModulesExFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, LPDWORD, DWORD);

    bool EnsurePsapi() { return m_loaded || LoadPsapi(); }

    EnumProcessesFn m_enumProcesses = nullptr;
    GetModuleBaseNameFn m_getModuleBaseName = nullptr;
    EnumProcessModulesFn m_enumProcessModules = nullptr;
    GetModuleFileNameExFn m_getModuleFileNameEx = nullptr;
    GetProcessImageFileNameFn m_getProcessImageFileName = nullptr;
    EnumProcessModulesExFn m_enumProcessModulesEx = nullptr;
    bool m_loaded = false;
    UniqueModule m_psapi;
    std::vector<std::wstring> m_deviceMap;
};

// The drive of the longest device name of `deviceMap` (pairs of device and drive, lower case)
// that starts the lower-case `path` and is followed by "\" or the end, put in its place.
[[nodiscard]] bool ReplaceDevicePrefix(std::wstring& path, const std::vector<std::wstring>& deviceMap);

// Enables SeDebugPrivilege on this process's token, where the account holds it.
bool EnableDebugPrivilege();
// The main module's path of a process as a drive path; empty on failure.
std::wstring GetProcessModulePath(HANDLE process);
// Turns "\??\C:\x" into "C:\x" and "\SystemRoot\x" into the Windows folder's "x"; true when the
// result is a drive path, else the path is emptied.
bool NormalizeNtModulePath(std::wstring& path);
// The full path of a running process; empty when it cannot be opened.
std::wstring GetProcessPathById(DWORD processId);
// The text after the last slash of either kind.
std::wstring GetFileNameFromPath(std::wstring_view path);
// The first process whose executable is named `fileName`: true, with the path of its first module
// where it can be read (empty where not; unchanged when its modules cannot be listed at all).
bool FindProcessPathByName(const wchar_t* fileName, std::wstring& path);
// True when a process runs the executable at `fullPath`.
bool IsProcessPathRunning(const wchar_t* fullPath);
// The command line that RunProcess starts: the path in double quotes, a blank, the arguments.
[[nodiscard]] std::wstring BuildRunCommandLine(std::wstring_view exePath, std::wstring_view arguments);
// Starts `exePath` with `arguments` (already a command-line tail, quoted by the caller where it
// holds outside text); true when the process was created.
bool RunProcess(const wchar_t* exePath, const wchar_t* arguments);

}  // namespace rz
