// The settings store: named settings kept as text values "operation_<name>" under the suite's key,
// numbers as decimal text. Readers leave the caller's value alone when a setting is absent, so the
// caller's default stands. Also the suite's install folder, the root of its data paths.
#pragma once

#include "common/tev_register_key.h"

#include <string>

namespace rz {

// The suite's key under HKEY_LOCAL_MACHINE, which holds the settings store and "ProgramPath".
inline constexpr wchar_t kSuiteRegistryKey[] = L"SOFTWARE\\Halvora\\antivirus";
// A setting's value name is this prefix followed by the setting's name.
inline constexpr wchar_t kOperationValuePrefix[] = L"operation_";
// The longest stored text a reader returns; longer ones are cut.
inline constexpr size_t kOperationValueMaxLength = 255;

// The setting's text; false, with `text` untouched, when it is absent or not REG_SZ.
bool ReadOperationValue(const wchar_t* name, std::wstring& text);
// The setting read as a decimal number the way _wtoi reads it: leading blanks skipped, reading
// stops at the first non-digit, 0 when there is no digit. False, with `value` untouched, when absent.
bool RegReadInt(const wchar_t* name, int& value);

// Writes the result of a pushed message into a key that the caller has opened.
bool SetPushMessageResult(CTEVRegisterKey& key, const wchar_t* text);

// The suite's install folder ("ProgramPath"), ending in a separator; empty when not installed.
[[nodiscard]] std::wstring GetSuiteInstallDir();

}  // namespace rz
