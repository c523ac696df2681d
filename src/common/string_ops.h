// Small text operations with the bounds that their callers rely on.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// Removes the first `count` characters (limited to 0 .. length); the new length.
int StrDeleteFront(std::wstring& text, int count);
// The byte position of `needle` at or after `start`; -1 when absent, for a null needle or text,
// a negative start or one past the end.
[[nodiscard]] int StrFindA(const char* text, const char* needle, int start);
// At most `count` characters from `start` (a negative start reads as 0); empty when the start
// lies past the end, for a negative count, or when start plus count overflows.
[[nodiscard]] std::wstring StrMid(std::wstring_view text, int start, int count);
// Removes from the end every character that is in `set`; nothing for a null or empty set.
void StrTrimRightChars(std::wstring& text, const wchar_t* set);

}  // namespace rz
