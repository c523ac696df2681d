// How long the ball took to come up after the suite started, as the suite's performance record
// keeps it.
#pragma once

#include "common/win.h"

#include <optional>

namespace rz {

// The milliseconds from the suite's start tick `kstart` to `now`, to be recorded once: only when
// both values were read, "kfloat" is not yet 1 and the start lies before now.
[[nodiscard]] std::optional<DWORD> StartupCost(std::optional<DWORD> kfloat, std::optional<DWORD> kstart, DWORD now);

}  // namespace rz
