// The memory ball a tip page may show ("floattipbase:///float_ball.png"): a dark 62 x 62 disc
// filled from below to the memory load, green, orange from 70 % and red from 80 %.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <vector>

inline constexpr int kMemoryBallSize = 62;

// (total - available) * 100 / total, truncated; 0 when the total is 0.
[[nodiscard]] int MemoryBallLoadPercent(uint64_t total, uint64_t available);
// The fill's ARGB colour for a load.
[[nodiscard]] uint32_t MemoryBallFillColour(int percent);
// The first row of the fill.
[[nodiscard]] int MemoryBallFillTop(int percent);
// The ball for `percent` as PNG bytes; false when GDI+ could not draw or encode it.
bool DrawMemoryBallPng(int percent, std::vector<uint8_t>& png);
