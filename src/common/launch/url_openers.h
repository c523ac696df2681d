// Opening a web address through the suite's own programs: the tray host and the recommendation
// helper. The address comes from outside (a page, a pushed message), so it is made unable to add
// switches before it goes onto their command lines.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// The suite's folder, ending in a separator; read once and kept, and asked again while empty.
[[nodiscard]] std::wstring GetSuiteProgramPathCached();
// The tray host in the suite's folder; false when the folder is unknown.
bool GetTrayExePath(std::wstring& path);

// `text` with blanks, double quotes and control characters percent-encoded, so that it stays one
// argument inside or outside double quotes. Everything else, "%" included, is kept.
[[nodiscard]] std::wstring PercentEncodeForCommandLine(std::wstring_view text);

// The parameters of the three ways in; `url` is the address as translated for the suite.
[[nodiscard]] std::wstring AurlParameters(std::wstring_view url);
[[nodiscard]] std::wstring Url2Parameters(std::wstring_view url);
[[nodiscard]] std::wstring BesklarParameters(std::wstring_view source, std::wstring_view url);

// The tray host opens the address; 0 when the shell started it, -1 otherwise or for a null
// address or an unknown suite folder.
int OpenUrlWithAurl(const wchar_t* url);
// The tray host, started as the desktop user, opens the address; the launcher's result, -1 for a
// null address or an unknown suite folder.
int OpenUrlWithUrl2(const wchar_t* url);
// The recommendation helper, started as the desktop user, opens the address; the launcher's
// result, -1 for a null argument or when the helper is not installed.
int OpenUrlByBesklar(const wchar_t* url, const wchar_t* source);

}  // namespace rz
