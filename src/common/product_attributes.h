// The product's identity as the remote-configuration library is told it: the user's and the
// installation's ids, the updater's try number, the setup values and the user's city. Each reader
// gives an empty text when its source is missing.
#pragma once

#include <string>

namespace rz {

// The registration keys under HKEY_CLASSES_ROOT that hold the user id and the install index id.
inline constexpr wchar_t kUserUidKey[] =
    L"CLSID\\{9B7A98EC-7EF9-468c-ACC8-37C793DBD7E0}\\Implemented Categories\\{9B4EEDF7-FC98-4fa0-8440-9D1BC57B5F2F}";
inline constexpr wchar_t kUserIdexKey[] =
    L"CLSID\\{9B7A98EC-7EF9-468c-ACC8-37C793DBD7E0}\\Implemented Categories\\{A5F7140E-4311-4ef9-AABC-F55941B5EBE5}";
// The installer's values under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kSetupKey[] = L"SOFTWARE\\Halvora\\Antivirus\\Setup";

// "uid", kept only when it is exactly 32 characters long.
[[nodiscard]] std::wstring ReadUserUid();
// "idex" upper-cased, kept only when it is exactly 32 characters long.
[[nodiscard]] std::wstring ReadUserIdex();
// A value of the setup key, at most MAX_PATH characters.
[[nodiscard]] std::wstring ReadSetupValue(const wchar_t* valueName);
// The install folder of the product that hosts the module.
[[nodiscard]] std::wstring GetProductFolder();
// `relative` below the product folder; empty when there is no folder or the path is too long.
[[nodiscard]] std::wstring ProductFilePath(const wchar_t* relative);
// [common] "TryNo" of the product's updater file as decimal text (0 when the key is missing).
[[nodiscard]] std::wstring ReadTrovilTryNo();
// [curweather] "curcitynum" of the product's weather cache as decimal text (-1 when missing).
[[nodiscard]] std::wstring ReadWeatherCacheCity();

}  // namespace rz
