// What the tips, the menu and the ball share to turn the ball on or off and to ask the ball for
// its speed tab or its memory warning icon.
#pragma once

#include <cstdint>

namespace rz {

// Writes the ball's show setting (0 or 1) to the setting file and the settings store, then tells
// the suite's other processes with a broadcast of g_uMsgGlidePadCheckLoad.
void WriteBallShowSetting(int show);

// A point packed into two message parameters: each coordinate zig-zag coded (v >= 0 gives 2v,
// v < 0 gives 1 - 2v; outside -32767..32767 gives 0), x's code in the high word of the first
// value, y's code in the low word of the second.
struct PackedPoint {
    uint32_t high;
    uint32_t low;
};
[[nodiscard]] PackedPoint PackSignedPoint(int x, int y);

// Asks the ball to open the float panel on its speed tab for automatic optimisation.
void NavigateBallShowSpeedTab(int from);
// Asks the ball to show (1) or hide (0) its memory warning icon.
void ShowBallWarnIcon(int showIcon);

}  // namespace rz
