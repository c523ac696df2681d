#include "glidepad/k_float_tip_edit.h"

#include "common/module_path.h"

namespace {

constexpr wchar_t kClassName[] = L"KFloatTipEdit";
constexpr wchar_t kHint[] = L"亲~说说你遇到了什么加速问题？";
constexpr WPARAM kTextLimit = 256;
constexpr int kFontHeight = -12;

bool RegisterOnce(WNDPROC proc) {
    static const ATOM atom = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = proc;
        wc.hInstance = rz::GetCurrentModule();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    return atom != 0;
}

}  // namespace

bool KFloatTipEdit::Create(HWND owner, const RECT& rect, DWORD editStyle) {
    if (m_window) return true;
    if (!RegisterOnce(&KFloatTipEdit::WindowProc)) return false;
    m_editStyle = editStyle;
    HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                    rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                                    rz::GetCurrentModule(), this);
    return window != nullptr;
}

void KFloatTipEdit::Destroy() { m_window.reset(); }

void KFloatTipEdit::Show(bool show) {
    if (!m_window) return;
    ::SetWindowPos(m_window.get(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void KFloatTipEdit::MoveTo(const RECT& rect) {
    if (!m_window) return;
    ::SetWindowPos(m_window.get(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void KFloatTipEdit::SetHint(std::wstring hint, COLORREF colour) { m_tipEdit.SetHint(std::move(hint), colour); }

LRESULT CALLBACK KFloatTipEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<KFloatTipEdit*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window.reset(window);
    }
    auto* self = reinterpret_cast<KFloatTipEdit*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            return self->OnCreate();
        case WM_SIZE:
            if (HWND child = self->m_tipEdit.GetHwnd()) ::MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            (void)self->m_window.release();
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT KFloatTipEdit::OnCreate() {
    RECT client{};
    ::GetClientRect(m_window.get(), &client);
    if (!m_tipEdit.Create(m_window.get(), client, m_editStyle, m_window.get())) return -1;
    m_tipEdit.Edit().SetTextColor(RGB(0, 0, 0));
    m_font.reset(::CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                               L"Microsoft YaHei"));
    HWND edit = m_tipEdit.Edit().GetHwnd();
    ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
    m_tipEdit.SetHint(kHint, m_tipEdit.HintColour());
    ::SendMessageW(edit, EM_SETLIMITTEXT, kTextLimit, 0);
    return 0;
}
