/*
 * Places the panel next to the ball and formats speeds, using nothing but its arguments.
 */
#include "panel_layout.h"

#include "common/text.h"

#include <algorithm>

namespace lunvara {

namespace {

constexpr int kGap = 8;

}  // namespace

POINT PanelPosition(const RECT& ball, SIZE panel, const RECT& workArea) {
    LONG x = ball.left - kGap - panel.cx;
    if (x < workArea.left) x = ball.right + kGap;
    if (x + panel.cx > workArea.right) x = workArea.right - panel.cx;
    x = std::max(x, workArea.left);
    LONG y = std::min(ball.top, workArea.bottom - panel.cy);
    // The top edge is clamped last, so it wins when the panel is taller than the work area.
    y = std::max(y, workArea.top);
    return {x, y};
}

std::wstring SpeedText(uint32_t hundredthsKbps) {
    const double kbps = hundredthsKbps / 100.0;
    // 250000 is 2500 KB/s and reads "2.44 MB/s".
    if (kbps < 1000.0) return rz::Format(L"%.1f KB/s", kbps);
    return rz::Format(L"%.2f MB/s", kbps / 1024.0);
}

}  // namespace lunvara
