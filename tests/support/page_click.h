// A left click at a client point of a page window, as the mouse hands it over: the move that
// brings the cursor there, the press and the release, each sent and handled before the next.
#pragma once

#include "common/win.h"

namespace rz::test {

inline void Click(HWND window, int x, int y) {
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace rz::test
