// The free functions over processes; those that need PSAPI share one process-wide KProcessUtil.
#include "common/process_util.h"

#include "common/text.h"

#include <tlhelp32.h>

#include <mutex>

namespace rz {

namespace {

// Created on first use and never destroyed: freeing PSAPI at unload would run under the loader lock.
KProcessUtil& SharedProcessUtil() {
    static KProcessUtil* const shared = new KProcessUtil;
    return *shared;
}
std::mutex& SharedProcessUtilLock() {
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

UniqueHandle OpenForQuery(DWORD processId) {
    UniqueHandle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId));
    if (!process) process.reset(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    return process;
}

bool SameFileName(const wchar_t* a, const wchar_t* b) { return ::_wcsnicmp(a, b, MAX_PATH) == 0; }

}  // namespace

bool EnableDebugPrivilege() {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return false;
    TOKEN_PRIVILEGES privileges{};
    if (!::LookupPrivilegeValueW(nullptr, SE_DEBUG_NAME, &privileges.Privileges[0].Luid)) return false;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    return ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr) != FALSE;
}

std::wstring GetProcessModulePath(HANDLE process) {
    wchar_t buffer[MAX_PATH] = {};
    DWORD length = 0;
    {
        std::lock_guard hold(SharedProcessUtilLock());
        length = SharedProcessUtil().QueryModuleFileName(process, buffer);
    }
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(buffer, length);
    if (!NormalizeNtModulePath(path)) return {};
    return path;
}

bool NormalizeNtModulePath(std::wstring& path) {
    if (path.empty() || path.front() != L'\\') return true;
    static constexpr std::wstring_view kDosPrefix = L"\\??\\";
    static constexpr std::wstring_view kSystemRoot = L"\\SystemRoot\\";
    if (path.starts_with(kDosPrefix)) {
        path.erase(0, kDosPrefix.size());
    } else if (path.size() >= kSystemRoot.size() &&
               EqualsNoCase(std::wstring_view(path).substr(0, kSystemRoot.size()), kSystemRoot)) {
        wchar_t windows[MAX_PATH] = {};
        const DWORD length = ::ExpandEnvironmentStringsW(L"%SystemRoot%", windows, MAX_PATH);
        if (length == 0 || length > MAX_PATH) {
            path.clear();
            return false;
        }
        path = windows + path.substr(kSystemRoot.size() - 1);
    }
    if (path.size() > 3 && path[1] == L':') return true;
    path.clear();
    return false;
}

std::wstring GetProcessPathById(DWORD processId) {
    UniqueHandle process = OpenForQuery(processId);
    if (!process) return {};
    std::wstring path = GetProcessModulePath(process.get());
    if (path.empty()) {
        std::lock_guard hold(SharedProcessUtilLock());
        path = SharedProcessUtil().GetImagePathByHandle(process.get());
    }
    return path;
}

std::wstring GetFileNameFromPath(std::wstring_view path) {
    const size_t slash = path.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

bool FindProcessPathByName(const wchar_t* fileName, std::wstring& path) {
    if (!fileName) return false;
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (!SameFileName(GetFileNameFromPath(entry.szExeFile).c_str(), fileName)) continue;
        UniqueFile modules(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, entry.th32ProcessID));
        if (modules) {
            MODULEENTRY32W module{};
            module.dwSize = sizeof(module);
            path = ::Module32FirstW(modules.get(), &module) ? module.szExePath : L"";
        }
        return true;
    }
    return false;
}

bool IsProcessPathRunning(const wchar_t* fullPath) {
    if (!fullPath || !*fullPath || ::wcslen(fullPath) > MAX_PATH) return false;
    const std::wstring fileName = GetFileNameFromPath(fullPath);
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (!SameFileName(GetFileNameFromPath(entry.szExeFile).c_str(), fileName.c_str())) continue;
        if (SameFileName(GetProcessPathById(entry.th32ProcessID).c_str(), fullPath)) return true;
    }
    return false;
}

std::wstring BuildRunCommandLine(std::wstring_view exePath, std::wstring_view arguments) {
    std::wstring line;
    line.reserve(exePath.size() + arguments.size() + 3);
    line += L'"';
    line += exePath;
    line += L"\" ";
    line += arguments;
    return line;
}

bool RunProcess(const wchar_t* exePath, const wchar_t* arguments) {
    if (!exePath) return false;
    std::wstring line = BuildRunCommandLine(exePath, arguments ? arguments : L"");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return true;
}

}  // namespace rz
