// The real-window place for a layered host ("realwndex"): a layered window cannot show child
// windows, so a separate top-level window that the program hands over is kept over the control's
// place, moved with the host and shown and hidden with the control. On a host that is not layered
// it behaves as "realwnd".
#pragma once

#include "lmui/lm_real_wnd.h"

class CLmRealWndEx : public CLmRealWnd {
public:
    const char* GetObjectClass() const override { return "realwndex"; }
    void OnContainerMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The top-level window to keep over the place; the control destroys it with itself on a
    // layered host.
    void SetHostedWindow(HWND window);
    [[nodiscard]] HWND HostedWindow() const { return m_hosted; }

private:
    [[nodiscard]] bool HostIsLayered() const;
    // Puts the hosted window over the control's place on the screen.
    void FollowPlace(bool notify);
    void DestroyHosted();

    HWND m_hosted = nullptr;
};
