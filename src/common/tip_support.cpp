#include "common/tip_support.h"

#include "common/installed_software.h"
#include "common/module_path.h"
#include "common/safe_path.h"

namespace rz {

std::wstring GetPalluxBrowserFolder() { return RegReadInstallFolder(L"SOFTWARE\\pallux", L"Install Path Dir"); }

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
