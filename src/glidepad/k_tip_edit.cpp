#include "glidepad/k_tip_edit.h"

#include "common/module_path.h"

namespace kedit {

namespace {

constexpr wchar_t kClassName[] = L"kedit.KTipEdit";
// The edit's own styles besides those the owner asks for.
constexpr DWORD kEditStyles = WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_AUTOVSCROLL;
constexpr wchar_t kPasswordChar = 0x25CF;

bool RegisterOnce(WNDPROC proc) {
    static const ATOM atom = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = proc;
        wc.hInstance = rz::GetCurrentModule();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    return atom != 0;
}

}  // namespace

KTipEdit::KTipEdit() {
    m_edit.SetTextColor(RGB(255, 255, 255));
    m_edit.SetBackground(RGB(255, 255, 255));
}

bool KTipEdit::Create(HWND parent, const RECT& rect, DWORD editStyle, HWND notify) {
    if (!RegisterOnce(&KTipEdit::WindowProc)) return false;
    m_editStyle = editStyle;
    m_notify = notify;
    HWND window = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                    rz::GetCurrentModule(), this);
    return window != nullptr;
}

void KTipEdit::SetHint(std::wstring hint, COLORREF colour) {
    m_hint = std::move(hint);
    m_hintColour = colour;
    if (m_window) ::InvalidateRect(m_window.get(), nullptr, TRUE);
}

std::wstring KTipEdit::GetText() const {
    HWND edit = m_edit.GetHwnd();
    if (!edit) return {};
    std::wstring text(size_t(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(edit, text.data(), int(text.size()))));
    return text;
}

RECT KTipEdit::EditRect() const {
    RECT client{};
    ::GetClientRect(m_window.get(), &client);
    ::InflateRect(&client, -m_marginX, -m_marginY);
    return client;
}

void KTipEdit::ShowEdit() {
    HWND edit = m_edit.GetHwnd();
    if (!edit) return;
    if (!::IsWindowVisible(edit)) ::ShowWindow(edit, SW_SHOW);
    ::SetFocus(edit);
}

void KTipEdit::PaintHint(HDC target) {
    RECT client{};
    ::GetClientRect(m_window.get(), &client);
    // Drawn off-screen first, so that the hint does not flicker.
    rz::UniqueDc dc(::CreateCompatibleDC(target));
    rz::UniqueBitmap bitmap(::CreateCompatibleBitmap(target, client.right, client.bottom));
    if (!dc || !bitmap) return;
    const HGDIOBJ oldBitmap = ::SelectObject(dc.get(), bitmap.get());
    ::FillRect(dc.get(), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ oldFont =
        ::SelectObject(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(m_edit.GetHwnd(), WM_GETFONT, 0, 0)));
    ::SetTextColor(dc.get(), m_hintColour);
    ::SetBkMode(dc.get(), TRANSPARENT);
    RECT text = EditRect();
    const UINT format =
        (m_editStyle & ES_MULTILINE) ? DT_LEFT | DT_TOP | DT_WORDBREAK : DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    ::DrawTextW(dc.get(), m_hint.c_str(), int(m_hint.size()), &text, format | DT_NOPREFIX);
    ::BitBlt(target, 0, 0, client.right, client.bottom, dc.get(), 0, 0, SRCCOPY);
    ::SelectObject(dc.get(), oldFont);
    ::SelectObject(dc.get(), oldBitmap);
}

LRESULT CALLBACK KTipEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<KTipEdit*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window.reset(window);
    }
    auto* self = reinterpret_cast<KTipEdit*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        (void)self->m_window.release();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT KTipEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = m_window.get();
    switch (message) {
        case WM_CREATE:
            if (!m_edit.Create(window, EditRect(), m_editStyle | kEditStyles)) return -1;
            m_edit.SetNotifyWindow(window);
            // Empty at first: the hint shows.
            ::ShowWindow(m_edit.GetHwnd(), SW_HIDE);
            if (m_editStyle & ES_PASSWORD) ::SendMessageW(m_edit.GetHwnd(), EM_SETPASSWORDCHAR, kPasswordChar, 0);
            return 0;
        case WM_SIZE: {
            const RECT r = EditRect();
            if (m_edit.GetHwnd())
                ::MoveWindow(m_edit.GetHwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            if (reinterpret_cast<HWND>(wParam) != m_edit.GetHwnd()) ShowEdit();
            return 0;
        case WM_LBUTTONDOWN:
        case kMsgActivate:
            ShowEdit();
            return 0;
        case KEdit::kMsgFocus:
            if (wParam == KEdit::kFocusLost && GetText().empty()) {
                ::ShowWindow(m_edit.GetHwnd(), SW_HIDE);
                ::InvalidateRect(window, nullptr, TRUE);
            }
            if (m_notify) ::PostMessageW(m_notify, message, wParam, reinterpret_cast<LPARAM>(window));
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == m_edit.GetHwnd() && m_notify)
                ::SendMessageW(m_notify, KEdit::kMsgChanged, KEdit::kTextChanged, reinterpret_cast<LPARAM>(window));
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == m_edit.GetHwnd())
                return reinterpret_cast<LRESULT>(m_edit.OnCtlColor(reinterpret_cast<HDC>(wParam)));
            break;
        case WM_ERASEBKGND:
            PaintHint(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            ::BeginPaint(window, &paint);
            ::EndPaint(window, &paint);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kedit
