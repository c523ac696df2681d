// Standard Base64 ("+/" alphabet, "=" padding) for the text form of a bag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

[[nodiscard]] std::wstring Base64Encode(const uint8_t* data, size_t size);

// Nothing for a length that is not a multiple of 4, a character outside the alphabet, or padding
// anywhere but at the end.
[[nodiscard]] std::optional<std::vector<uint8_t>> Base64Decode(std::wstring_view text);

}  // namespace pellix
