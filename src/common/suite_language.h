// The suite's language folder name and the updater's try number, which tell which texts and which
// server-side variants apply to this installation.
#pragma once

#include <string>

namespace rz {

// The language setting under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kLanguageKey[] = L"SOFTWARE\\Halvora\\TAMCommon";
inline constexpr wchar_t kDefaultLanguage[] = L"chs";

// "Lang" in lower case; "chs" when it is missing or empty.
[[nodiscard]] std::wstring GetSuiteLanguage();
// The updater file of a language: "ressrc\<language>\trovil.svr" below `exeDirWithSeparator`.
[[nodiscard]] std::wstring GetTrovilFilePath(const std::wstring& exeDirWithSeparator, const std::wstring& language);
// [Common] "TryNo" of the updater file; 0 when it is missing.
[[nodiscard]] int GetTrovilTryNo();

}  // namespace rz
