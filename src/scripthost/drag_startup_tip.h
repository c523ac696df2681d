// Left-button dragging of a small page window (the tips with a tail and the weather guide): the
// press starts the drag and captures the mouse, each move while dragging puts the window so that
// the pressed client point stays under the cursor, and the release or a lost capture ends it. The
// press and the release still reach the page, so its buttons work; the moves of a drag do not.
//
// T provides GetHwnd().
#pragma once

#include "common/win.h"

#include <windowsx.h>

template <typename T>
class KDragStartupTip {
public:
    KDragStartupTip() = default;
    KDragStartupTip(const KDragStartupTip&) = delete;
    KDragStartupTip& operator=(const KDragStartupTip&) = delete;

    [[nodiscard]] bool IsTipDragging() const { return m_dragging; }

    // TRUE for the moves of a drag, which it handled; every other message goes on.
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD) {
        switch (message) {
            case WM_LBUTTONDOWN:
                m_dragging = true;
                m_press = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ::SetCapture(window);
                return FALSE;
            case WM_MOUSEMOVE: {
                if (!m_dragging) return FALSE;
                POINT cursor{};
                ::GetCursorPos(&cursor);
                ::SetWindowPos(window, nullptr, cursor.x - m_press.x, cursor.y - m_press.y, 0, 0,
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

private:
    bool m_dragging = false;
    POINT m_press{};
};
