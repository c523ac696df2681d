#include "lmui/lm_real_wnd_ex.h"

#include "lmui/lm_messages.h"

void CLmRealWndEx::SetHostedWindow(HWND window) {
    m_hosted = window;
    if (::IsWindow(m_hosted) && HostIsLayered()) FollowPlace(false);
}

bool CLmRealWndEx::HostIsLayered() const {
    HWND host = HostWindow();
    return host && ::SendMessageW(host, lm::kMsgIsLayered, 0, 0) != 0;
}

void CLmRealWndEx::FollowPlace(bool notify) {
    HWND host = HostWindow();
    HWND reported = nullptr;
    if (host) ::SendMessageW(host, lm::kMsgGetHostWindow, 0, reinterpret_cast<LPARAM>(&reported));
    if (!::IsWindow(reported) || !::IsWindow(m_hosted)) return;
    POINT corner{m_rect.left, m_rect.top};
    ::ClientToScreen(reported, &corner);
    ::SetWindowPos(m_hosted, nullptr, corner.x, corner.y, Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (notify) SendMoved(WPARAM(lm::kLibraryNotifyId), lm::kLibraryNotifyId);
    if (::IsWindowVisible(m_hosted)) ::SetWindowPos(m_hosted, nullptr, 0, 0, 0, 0, kRefreshFlags | SWP_NOACTIVATE);
}

void CLmRealWndEx::DestroyHosted() {
    if (!::IsWindow(m_hosted)) return;
    ::ShowWindow(m_hosted, SW_HIDE);
    ::DestroyWindow(m_hosted);
    m_hosted = nullptr;
}

void CLmRealWndEx::OnContainerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!::IsWindow(m_hosted)) return;
    switch (message) {
        case WM_MOVE: {
            const POINT origin = lm::PointOf(lParam);
            ::MoveWindow(m_hosted, origin.x + m_rect.left, origin.y + m_rect.top, Width(), Height(), TRUE);
            break;
        }
        case WM_SHOWWINDOW:
            // Only the system window follows the host; the control keeps its own hidden state.
            if (wParam && IsVisible(true))
                ::SetWindowPos(m_hosted, nullptr, 0, 0, 0, 0, kRefreshFlags | SWP_NOACTIVATE);
            else
                ::ShowWindow(m_hosted, SW_HIDE);
            break;
        case WM_WINDOWPOSCHANGED:
            if (HWND host = HostWindow()) {
                POINT corner{m_rect.left, m_rect.top};
                ::ClientToScreen(host, &corner);
                ::MoveWindow(m_hosted, corner.x, corner.y, Width(), Height(), TRUE);
            }
            break;
        default:
            break;
    }
}

bool CLmRealWndEx::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const bool ownPath = message == WM_DESTROY || message == WM_WINDOWPOSCHANGED || message == WM_SHOWWINDOW;
    if (!ownPath || !HostIsLayered()) return CLmRealWnd::ProcessMessage(message, wParam, lParam, result);
    result = 0;
    switch (message) {
        case WM_DESTROY:
            DestroyHosted();
            return true;
        case WM_WINDOWPOSCHANGED:
            if (Place(wParam, lParam)) FollowPlace(true);
            return true;
        default: {
            const bool show = wParam != 0;
            if (!ApplyShow(show)) return true;
            if (!::IsWindow(m_hosted)) return true;
            if (show)
                ::SetWindowPos(m_hosted, nullptr, 0, 0, 0, 0, kRefreshFlags | SWP_NOACTIVATE);
            else
                ::ShowWindow(m_hosted, SW_HIDE);
            return true;
        }
    }
}
