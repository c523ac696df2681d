#include "lmui/lm_real_wnd.h"

HWND CLmRealWnd::SystemChild() const {
    HWND host = HostWindow();
    return host ? ::GetDlgItem(host, int(m_id)) : nullptr;
}

void CLmRealWnd::SendMoved(WPARAM senderId, UINT_PTR idField) {
    HWND host = HostWindow();
    if (!host) return;
    LmRealWndNotify record{{host, idField, kNotifyMoved}, m_id, m_rect};
    ::SendMessageW(host, WM_NOTIFY, senderId, reinterpret_cast<LPARAM>(&record));
}

bool CLmRealWnd::Place(WPARAM wParam, LPARAM lParam) {
    const RECT old = m_rect;
    LRESULT ignored = 0;
    CLmWindow::ProcessMessage(WM_WINDOWPOSCHANGED, wParam, lParam, ignored);
    if (::EqualRect(&old, &m_rect)) return false;
    HWND child = SystemChild();
    if (child)
        ::SetWindowPos(child, nullptr, m_rect.left, m_rect.top, Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND host = HostWindow()) {
        const int hostId = ::GetDlgCtrlID(host);
        SendMoved(WPARAM(hostId), UINT_PTR(hostId));
    }
    if (child && ::IsWindowVisible(child)) {
        ::InvalidateRect(child, nullptr, TRUE);
        ::SetWindowPos(child, nullptr, 0, 0, 0, 0, kRefreshFlags);
    }
    return true;
}

bool CLmRealWnd::ApplyShow(bool show) {
    if (!show) {
        ModifyState(LMS_HIDDEN, 0);
        return true;
    }
    ModifyState(0, LMS_HIDDEN);
    return IsVisible(true);
}

bool CLmRealWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            result = 0;
            return true;
        case WM_DESTROY:
            if (HWND child = SystemChild()) ::ShowWindow(child, SW_HIDE);
            result = 0;
            return true;
        case WM_WINDOWPOSCHANGED:
            Place(wParam, lParam);
            result = 0;
            return true;
        case WM_SHOWWINDOW: {
            const bool show = wParam != 0;
            result = 0;
            if (!ApplyShow(show)) return true;
            if (HWND child = SystemChild()) ::ShowWindow(child, show ? SW_SHOW : SW_HIDE);
            return true;
        }
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}
