// Lets the user drag a tail tip by any part of its page: a press starts the drag and captures the
// mouse, and while the button is held the window follows so that the pressed point stays under
// the cursor. The press and the release still reach the page, so its buttons work as before.
// `T` is the tip window class; it offers the mix-in its messages before its own handling.
#pragma once

#include "common/win.h"

template <typename T>
class KDragTip {
public:
    // True when the message was handled here and goes no further.
    BOOL ProcessDragMessage(HWND window, UINT message, LPARAM lParam, LRESULT& result) {
        switch (message) {
            case WM_LBUTTONDOWN:
                m_dragging = true;
                m_grip = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                ::SetCapture(window);
                return FALSE;
            case WM_MOUSEMOVE: {
                if (!m_dragging) return FALSE;
                POINT cursor{};
                ::GetCursorPos(&cursor);
                ::SetWindowPos(window, nullptr, cursor.x - m_grip.x, cursor.y - m_grip.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                result = 0;
                return TRUE;
            }
            case WM_LBUTTONUP:
                if (m_dragging) {
                    m_dragging = false;
                    if (::GetCapture() == window) ::ReleaseCapture();
                }
                return FALSE;
            case WM_CAPTURECHANGED:
                if (reinterpret_cast<HWND>(lParam) != window) m_dragging = false;
                return FALSE;
            default:
                return FALSE;
        }
    }

    [[nodiscard]] bool IsDragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    POINT m_grip{};  // the pressed point, in the window's client coordinates
};

// The start-up trash and system-optimisation tips use the same drag.
template <typename T>
using KDragStartupTip = KDragTip<T>;
