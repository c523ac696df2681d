// What the ball decides when its page is ready.
#pragma once

#include "common/tip_settings.h"
#include "common/win.h"

#include <optional>

namespace rz {

// The milliseconds from the suite's start tick `kstart` to `now`, to be recorded once: only when
// both values were read, "kfloat" is not yet 1 and the start lies before now.
[[nodiscard]] std::optional<DWORD> StartupCost(std::optional<DWORD> kfloat, std::optional<DWORD> kstart, DWORD now);

// Whether the ball shows at page ready: not when the host's command line asks it to hide, when the
// show setting is off, or while another desktop pet than the default is active.
[[nodiscard]] bool ShowsAtStart(bool hideAsked, bool showSetting, int activePetId);

}  // namespace rz
