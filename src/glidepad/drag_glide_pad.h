// Left-button dragging of the ball's window. The ball offers its mouse messages here before its
// own handlers; the window follows the cursor so that the pressed point stays under it. Runs on
// the window's thread.
//
// T provides: GetHwnd(), GetVM(); IsShrunk() (docked into an edge); IsOptimizing() (a speed-up
// runs); DragStart() (each move with the button held, before the window follows); IsDragging() and
// SetDragging(bool); IsUploadMarkShown().
#pragma once

#include "common/win.h"
#include "scripthost/script_call.h"

#include <windowsx.h>

// True once `point` has left the small box round the press, in which a press still counts as a
// click: (press - 1) inclusive to (press + 1) exclusive on each axis.
[[nodiscard]] bool IsPastDragBox(POINT press, POINT point);
// Where the window goes so that the pressed client point stays under the cursor.
[[nodiscard]] POINT DragWindowOrigin(POINT cursorOnScreen, POINT press);

template <typename T>
class KDragGlidePad {
public:
    KDragGlidePad() = default;
    KDragGlidePad(const KDragGlidePad&) = delete;
    KDragGlidePad& operator=(const KDragGlidePad&) = delete;

    // Kept through a docked spell while a speed-up runs; the speed-up sets and clears it too.
    void SetDragDisabled(bool disabled) { m_disabled = disabled; }
    [[nodiscard]] bool IsDragDisabled() const { return m_disabled; }
    [[nodiscard]] bool IsDragArmed() const { return m_armed; }
    [[nodiscard]] POINT DragPressPoint() const { return m_press; }

    // TRUE when the message was swallowed; every other mouse message goes on to the window.
    BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD) {
        switch (message) {
            case WM_LBUTTONDOWN:
                if (BeginDrag({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return FALSE;
                result = 0;
                return TRUE;
            case WM_MOUSEMOVE:
                if (m_armed && !m_disabled) FollowCursor({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                return FALSE;
            case WM_LBUTTONUP:
                EndDrag();
                return FALSE;
            case WM_CAPTURECHANGED:
                if (reinterpret_cast<HWND>(lParam) != Owner()->GetHwnd()) m_armed = false;
                result = 0;
                return TRUE;
            default:
                return FALSE;
        }
    }

private:
    T* Owner() { return static_cast<T*>(this); }

    // False when the press is refused: docked, or still disabled by a speed-up.
    bool BeginDrag(POINT press) {
        T* owner = Owner();
        if (owner->IsShrunk())
            m_disabled = true;
        else if (!owner->IsOptimizing())
            m_disabled = false;
        if (m_disabled) return false;
        m_armed = true;
        m_press = press;
        ::SetCapture(owner->GetHwnd());
        return true;
    }

    void FollowCursor(POINT point) {
        T* owner = Owner();
        owner->DragStart();
        const HWND window = owner->GetHwnd();
        if (!window || !::ClientToScreen(window, &point)) return;
        const POINT origin = DragWindowOrigin(point, m_press);
        ::SetWindowPos(window, HWND_TOP, origin.x, origin.y, 0, 0, SWP_NOSIZE);
    }

    void EndDrag() {
        T* owner = Owner();
        m_armed = false;
        if (owner->IsDragging()) {
            owner->SetDragging(false);
            if (!owner->IsUploadMarkShown() && !owner->IsShrunk()) rz::CallScriptInt(owner->GetVM(), L"SFShowTail", 1);
        }
        ::ReleaseCapture();
    }

    bool m_armed = false;
    POINT m_press{};
    bool m_disabled = false;
};
