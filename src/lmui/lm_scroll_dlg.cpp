#include "lmui/lm_scroll_dlg.h"

#include "lmui/lm_scroll_bar.h"
#include "lmui/lm_values.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

namespace {}

BOOL CLMScrollDlg::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmDialog::Load(element);
    if (!m_scrollBar) {
        auto bar = std::make_unique<CLmScrollBar>();
        AdoptChild(bar.get());
        bar->SetAttribute("pos", "-4,0,-0,-0", TRUE);
        m_scrollBar = bar.get();
        m_children.push_back(std::move(bar));
    }
    return loaded;
}

HRESULT CLMScrollDlg::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmDialog::SetAttribute(name, value, loading))) return S_OK;
    if (lm::Equals(name, "height")) return m_contentHeight = ScaleForDpi(lm::ParseInt(value)), S_OK;
    return E_FAIL;
}

uint32_t CLMScrollDlg::HitTestChild(int x, int y, int) {
    if (m_scrollBar && m_scrollBar->IsVisible(false))
        if (uint32_t hit = m_scrollBar->HitTest(x, y, TRUE)) return hit;
    for (auto& child : m_children) {
        if (child.get() == m_scrollBar || !child->IsVisible(false) || child->IsTransparent()) continue;
        if (uint32_t hit = child->HitTest(x, y, TRUE)) return hit;
    }
    return 0;
}

// The bar is the last child, so it is asked first or a full-width child would hide it.
uint32_t CLMScrollDlg::HitTest(int x, int y, BOOL) {
    const POINT point{x, y};
    if (!::PtInRect(&m_rect, point)) return 0;
    if (!m_onlyDrawChild)
        if (uint32_t hit = HitTestChild(x, y, 1)) return hit;
    return m_handle;
}

void CLMScrollDlg::RepositionChild(CLmWindow*) { Relayout(false); }

void CLMScrollDlg::Relayout(bool force) {
    if (m_scrollBar) {
        SIZE size{0, 0};
        m_scrollBar->Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
        WINDOWPOS bar{};
        bar.x = m_rect.right - size.cx;
        bar.y = m_rect.top;
        bar.cx = size.cx;
        bar.cy = Height();
        m_scrollBar->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&bar));
        m_scrollBar->SetRange(Height(), m_contentHeight);
    }
    m_content = m_rect;
    m_content.bottom = m_content.top + m_contentHeight;
    LayOut(m_scrollBar ? -m_scrollBar->GetPos() : 0, force);
}

void CLMScrollDlg::LayOut(int dy, bool force) {
    ::OffsetRect(&m_content, 0, dy);
    int y = m_content.top;
    for (auto& child : m_children) {
        if (child.get() == m_scrollBar) continue;
        SIZE size{0, 0};
        child->Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
        const int height = size.cy;
        const int offset = y - m_rect.top;
        const bool visible = !(offset + height < 0) && offset <= Height();
        child->SetAttribute("viewvisible", visible ? "1" : "0", FALSE);
        WINDOWPOS position{};
        position.x = m_content.left;
        position.y = y;
        position.cx = m_content.right - m_content.left;
        position.cy = height;
        position.flags = force ? 0 : SWP_NOOWNERZORDER;
        child->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
        y += height;
    }
    NotifyInvalidate();
}

void CLMScrollDlg::SetScrollPos(int position, bool relayout) {
    if (!m_scrollBar) return;
    m_scrollBar->SetPos(position);
    if (relayout) Relayout(false);
}

void CLMScrollDlg::ScrollTo(int y, bool relayout) {
    if (!m_scrollBar || !lm_scroll::ScrollBarTo(*m_scrollBar, y, int(m_content.top))) return;
    if (relayout) Relayout(false);
}

void CLMScrollDlg::ScrollBy(int dy) {
    if (!m_scrollBar) return;
    lm_scroll::ScrollBarBy(*m_scrollBar, dy);
    Relayout(false);
}

int CLMScrollDlg::ForwardWheel(CLmWindow*, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEWHEEL) Send(message, wParam, lParam);
    return 1;
}

LRESULT CLMScrollDlg::OnWheel(WPARAM wParam) {
    if (!m_scrollBar) return 0;
    const int shift = lm_scroll::WheelBar(*m_scrollBar, GET_WHEEL_DELTA_WPARAM(wParam), 0);
    if (shift == 0) return 0;
    LayOut(shift, false);
    return 1;
}

void CLMScrollDlg::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    m_updateRegion = region;
    PaintThroughHook(dc);
    m_updateRegion = nullptr;
}

void CLMScrollDlg::PaintDialog(HDC dc) {
    const int w = Width(), h = Height();
    if (w < 1 || h < 1) return;
    CLmBitmap bitmap;
    if (!bitmap.Create(w, h)) return;
    LmCopyDcToBitmap(dc, m_rect.left, m_rect.top, w, h, bitmap);
    rz::UniqueDc memory(::CreateCompatibleDC(dc));
    rz::SelectedObject selected(memory.get(), bitmap.Handle());
    ::SetBkMode(memory.get(), TRANSPARENT);
    // The bitmap covers the dialog's rectangle in its parent's coordinates.
    ::SetViewportOrgEx(memory.get(), -m_rect.left, -m_rect.top, nullptr);
    rz::UniqueRegion clip(::CreateRectRgnIndirect(&m_rect));
    if (m_updateRegion) ::CombineRgn(clip.get(), clip.get(), m_updateRegion, RGN_AND);
    ::OffsetRgn(clip.get(), -m_rect.left, -m_rect.top);
    ::SelectClipRgn(memory.get(), clip.get());
    DrawBackground(memory.get());
    DrawTextIn(memory.get(), m_rect);
    for (auto& child : m_children)
        if (child.get() != m_scrollBar && child->IsVisible(false)) child->Paint(memory.get(), m_updateRegion);
    if (m_scrollBar && m_scrollBar->IsVisible(false)) m_scrollBar->Paint(memory.get(), m_updateRegion);
    ::SelectClipRgn(memory.get(), nullptr);
    ::SetViewportOrgEx(memory.get(), 0, 0, nullptr);
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, memory.get(), 0, 0, SRCCOPY);
}

bool CLMScrollDlg::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            PaintDialog(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_WINDOWPOSCHANGED: {
            const int w = Width(), h = Height();
            if (lParam) PlaceAt(*reinterpret_cast<const WINDOWPOS*>(lParam));
            Relayout(w != Width() || h != Height());
            return true;
        }
        case WM_MOUSEWHEEL:
            result = OnWheel(wParam);
            return true;
        case lm::kMsgScrollBy:
            if (wParam) LayOut(-int(wParam), false);
            result = 1;
            return true;
        case lm::kMsgScrollDrag:
            result = 1;
            return true;
        case WM_DESTROY:
            m_scrollBar = nullptr;
            return CLmDialog::ProcessMessage(message, wParam, lParam, result);
        default:
            return CLmDialog::ProcessMessage(message, wParam, lParam, result);
    }
}
