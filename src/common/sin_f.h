// Single-precision sine, computed in double precision so that both builds give the same figures:
// the page animations and the ball's script sine use it.
#pragma once

#include <cmath>

[[nodiscard]] inline float SinF(float x) { return float(std::sin(double(x))); }
