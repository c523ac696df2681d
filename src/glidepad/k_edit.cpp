#include "glidepad/k_edit.h"

namespace kedit {

namespace {

constexpr wchar_t kSelf[] = L"kedit.KEdit";

}  // namespace

bool KEdit::Create(HWND parent, const RECT& rect, DWORD style) {
    m_window.reset(::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | style,
                                     rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                     nullptr, nullptr, nullptr));
    if (!m_window) return false;
    ::SetPropW(m_window.get(), kSelf, this);
    m_systemProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KEdit::WindowProc)));
    return true;
}

void KEdit::SetBackground(COLORREF colour) { m_background.reset(::CreateSolidBrush(colour)); }

HBRUSH KEdit::OnCtlColor(HDC dc) const {
    ::SetTextColor(dc, m_textColour);
    ::SetBkMode(dc, TRANSPARENT);
    return m_background.get();
}

LRESULT CALLBACK KEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<KEdit*>(::GetPropW(window, kSelf));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC system = self->m_systemProc;
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT result = ::CallWindowProcW(system, window, message, wParam, lParam);
            if (self->m_notify)
                ::SendMessageW(self->m_notify, kMsgFocus, message == WM_SETFOCUS ? kFocusGained : kFocusLost,
                               reinterpret_cast<LPARAM>(window));
            return result;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) return 0;
            break;
        case WM_CHAR:
            // The system edit beeps at the escape character it was not given the key of.
            if (wParam == VK_ESCAPE) return 0;
            break;
        case WM_NCDESTROY:
            ::RemovePropW(window, kSelf);
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
            (void)self->m_window.release();
            return ::CallWindowProcW(system, window, message, wParam, lParam);
        default:
            break;
    }
    return ::CallWindowProcW(system, window, message, wParam, lParam);
}

}  // namespace kedit
