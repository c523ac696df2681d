// A place in a layout for a real child window of the host ("realwnd"): the child whose dialog id is
// the control's "id" is moved, sized, shown and hidden with the control. The program creates the
// child; the control finds it anew at each use.
#pragma once

#include "lmui/lm_window.h"

// The record of the WM_NOTIFY that reports where a real window was put.
struct LmRealWndNotify {
    NMHDR header;
    uint32_t controlId;
    RECT rect;
};

class CLmRealWnd : public CLmWindow {
public:
    static constexpr UINT kNotifyMoved = 2;
    // No size, no move, Z order kept, frame changed, shown.
    static constexpr UINT kRefreshFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW;

    const char* GetObjectClass() const override { return "realwnd"; }
    BOOL NeedRedrawOnState() override { return FALSE; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The host's child with the control's id; null when there is none.
    [[nodiscard]] HWND SystemChild() const;

protected:
    // Places the control; true when its rectangle changed.
    bool Place(WPARAM wParam, LPARAM lParam);
    // Sets or clears the hidden state; false when showing stops at a hidden ancestor.
    bool ApplyShow(bool show);
    void SendMoved(WPARAM senderId, UINT_PTR idField);
};
