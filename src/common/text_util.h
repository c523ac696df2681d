// Strict reading, splitting, trimming and formatting of short texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// Reads a decimal 32-bit integer with an optional sign into `value`. False, with `value` holding
// what was read, for leading white space, a character that is no digit, a text without digits or
// a number out of range (then saturated to INT_MAX or INT_MIN).
bool StrToInt32Checked(const wchar_t* text, int& value);
// `text` as a whole decimal 32-bit integer, after optional leading white space and sign; nothing
// for an empty text, one with anything after the digits, or a number out of range. This is how the
// ball reads the numbers of other processes' commands.
[[nodiscard]] std::optional<int> WholeNumber(const std::wstring& text);

// Bits of TrimText's result.
enum TrimmedEnds : int { kTrimmedStart = 1, kTrimmedEnd = 2 };

// `text` without leading and trailing blanks, tabs and line breaks. The result tells which ends
// were cut (an all-blank text counts as both; an empty text as neither).
int TrimText(std::wstring_view text, std::wstring& trimmed);

// The trimmed pieces of `text` between `delimiter`s, empty pieces included; none for a text that
// is empty or all blank.
void SplitString(std::wstring_view text, wchar_t delimiter, std::vector<std::wstring>& pieces);

// Formats a wide printf pattern with two wide texts ("%s" is wide).
void FormatWide2(std::wstring& out, const wchar_t* pattern, const wchar_t* first, const wchar_t* second);

}  // namespace rz
