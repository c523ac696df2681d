// The running ball as another process sees it, and the user's clicks on the screen, for the
// end-to-end tests. Header-only, as the programs that use it link the messaging client already.
#pragma once

#include "common/pellix/k_pellix_ipc_call.h"
#include "common/win.h"

namespace rz::test {

// The ball's drawn rectangle on the screen as its IPC object answers; empty when no ball answers.
inline RECT BallRect() {
    KPellixIpcCall call(L"KSmallGlidePad");
    if (call.Call(L"GetSmallGlidePadRealRect") != 0) return {};
    return {call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
}

inline RECT WorkArea() {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// A left click at a point of the screen, as the user makes it.
inline void ClickAt(POINT point) {
    ::SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

}  // namespace rz::test
