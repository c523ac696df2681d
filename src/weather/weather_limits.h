// How many items the weather code takes from any count it reads, so that a damaged cache, city
// file or answer cannot make it loop until memory runs out.
#pragma once

inline constexpr int kMaxWeatherItems = 1000;

// `count` limited to 0 .. kMaxWeatherItems.
[[nodiscard]] constexpr int CapWeatherCount(int count) {
    return count < 0 ? 0 : (count > kMaxWeatherItems ? kMaxWeatherItems : count);
}
