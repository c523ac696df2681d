#include "common/installed_software.h"

#include "common/explorer_token.h"
#include "common/handle.h"
#include "common/reg_key.h"
#include "common/system_info.h"
#include "common/text.h"

#include <array>

namespace rz {

namespace {

constexpr const wchar_t* kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr DWORD kMaxSubKeyName = 2046;

// A zero-filled buffer of which the reader is offered two bytes less, so that what it reads always
// stays terminated.
struct KWideBuffer4K {
    std::array<wchar_t, 2048> text{};
    DWORD bytes = 4094;
};

// A REG_SZ or REG_EXPAND_SZ value of at most `capacity` characters, not expanded.
std::wstring QueryText(HKEY key, const wchar_t* name, size_t capacity) {
    std::wstring text(capacity + 1, L'\0');
    DWORD type = 0;
    DWORD bytes = DWORD(capacity * sizeof(wchar_t));
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    text.resize(bytes / sizeof(wchar_t));
    text.resize(::wcsnlen(text.c_str(), text.size()));
    return text;
}

void TrimRight(std::wstring& text, const wchar_t* set) {
    const size_t kept = text.find_last_not_of(set);
    text.erase(kept == std::wstring::npos ? 0 : kept + 1);
}

void Trim(std::wstring& text, const wchar_t* set) {
    TrimRight(text, set);
    text.erase(0, std::min(text.find_first_not_of(set), text.size()));
}

bool HasAny(const std::wstring& text, const wchar_t* set) { return text.find_first_of(set) != std::wstring::npos; }

}  // namespace

bool IsProgramInstalled(const wchar_t* entryName) {
    std::wstring command;
    return FindUninstallEntryAnyView(command, entryName);
}

bool FindUninstallEntryAnyView(std::wstring& command, const wchar_t* entryName) {
    return CheckUninstallEntry(HKEY_LOCAL_MACHINE, false, entryName, command) ||
           CheckUninstallEntry(HKEY_CURRENT_USER, false, entryName, command) ||
           CheckUninstallEntry(HKEY_LOCAL_MACHINE, true, entryName, command);
}

bool CheckUninstallEntry(HKEY root, bool view64, const wchar_t* entryName, std::wstring& command) {
    const std::wstring found = GetUninstallString(root, view64, entryName);
    if (found.empty()) return false;
    if (command.empty()) command = found;
    const std::wstring program = ExtractExePathFromCommand(found);
    return !program.empty() && ::PathFileExistsW(program.c_str());
}

std::wstring GetUninstallString(HKEY root, bool view64, const wchar_t* entryName) {
    if (!entryName || !*entryName) return {};
    const REGSAM access = KEY_READ | (view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
    UniqueKey uninstall;
    if (::RegOpenKeyExW(root, kUninstallKey, 0, access, uninstall.put()) != ERROR_SUCCESS) return {};
    KStringSet names;
    const std::wstring wanted = LowerCase(entryName);
    if (!EnumSubKeyNamesLower(uninstall.get(), names) || !names.contains(wanted)) return {};
    UniqueKey entry;
    if (::RegOpenKeyExW(uninstall.get(), entryName, 0, access, entry.put()) != ERROR_SUCCESS) return {};
    KWideBuffer4K buffer;
    DWORD type = 0;
    if (::RegQueryValueExW(entry.get(), L"UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(buffer.text.data()),
                           &buffer.bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return buffer.text.data();
}

bool EnumSubKeyNamesLower(HKEY key, KStringSet& names) {
    if (!key) return false;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kMaxSubKeyName + 1];
        DWORD length = kMaxSubKeyName + 1;
        const LSTATUS status = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return true;
        // A name too long for the buffer is passed over; the others still count.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return false;
        names.insert(LowerCase(std::wstring_view(name, length)));
    }
}

std::wstring ExtractExePathFromCommand(std::wstring_view command) {
    static constexpr const wchar_t* kSpace = L" \t\r\n";
    std::wstring text(command);
    TrimRight(text, kSpace);
    if (HasAny(text, L" \"")) {
        const size_t quote = text.find(L'"');
        if (quote != std::wstring::npos) {
            if (quote == 0) {
                const size_t closing = text.find(L'"', 1);
                text = closing == std::wstring::npos ? text.substr(1) : text.substr(1, closing - 1);
                TrimRight(text, kSpace);
            } else {
                text.resize(quote);
            }
        }
        // A switch after the program: " \x" or " /x".
        if (text.find(L' ') != std::wstring::npos) {
            size_t cut = std::wstring::npos;
            for (const wchar_t* mark : {L" \\", L" /"}) {
                const size_t at = text.find(mark);
                if (at != std::wstring::npos && at > 0) cut = std::min(cut, at);
            }
            if (cut != std::wstring::npos) {
                text.resize(cut);
                TrimRight(text, kSpace);
            }
        }
        // A second drive path after the program: cut at the blank before its drive letter.
        if (text.find(L' ') != std::wstring::npos) {
            const size_t colon = text.find(L':', 2);
            if (colon != std::wstring::npos) {
                const size_t blank = std::wstring_view(text).substr(0, colon).rfind(L' ');
                if (blank != std::wstring::npos && blank > 0) {
                    text.resize(blank);
                    TrimRight(text, kSpace);
                }
            }
        }
        // Arguments after a program without quotes.
        if (text.find(L' ') != std::wstring::npos) {
            text = LowerCase(text);
            const size_t exe = text.find(L".exe ");
            if (exe != std::wstring::npos && exe > 0) text.resize(exe + 4);
        }
    }
    if (text.size() > MAX_PATH) text.resize(MAX_PATH);
    wchar_t path[MAX_PATH + 1] = {};
    text.copy(path, MAX_PATH);
    ::PathRemoveBackslashW(path);
    return path;
}

std::wstring RegReadFolderValue(const wchar_t* keyPath, const wchar_t* valueName, bool view64) {
    if (!keyPath) return {};
    const REGSAM access = KEY_QUERY_VALUE | (view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, access, key.put()) != ERROR_SUCCESS) return {};
    std::wstring folder = QueryText(key.get(), valueName, MAX_PATH);
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring RegReadInstallFolder(const wchar_t* keyPath, const wchar_t* valueName) {
    std::wstring folder = RegReadFolderValue(keyPath, valueName, false);
    if (folder.empty()) folder = RegReadFolderValue(keyPath, valueName, true);
    return TidyInstallFolder(folder);
}

std::wstring TidyInstallFolder(std::wstring_view value) {
    std::wstring folder(value);
    Trim(folder, L"\\");
    Trim(folder, L"\"");
    if (folder.empty()) return folder;
    const std::wstring extension = LowerCase(::PathFindExtensionW(folder.c_str()));
    if (extension == L".exe" || extension == L".dll" || extension == L".ico" || extension == L".txt") {
        wchar_t path[MAX_PATH + 1] = {};
        folder.copy(path, MAX_PATH);
        ::PathRemoveFileSpecW(path);
        folder = path;
    }
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring GetOtherVendorInstallLocationHKLM(const wchar_t* uninstallKeyPath) {
    KRegKey key;
    std::wstring location;
    if (!uninstallKeyPath || !key.OpenLocalMachine(uninstallKeyPath, true) ||
        !key.QueryString(L"InstallLocation", location))
        return {};
    if (!location.empty()) AddPathSeparator(location);
    return location;
}

std::wstring GetOtherVendorInstallLocation(const wchar_t* uninstallEntry) {
    if (!uninstallEntry || !*uninstallEntry) return {};
    const std::wstring keyPath = std::wstring(kUninstallKey) + L"\\" + uninstallEntry;
    std::wstring location = GetOtherVendorInstallLocationHKLM(keyPath.c_str());
    if (location.empty()) location = ReadInstallLocationAsConsoleUser(keyPath.c_str());
    return location;
}

std::wstring ReadInstallLocationAsConsoleUser(const wchar_t* uninstallKeyPath) {
    if (!uninstallKeyPath) return {};
    KExplorerToken shell;
    const HANDLE token = shell.Get();
    const bool impersonating = token && ::ImpersonateLoggedOnUser(token);
    std::wstring location;
    {
        UniqueKey user;
        UniqueKey key;
        if (::RegOpenCurrentUser(KEY_READ, user.put()) == ERROR_SUCCESS &&
            ::RegOpenKeyExW(user.get(), uninstallKeyPath, 0, KEY_READ, key.put()) == ERROR_SUCCESS) {
            location = QueryText(key.get(), L"InstallLocation", MAX_PATH - 1);
        }
    }
    if (impersonating) ::RevertToSelf();
    if (!location.empty()) AddPathSeparator(location);
    return location;
}

}  // namespace rz
