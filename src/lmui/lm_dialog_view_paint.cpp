// Painting of the view host into its back bitmap, and the push to the screen.
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_shadow_wnd.h"
#include "lmui/lm_skin_table.h"

void CLmDialogViewEx::InvalidateRectPart(const RECT& rect) {
    if (!m_hwnd) return;
    rz::UniqueRegion part(::CreateRectRgnIndirect(&rect));
    if (!m_pendingRegion)
        m_pendingRegion = std::move(part);
    else
        ::CombineRgn(m_pendingRegion.get(), m_pendingRegion.get(), part.get(), RGN_OR);
    ::InvalidateRect(m_hwnd, &rect, FALSE);
}

void CLmDialogViewEx::PaintBackBitmap() {
    if (!m_fullRepaint && !m_pendingRegion) return;
    if (!m_backBitmap.Exists()) return;
    std::lock_guard guard(LmPaintLock());
    rz::UniqueDc memory(::CreateCompatibleDC(nullptr));
    rz::SelectedObject bitmap(memory.get(), m_backBitmap.Handle());
    // A full repaint clears everything, so a pending region is dropped and nothing is clipped.
    HRGN region = nullptr;
    if (m_fullRepaint) {
        m_backBitmap.Clear();
        m_pendingRegion.reset();
    } else {
        region = m_pendingRegion.get();
        if (::GetWindowLongW(m_hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)
            ::FillRgn(memory.get(), region, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    rz::SelectedObject font(memory.get(), LmFontPool::Instance().GetFont(0, FALSE));
    ::SetBkMode(memory.get(), TRANSPARENT);
    ::SelectClipRgn(memory.get(), region);
    RECT client{0, 0, m_backBitmap.Width(), m_backBitmap.Height()};
    if (!m_frameSkin.empty())
        if (CLmSkinBase* frame = LmSkinTable::Instance().GetSkin(m_frameSkin))
            frame->DrawFrame(memory.get(), client, 0, FALSE, 255);
    const int oldMode = ::SetGraphicsMode(memory.get(), GM_ADVANCED);
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer})
        if (dialog->IsVisible(false)) dialog->Paint(memory.get(), region);
    ::SetGraphicsMode(memory.get(), oldMode);
    if (m_borderEnabled && !(::GetWindowLongW(m_hwnd, GWL_STYLE) & WS_CHILD)) DrawBorder(memory.get());
    ::SelectClipRgn(memory.get(), nullptr);
    m_pendingRegion.reset();
    m_fullRepaint = false;
}

void CLmDialogViewEx::OnPaint(HDC printTarget) {
    PaintBackBitmap();
    if (printTarget) {
        LmCopyBitmapToDc(m_backBitmap, 0, 0, m_backBitmap.Width(), m_backBitmap.Height(), printTarget, 0, 0);
        return;
    }
    // BeginPaint also for a layered window, or WM_PAINT would come again for ever.
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hwnd, &paint);
    OnPainted(m_backBitmap);
    if (m_backBitmap.Exists()) {
        if (::GetWindowLongW(m_hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) {
            RECT window{};
            ::GetWindowRect(m_hwnd, &window);
            POINT to{window.left, window.top}, from{0, 0};
            SIZE size{m_backBitmap.Width(), m_backBitmap.Height()};
            rz::UniqueDc memory(::CreateCompatibleDC(nullptr));
            rz::SelectedObject bitmap(memory.get(), m_backBitmap.Handle());
            rz::WindowDc screen(nullptr);
            BLENDFUNCTION blend{AC_SRC_OVER, 0, m_layeredAlpha, AC_SRC_ALPHA};
            ::UpdateLayeredWindow(m_hwnd, screen.get(), &to, &size, memory.get(), &from, 0, &blend, ULW_ALPHA);
        } else if (dc) {
            LmCopyBitmapToDc(m_backBitmap, 0, 0, m_backBitmap.Width(), m_backBitmap.Height(), dc, 0, 0);
        }
    }
    ::EndPaint(m_hwnd, &paint);
    if (m_shadow) m_shadow->Update();
}
