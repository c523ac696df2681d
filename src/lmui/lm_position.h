// The edge-relative position syntax of "pos": up to four values x1, y1[, x2, y2], each with the
// optional prefixes '|' (from the parent's centre) and '-' (from its right or bottom edge); the
// third may start with 'w' and the fourth with 'h', counting from the first or second value.
#pragma once

#include <functional>

struct LmPosValue {
    int centre = 0;
    int minus = 0;
    int value = 0;
    int relative = 0;
};

// Parses "pos"; answers the number of values read (0 when absent). `scale` scales each value.
int LmParsePos(const char* text, LmPosValue out[4], const std::function<int(int)>& scale);
// A coordinate against the parent's inner start and size.
[[nodiscard]] int LmResolveCoord(const LmPosValue& value, int innerStart, int innerSize);
