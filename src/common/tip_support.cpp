#include "common/tip_support.h"

#include "common/installed_software.h"
#include "common/module_path.h"
#include "common/safe_path.h"

namespace rz {

std::wstring GetPalluxBrowserFolder() { return RegReadInstallFolder(L"SOFTWARE\\pallux", L"Install Path Dir"); }

namespace {

constexpr wchar_t kBrowserKey[] = L"SOFTWARE\\Pallux";
constexpr wchar_t kBrowserProgram[] = L"pallux.exe";
constexpr wchar_t kBrowserSubProgram[] = L"PXBrowser\\pallux.exe";

std::wstring BrowserProgramIn(const std::wstring& folder) {
    if (folder.empty()) return {};
    for (const wchar_t* name : {kBrowserProgram, kBrowserSubProgram}) {
        const std::wstring path = JoinPath(folder, name);
        if (FileExists(path)) return path;
    }
    return {};
}

}  // namespace

bool GetBrowserExePath() { return !BrowserProgramIn(RegReadInstallFolder(kBrowserKey, L"Install Path Dir")).empty(); }

std::wstring FindBrowserProgram() {
    std::wstring folder = RegReadInstallFolder(kBrowserKey, L"Install Path Dir");
    if (folder.empty()) folder = RegReadInstallFolder(kBrowserKey, L"ProgramPath");
    if (!folder.empty()) return BrowserProgramIn(folder);
    const std::wstring uninstaller =
        ExtractExePathFromCommand(GetUninstallString(HKEY_LOCAL_MACHINE, false, L"pallux"));
    const size_t slash = uninstaller.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    const std::wstring program = JoinPath(uninstaller.substr(0, slash), kBrowserProgram);
    return FileExists(program) ? program : std::wstring();
}

bool AreFilesInFolder(const std::wstring& folder, const wchar_t* const* fileNames) {
    if (!fileNames || !*fileNames) return true;
    if (folder.empty()) return false;
    for (const wchar_t* const* name = fileNames; *name; ++name) {
        const std::wstring path = JoinPath(folder, *name);
        if (path.empty() || !FileExists(path)) return false;
    }
    return true;
}

bool IsPalluxBrowserInstalled(const wchar_t* const* fileNames) {
    return AreFilesInFolder(GetPalluxBrowserFolder(), fileNames);
}

bool ReadRegQword(HKEY key, const wchar_t* valueName, uint64_t& value) {
    DWORD type = 0;
    uint64_t stored = 0;
    DWORD size = sizeof(stored);
    if (::RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_QWORD || size != sizeof(stored)) return false;
    value = stored;
    return true;
}

bool WriteRegQword(HKEY key, const wchar_t* valueName, uint64_t value) {
    return ::RegSetValueExW(key, valueName, 0, REG_QWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

}  // namespace rz
