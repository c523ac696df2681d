// Damaged copies of valid samples for the readers of outside data. Every input follows from the
// round's seed, the reader's name and the input's number alone, so that one input can be made again
// without the ones before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

// What a reader's format nests with ("[" in JSON, "<g>" in SVG), for the deep-nesting damage.
struct FormatHints {
    std::vector<std::string> openers;
};

// Inputs never grow beyond this.
inline constexpr size_t kMaxInputBytes = 4u << 20;

// Input `index` of reader `reader` in the round of `seed`: one of `samples` (some inputs leave it
// whole) with one to four damages: bit flips, bytes and 16- or 32-bit fields set to edge values,
// truncation, a splice with another sample, a block repeated, a huge number, deep nesting.
[[nodiscard]] std::string MakeInput(uint64_t seed, std::string_view reader, uint64_t index,
                                    const std::vector<std::string>& samples, const FormatHints& hints);

}  // namespace soak
