// How the library's XML vocabularies write numbers and colours. Malformed values are taken as far
// as they parse; none of these ever fails.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lm {

// Decimal with an optional sign; reading stops at the first other character, nothing read is 0.
[[nodiscard]] int ParseInt(const char* text);
// Hexadecimal of any length; a character that is no hexadecimal digit makes the whole value 0.
[[nodiscard]] uint32_t ParseHex(const char* text);
// Six hexadecimal digits red, green, blue, as a COLORREF (0x00BBGGRR).
[[nodiscard]] COLORREF ParseColor(const char* text);
// A decimal list separated by ","; empty fields are skipped, at most `limit` values.
[[nodiscard]] std::vector<int> ParseIntList(const char* text, size_t limit);

[[nodiscard]] inline bool Equals(const char* a, const char* b) { return a && b && std::string_view(a) == b; }

}  // namespace lm
