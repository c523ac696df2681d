#include "lmui/lm_shadow_wnd.h"
#include "common/module_path.h"

#include "lmui/lm_bitmap.h"
#include "lmui/lm_skin_table.h"

namespace {
const wchar_t kClassName[] = L"LmShadowWndClass";

}  // namespace

bool CShadowWnd::Create(HWND host) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = rz::GetCurrentModule();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return false;
    m_host = host;
    m_window.reset(::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kClassName, L"",
                                     WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 0, 0, host, nullptr,
                                     rz::GetCurrentModule(), nullptr));
    return m_window.valid();
}

void CShadowWnd::OnHostMessage(UINT message, WPARAM wParam, LPARAM) {
    if (!m_window) return;
    switch (message) {
        case WM_DESTROY:
            m_window.reset();
            break;
        case WM_SHOWWINDOW:
            if (wParam)
                m_redraw = true;
            else
                ::ShowWindow(m_window.get(), SW_HIDE);
            break;
        case WM_MOVE:
            Place();
            break;
        case WM_SETTINGCHANGE:
            if (wParam == SPI_SETWORKAREA) Place();
            break;
        case WM_SIZE:
            m_redraw = true;
            if (wParam == SIZE_MINIMIZED) ::ShowWindow(m_window.get(), SW_HIDE);
            break;
        case WM_EXITSIZEMOVE:
            m_redraw = true;
            Update();
            break;
    }
}

void CShadowWnd::Place() {
    if (!m_window || !m_host) return;
    RECT host{};
    ::GetWindowRect(m_host, &host);
    ::SetWindowPos(m_window.get(), m_host, host.left - kShadowWidth, host.top - kShadowWidth, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
}

void CShadowWnd::ShowOrHide() {
    RECT host{};
    ::GetWindowRect(m_host, &host);
    const bool visible = ::IsWindowVisible(m_host) && !::IsIconic(m_host) && !::IsRectEmpty(&host);
    ::ShowWindow(m_window.get(), visible ? SW_SHOWNA : SW_HIDE);
}

void CShadowWnd::Update() {
    if (!m_window || !m_host) return;
    if (m_redraw) Draw();
    ShowOrHide();
}

void CShadowWnd::Draw() {
    m_redraw = false;
    RECT host{};
    ::GetWindowRect(m_host, &host);
    const int s = kShadowWidth;
    const int w = host.right - host.left + 2 * s, h = host.bottom - host.top + 2 * s;
    CLmBitmap bitmap;
    if (!bitmap.Create(w, h)) return;
    bitmap.Clear();
    rz::UniqueDc memory(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(memory.get(), bitmap.Handle());
    const RECT all{0, 0, w, h};
    if (m_paint) {
        m_paint(memory.get(), all);
    } else if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin("dlg_shadow")) {
        const SIZE size = skin->GetSkinSize();
        const int c = (int(size.cx) - 2) / 2;
        if (c > 0) {
            const int sw = size.cx, sh = size.cy;
            auto part = [&](int x, int y, int pw, int ph, int sx, int sy, int spw, int sph) {
                if (pw > 0 && ph > 0)
                    skin->DrawPartAlpha(memory.get(), RECT{x, y, x + pw, y + ph}, RECT{sx, sy, sx + spw, sy + sph},
                                        255);
            };
            part(0, 0, c, c, 0, 0, c, c);
            part(w - c, 0, c, c, sw - c, 0, c, c);
            part(0, h - c, c, c, 0, sh - c, c, c);
            part(w - c, h - c, c, c, sw - c, sh - c, c, c);
            part(c, 0, w - 2 * c, c, c, 0, sw - 2 * c, c);
            part(c, h - c, w - 2 * c, c, c, sh - c, sw - 2 * c, c);
            part(0, c, c, h - 2 * c, 0, c, c, sh - 2 * c);
            part(w - c, c, c, h - 2 * c, sw - c, c, c, sh - 2 * c);
        }
    }
    POINT to{host.left - s, host.top - s}, from{0, 0};
    SIZE size{w, h};
    rz::WindowDc screen(nullptr);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_window.get(), screen.get(), &to, &size, memory.get(), &from, 0, &blend, ULW_ALPHA);
    ::SetWindowPos(m_window.get(), m_host, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
