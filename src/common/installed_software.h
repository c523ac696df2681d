// Questions about the software installed on this machine: whether a program's uninstaller is
// present, and install folders that other products record in the registry.
#pragma once

#include "common/string_set.h"
#include "common/win.h"

#include <string>
#include <string_view>

namespace rz {

// True when the uninstall entry `entryName` exists in one of the places below and the program its
// command names is on disk.
bool IsProgramInstalled(const wchar_t* entryName);
// Tries HKLM (32-bit view), HKCU (32-bit view), then HKLM (64-bit view); `command` gets the
// first uninstall command found.
bool FindUninstallEntryAnyView(std::wstring& command, const wchar_t* entryName);
bool CheckUninstallEntry(HKEY root, bool view64, const wchar_t* entryName, std::wstring& command);
// The "UninstallString" of the entry; empty when the entry or the value is missing.
std::wstring GetUninstallString(HKEY root, bool view64, const wchar_t* entryName);
// Adds the lower-case name of every sub-key of `key` to `names`.
bool EnumSubKeyNamesLower(HKEY key, KStringSet& names);
// The program path at the start of an uninstall command, with or without quotes, with its
// switches and further paths cut away.
[[nodiscard]] std::wstring ExtractExePathFromCommand(std::wstring_view command);

// A folder from an HKLM text value, with a trailing backslash; empty when it is missing. Without
// `view64` the 32-bit view is read, where the suite's products write.
std::wstring RegReadFolderValue(const wchar_t* keyPath, const wchar_t* valueName, bool view64);
// The same, read again in the 64-bit view when empty, cleaned by TidyInstallFolder.
std::wstring RegReadInstallFolder(const wchar_t* keyPath, const wchar_t* valueName);
// Strips surrounding backslashes and quotes, drops a program or data file name at the end and
// ends the folder with one backslash.
[[nodiscard]] std::wstring TidyInstallFolder(std::wstring_view value);

// The "InstallLocation" of an uninstall key below HKLM, ending in a separator; empty when missing.
std::wstring GetOtherVendorInstallLocationHKLM(const wchar_t* uninstallKeyPath);
// Where another vendor's security suite is installed. `uninstallEntry` names its sub-key of the
// uninstall key, which comes from the settings. HKLM first; else what the user at the console
// recorded in their own registry.
std::wstring GetOtherVendorInstallLocation(const wchar_t* uninstallEntry);
// "InstallLocation" of `uninstallKeyPath` in the registry of the user at the console, read while
// acting as that user.
std::wstring ReadInstallLocationAsConsoleUser(const wchar_t* uninstallKeyPath);

}  // namespace rz
