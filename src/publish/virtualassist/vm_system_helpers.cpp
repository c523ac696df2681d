#include "publish/virtualassist/vm_system_helpers.h"

#include "common/file_version_info.h"
#include "common/handle.h"
#include "common/lazy_library.h"
#include "common/module_path.h"
#include "common/text.h"

#include <io.h>

namespace rz {

namespace {

constexpr DWORD kEnvExpansionCapacity = MAX_PATH;
constexpr DWORD kOfferedValueBytes = 80;

bool ReplaceAll(std::wstring& text, std::wstring_view what, std::wstring_view with) {
    bool replaced = false;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
        replaced = true;
    }
    return replaced;
}

bool ExpandEnvMacro(const wchar_t* macro, std::wstring& expansion) {
    wchar_t buffer[kEnvExpansionCapacity] = {};
    if (!ExpandEnvVarsInto(macro, buffer, kEnvExpansionCapacity)) return false;
    expansion = buffer;
    return true;
}

bool FolderMacro(UINT(WINAPI* query)(LPWSTR, UINT), std::wstring& expansion) {
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = query(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    expansion = buffer;
    return true;
}

bool HostFolderMacro(std::wstring& expansion) {
    expansion = GetModuleDir(nullptr);
    if (expansion.empty()) return false;
    if (expansion.back() == L'\\' || expansion.back() == L'/') expansion.pop_back();
    return true;
}

}  // namespace

bool ExpandEnvVarsInto(const wchar_t* text, wchar_t* buffer, DWORD capacity) {
    if (!text || !buffer || capacity == 0) return false;
    const DWORD needed = ::ExpandEnvironmentStringsW(text, buffer, capacity);
    // The count includes the terminating null.
    return needed != 0 && needed <= capacity;
}

bool ExpandPathMacros(std::wstring& path) {
    enum class Kind { Env, System, Windows, HostFolder };
    static constexpr struct {
        const wchar_t* macro;
        Kind kind;
    } kMacros[] = {{L"%ALLUSERSPROFILE%", Kind::Env}, {L"%APPDATA%", Kind::Env},   {L"%TEMP%", Kind::Env},
                   {L"%Systemroot%", Kind::Env},      {L"%SYSTEM%", Kind::System}, {L"%WINDOWS%", Kind::Windows},
                   {L"%CUR_DIR%", Kind::HostFolder}};
    for (const auto& m : kMacros) {
        if (path.find(m.macro) == std::wstring::npos) continue;
        std::wstring expansion;
        bool expanded = false;
        switch (m.kind) {
            case Kind::Env:
                expanded = ExpandEnvMacro(m.macro, expansion);
                break;
            case Kind::System:
                expanded = FolderMacro(&::GetSystemDirectoryW, expansion);
                break;
            case Kind::Windows:
                expanded = FolderMacro(&::GetWindowsDirectoryW, expansion);
                break;
            case Kind::HostFolder:
                expanded = HostFolderMacro(expansion);
                break;
        }
        if (!expanded) return false;
        ReplaceAll(path, m.macro, expansion);
        break;
    }
    for (auto& c : path)
        if (c == L'/') c = L'\\';
    while (ReplaceAll(path, L"\\\\", L"\\")) {
    }
    return true;
}

bool RegValueContains(HKEY root, const wchar_t* key, const wchar_t* valueName, const wchar_t* text) {
    UniqueKey opened;
    if (::RegOpenKeyExW(root, key, 0, KEY_READ, opened.put()) != ERROR_SUCCESS) return false;
    // One character more than is offered, so that the text always ends.
    wchar_t buffer[kOfferedValueBytes / sizeof(wchar_t) + 1] = {};
    DWORD type = 0;
    DWORD size = kOfferedValueBytes;
    if (::RegQueryValueExW(opened.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    return std::wstring_view(buffer).find(text) != std::wstring_view::npos;
}

bool IsFileOfProduct(const wchar_t* path, const wchar_t* productName) {
    if (!path || !*path || !productName || !*productName) return false;
    std::wstring expanded = path;
    if (!ExpandPathMacros(expanded)) return false;
    if (::_waccess(expanded.c_str(), 0) != 0) return false;
    const auto info = FileVersionInfo::Create(expanded.c_str());
    return info && EqualsNoCase(info->GetProductName(), productName);
}

bool IsWow64ProcessCached(BOOL& wow64) {
    using Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
    static const Fn fn = LoadedModuleProc<Fn>(L"kernel32.dll", "IsWow64Process");
    return fn && fn(::GetCurrentProcess(), &wow64);
}

bool DisableWow64FsRedirection(PVOID& oldValue) {
    using Fn = BOOL(WINAPI*)(PVOID*);
    static const Fn fn = LoadedModuleProc<Fn>(L"kernel32.dll", "Wow64DisableWow64FsRedirection");
    return fn && fn(&oldValue);
}

bool RevertWow64FsRedirection(PVOID oldValue) {
    using Fn = BOOL(WINAPI*)(PVOID);
    static const Fn fn = LoadedModuleProc<Fn>(L"kernel32.dll", "Wow64RevertWow64FsRedirection");
    return fn && fn(oldValue);
}

}  // namespace rz
