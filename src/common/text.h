// Wide text: formatting with the product's printf patterns and conversion between encodings.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace rz {

// Formats a wide printf pattern as the product writes them: "%s" takes a wide string, as in
// Microsoft's runtime (MinGW's own printf would read it as a narrow one). "%I64d" and "%lld" take
// 64-bit numbers. A pattern that fails to format gives an empty text.
[[nodiscard]] std::wstring Format(const wchar_t* pattern, ...);
[[nodiscard]] std::wstring FormatV(const wchar_t* pattern, va_list args);

// UTF-8 and code-page conversions. Invalid input is replaced, never refused.
[[nodiscard]] std::wstring Utf8ToWide(std::string_view text);
[[nodiscard]] std::string WideToUtf8(std::wstring_view text);
[[nodiscard]] std::wstring CodePageToWide(std::string_view text, unsigned codePage);
[[nodiscard]] std::string WideToCodePage(std::wstring_view text, unsigned codePage);

// Ordinal lower case, as the ini and command-line keys are compared.
[[nodiscard]] std::wstring LowerCase(std::wstring_view text);
[[nodiscard]] bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace rz
