// Reads standard Base64 ("+/" alphabet, "=" padding), the text form of a bag; the module's encoder
// writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

// Nothing for a length that is not a multiple of 4, a character outside the alphabet, or padding
// anywhere but at the end.
[[nodiscard]] std::optional<std::vector<uint8_t>> Base64Decode(std::wstring_view text);

}  // namespace pellix
