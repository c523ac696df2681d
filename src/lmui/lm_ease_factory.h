// Makes the easing value for an ease index of a layout: 0 Linear, then Quad, Cubic, Quart, Quint,
// Sine, Expo, Circ, Elastic, Back and Bounce in the forms In, Out, InOut and OutIn (1 to 40).
#pragma once

#include "lmui/ease_tween_animate_data.h"

#include <memory>

// Time, duration, begin and change 0; any index outside 0 to 40 gives Linear.
[[nodiscard]] std::unique_ptr<ease_tween::IAnimateData> LmEaseFactory(int index);
