// Where the float panel stand-in opens and how it writes its figures.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <string>

namespace lunvara {

// The panel's top-left: beside the ball, on the side with room (left first), its top level with
// the ball's and kept inside the work area.
[[nodiscard]] POINT PanelPosition(const RECT& ball, SIZE panel, const RECT& workArea);

// A speed given in hundredths of KB/s, as people read it.
[[nodiscard]] std::wstring SpeedText(uint32_t hundredthsKbps);

}  // namespace lunvara
