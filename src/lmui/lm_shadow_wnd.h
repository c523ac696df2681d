// The soft shadow of a view host: a layered, click-through window owned by the host, a few pixels
// larger on every side, kept behind it and drawn from the skin "dlg_shadow".
#pragma once

#include "common/handle.h"

#include <functional>

class CShadowWnd {
public:
    static constexpr int kShadowWidth = 4;

    CShadowWnd() = default;
    CShadowWnd(const CShadowWnd&) = delete;
    CShadowWnd& operator=(const CShadowWnd&) = delete;
    ~CShadowWnd() = default;

    bool Create(HWND host);
    // The host's messages that move, show, hide or redraw the shadow.
    void OnHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Redraws and places the shadow when it is due.
    void Update();
    // Draws instead of the skin when set.
    void SetPaintCallback(std::function<void(HDC, const RECT&)> callback) { m_paint = std::move(callback); }
    [[nodiscard]] HWND Hwnd() const { return m_window.get(); }

private:
    void Draw();
    void Place();
    void ShowOrHide();

    HWND m_host = nullptr;
    rz::UniqueWindow m_window;
    bool m_redraw = true;
    std::function<void(HDC, const RECT&)> m_paint;
};
