// A system edit control with its own text colour and background, which tells a notify window
// when it gains or loses the focus and when its text changes. Escape does nothing in it.
#pragma once

#include "common/handle.h"
#include "common/win.h"

namespace kedit {

class KEdit {
public:
    // Sent to the notify window: wParam kFocusGained or kFocusLost, lParam the edit's handle.
    static constexpr UINT kMsgFocus = WM_USER + 3;
    static constexpr WPARAM kFocusGained = 0x100;
    static constexpr WPARAM kFocusLost = 0x200;
    // Sent to the notify window: wParam kTextChanged, lParam the edit's handle.
    static constexpr UINT kMsgChanged = WM_USER + 4;
    static constexpr WPARAM kTextChanged = EN_CHANGE;

    KEdit() = default;
    KEdit(const KEdit&) = delete;
    KEdit& operator=(const KEdit&) = delete;

    // A child of `parent` over `rect`, with `style` added to the control's own child styles.
    bool Create(HWND parent, const RECT& rect, DWORD style);
    [[nodiscard]] HWND GetHwnd() const { return m_window.get(); }

    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    void SetBackground(COLORREF colour);
    void SetNotifyWindow(HWND window) { m_notify = window; }
    // What the parent answers for WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC of this control.
    HBRUSH OnCtlColor(HDC dc) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    rz::UniqueWindow m_window;
    COLORREF m_textColour = RGB(255, 255, 255);
    rz::UniqueBrush m_background{::CreateSolidBrush(RGB(255, 255, 255))};
    HWND m_notify = nullptr;
    WNDPROC m_systemProc = nullptr;
};

}  // namespace kedit
