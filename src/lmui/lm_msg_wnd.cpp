#include "lmui/lm_msg_wnd.h"
#include "common/module_path.h"

namespace {
const wchar_t kClassName[] = L"LmMsgWnd";

}  // namespace

CLmMsgWnd::~CLmMsgWnd() { Destroy(); }

void CLmMsgWnd::Destroy() {
    if (m_window) ::SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, 0);
    m_window.reset();
}

bool CLmMsgWnd::Create(IProcessMsgBack* listener) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &CLmMsgWnd::WindowProc;
        wc.hInstance = rz::GetCurrentModule();
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return false;
    m_listener = listener;
    m_window.reset(::CreateWindowExW(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, kClassName, L"lmmsgwnd",
                                     WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr,
                                     nullptr, rz::GetCurrentModule(), this));
    return m_window.valid();
}

BOOL CLmMsgWnd::AddAnimationHandler(ILmAnimationTimelineHandler* handler) {
    return m_forward ? m_forward->AddAnimationHandler(handler) : FALSE;
}

BOOL CLmMsgWnd::RemoveAnimationHandler(ILmAnimationTimelineHandler* handler) {
    return m_forward ? m_forward->RemoveAnimationHandler(handler) : FALSE;
}

LRESULT CALLBACK CLmMsgWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CLmMsgWnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->m_listener) {
        BOOL handled = TRUE;
        const LRESULT result = self->m_listener->ProcessMsgBack(message, wParam, lParam, handled);
        if (handled) return result;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
