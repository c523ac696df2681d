// Whether a display of 60 inches or more is attached: such a screen is taken for a shared one
// (a meeting room, a shop window) where tips must not pop.
#pragma once

#include "common/win.h"

#include <cstddef>

namespace KMonitor {

inline constexpr int kBigDisplayInches = 60;

// The diagonal in whole inches from an EDID block's maximum image size (bytes 21 and 22, in
// centimetres); 0 when the block is not 23 to 128 bytes long or either size is 0.
[[nodiscard]] int DisplayInchesFromEdid(const BYTE* edid, size_t size);
// Any present display device whose EDID gives 60 inches or more.
[[nodiscard]] bool HasEexternalMonitor();

}  // namespace KMonitor
