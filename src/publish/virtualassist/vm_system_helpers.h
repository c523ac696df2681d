// The system services under the virtual-machine detectors: path macros, registry values, file
// products and the WOW64 file-system redirection.
#pragma once

#include "common/win.h"

#include <string>

namespace rz {

// Replaces the first macro found in `path` ("%ALLUSERSPROFILE%", "%APPDATA%", "%TEMP%",
// "%Systemroot%", "%SYSTEM%", "%WINDOWS%", "%CUR_DIR%", tried in that order, case-sensitive) at
// every place, turns "/" into "\" and collapses doubled separators. False when the macro cannot be
// expanded.
bool ExpandPathMacros(std::wstring& path);
// ExpandEnvironmentStringsW into `buffer`; false when the result needs more than `capacity` - 1
// characters.
bool ExpandEnvVarsInto(const wchar_t* text, wchar_t* buffer, DWORD capacity);
// The REG_SZ value contains `text`. At most 80 bytes of the value are read: a longer value counts
// as not containing it.
[[nodiscard]] bool RegValueContains(HKEY root, const wchar_t* key, const wchar_t* valueName, const wchar_t* text);
// The file exists and its version resource's "ProductName" is `productName`, compared without case.
[[nodiscard]] bool IsFileOfProduct(const wchar_t* path, const wchar_t* productName);

// The kernel32 functions of these names, looked up once; false when missing.
bool IsWow64ProcessCached(BOOL& wow64);
bool DisableWow64FsRedirection(PVOID& oldValue);
bool RevertWow64FsRedirection(PVOID oldValue);

// Turns the WOW64 file-system redirection off for the scope, where it is on.
class KWow64FsRedirectionGuard {
public:
    KWow64FsRedirectionGuard() : m_disabled(DisableWow64FsRedirection(m_oldValue)) {}
    KWow64FsRedirectionGuard(const KWow64FsRedirectionGuard&) = delete;
    KWow64FsRedirectionGuard& operator=(const KWow64FsRedirectionGuard&) = delete;
    ~KWow64FsRedirectionGuard() {
        if (m_disabled) RevertWow64FsRedirection(m_oldValue);
    }

private:
    PVOID m_oldValue = nullptr;
    bool m_disabled;
};

}  // namespace rz
