#include "lmui/lm_list_item.h"

#include "lmui/lm_check_box.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_style.h"
#include "lmui/lm_tracked_children.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <string_view>

namespace {
constexpr LONG kFirstSizeValue = 20;
CLmWindow* Find(uint32_t handle) { return CLmWindowMap::Instance().Find(handle); }

// Runs `paint` with the window's rectangle moved to the origin.
template <typename Paint>
void AtOrigin(RECT& rect, Paint paint) {
    const RECT saved = rect;
    rect = RECT{0, 0, saved.right - saved.left, saved.bottom - saved.top};
    paint();
    rect = saved;
}
}  // namespace

HRESULT CLmListItem::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmDialog::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "height") {
        const int height = ScaleForDpi(lm::ParseInt(value));
        if (height != m_height) {
            m_height = height;
            m_dirty = 1;
            if (!loading && !m_loading)
                if (auto* parent = dynamic_cast<CLmDialog*>(Parent())) parent->RepositionChild(this);
        }
        return S_OK;
    }
    if (n == "viewvisible") return m_viewVisible = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

RECT CLmListItem::InnerRect() const {
    const LmStyle& style = Style();
    RECT inner{0, 0, Width(), Height()};
    ::InflateRect(&inner, -style.xMargin, -style.yMargin);
    return inner;
}

const wchar_t* CLmListItem::GetToolTip() {
    if (CLmWindow* child = Find(m_hovered)) return child->GetToolTip();
    return CLmWindow::GetToolTip();
}

void CLmListItem::OnSetCursor() { LmSetCursorOver(Find(m_hovered)); }

uint32_t CLmListItem::HitTestChild(int x, int y, int) {
    if (m_onlyDrawChild) return 0;
    for (auto& child : m_children) {
        if (!child->IsVisible(false) || child->IsTransparent()) continue;
        if (uint32_t hit = child->HitTest(x, y, TRUE)) return hit;
    }
    return 0;
}

void CLmListItem::Report(int event, CLmWindow* child) {
    HWND host = HostWindow();
    if (!host || !child || !child->GetId()) return;
    CLmWindow* list = Parent();
    const auto* box = dynamic_cast<const CLmCheckBox*>(child);
    LmListNotify record{{host, lm::kLibraryNotifyId, lm::kNotifyList},
                        list ? list->GetId() : 0,
                        uint32_t(event),
                        list ? int(list->Send(lm::kMsgIndexOfItem, m_handle)) : -1,
                        "listwnd",
                        m_id,
                        GetObjectClass(),
                        child->GetObjectClass(),
                        child->GetId(),
                        box && box->IsChecked() ? 1u : 0u,
                        box ? uint32_t(box->UniqueId()) : 0u};
    ::SendMessageW(host, WM_NOTIFY, WPARAM(lm::kLibraryNotifyId), reinterpret_cast<LPARAM>(&record));
}

void CLmListItem::SetChildState(CLmWindow* child, uint32_t bit, bool on) {
    if (!child) return;
    child->ModifyState(on ? bit : 0, on ? 0 : bit);
    if (child->NeedRedrawOnState()) child->NotifyInvalidate();
}

POINT CLmListItem::ToRow(LPARAM lParam) const { return LmPointInside(m_rect, lParam); }

void CLmListItem::OnMouseMove(WPARAM wParam, POINT point) {
    const LPARAM packed = lm::PackPoint(point.x, point.y);
    if (CLmWindow* pressed = Find(m_pressed)) {
        pressed->Send(WM_MOUSEMOVE, wParam, packed);
        return;
    }
    const uint32_t hit = HitTestChild(point.x, point.y, 1);
    CLmWindow* child = Find(hit);
    if (child) {
        if (!child->IsDisabled(true)) child->Send(WM_MOUSEMOVE, wParam, packed);
        Report(kChildMove, child);
        if (hit == m_hovered) return;
    }
    if (CLmWindow* old = Find(m_hovered); old && !old->IsDisabled(true)) {
        SetChildState(old, LMS_HOVER, false);
        old->Send(WM_MOUSELEAVE);
        Report(kChildLeave, old);
    }
    if (child && !child->IsDisabled(true)) SetChildState(child, LMS_HOVER, true);
    m_hovered = hit;
    if (HWND host = HostWindow())
        ::SendMessageW(host, lm::kMsgSetToolTip, reinterpret_cast<WPARAM>(GetToolTip()), m_hovered);
}

void CLmListItem::OnMouseLeave() {
    LmLeaveTracked(
        Find(m_hovered), Find(m_pressed),
        [this](CLmWindow* child, uint32_t bit, bool on) { SetChildState(child, bit, on); },
        [this](CLmWindow* left) { Report(kChildLeave, left); });
    m_hovered = m_pressed = m_rightPressed = 0;
}

void CLmListItem::OnLButtonUp(WPARAM wParam, POINT point) {
    CLmWindow* pressed = Find(m_pressed);
    const uint32_t pressedHandle = m_pressed;
    m_pressed = 0;
    if (!pressed) return;
    SetChildState(pressed, LMS_PUSHED, false);
    pressed->Send(WM_LBUTTONUP, wParam, lm::PackPoint(point.x, point.y));
    if (HitTestChild(point.x, point.y, 1) != pressedHandle) {
        SetChildState(pressed, LMS_HOVER, false);
        pressed->Send(WM_MOUSELEAVE);
        if (m_hovered == pressedHandle) m_hovered = 0;
        Report(kChildLeave, pressed);
        return;
    }
    if (!pressed->GetHref().empty()) return LmOpenHref(pressed->GetHref());
    Report(kChildClick, pressed);
}

void CLmListItem::OnItemMessage(UINT message, WPARAM wParam, POINT point) {
    m_itemTarget = LmRouteItemMessage(message, wParam, LmPackItemPoint(point), m_itemTarget,
                                      [&] { return HitTestChild(point.x, point.y, 1); });
}

bool CLmListItem::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == LmItemHoverMessage() || message == LmItemLeaveMessage() || message == LmItemClickMessage()) {
        // The list hands the point packed as y << 16 | x, in list coordinates.
        const POINT list{LONG(lParam & 0xFFFF), LONG((lParam >> 16) & 0xFFFF)};
        OnItemMessage(message, wParam, POINT{list.x - m_rect.left, list.y - m_rect.top});
        return true;
    }
    switch (message) {
        case WM_WINDOWPOSCHANGED: {
            const auto* p = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!p) return true;
            m_rect = RECT{p->x, p->y, p->x + p->cx, p->y + p->cy};
            if (!(p->flags & SWP_NOOWNERZORDER)) m_dirty = 1;
            // Rows outside the view keep the work for later.
            if (m_dirty && m_viewVisible) {
                m_dirty = 0;
                RepositionChilds();
            }
            return true;
        }
        case lm::kMsgQuerySize:
            if (m_height < 0) m_height = 0;
            if (lParam) *reinterpret_cast<SIZE*>(lParam) = SIZE{kFirstSizeValue, m_height};
            result = 0;
            return true;
        case WM_MOUSEWHEEL:
            if (CLmWindow* list = Parent()) result = list->Send(message, wParam, lParam);
            return true;
        case WM_DESTROY:
            m_hovered = m_pressed = m_rightPressed = m_itemTarget = 0;
            return CLmDialog::ProcessMessage(message, wParam, lParam, result);
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, ToRow(lParam));
            return true;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return true;
        case WM_LBUTTONDOWN: {
            const POINT point = ToRow(lParam);
            const uint32_t hit = HitTestChild(point.x, point.y, 1);
            CLmWindow* child = Find(hit);
            if (child && !child->IsDisabled(true)) {
                m_pressed = hit;
                SetChildState(child, LMS_PUSHED, true);
                child->Send(WM_LBUTTONDOWN, wParam, lm::PackPoint(point.x, point.y));
                Report(kChildPress, child);
            }
            return true;
        }
        case WM_LBUTTONUP:
            OnLButtonUp(wParam, ToRow(lParam));
            return true;
        case WM_RBUTTONDOWN: {
            const POINT point = ToRow(lParam);
            m_rightPressed = HitTestChild(point.x, point.y, 1);
            if (CLmWindow* child = Find(m_rightPressed)) {
                child->Send(message, wParam, lm::PackPoint(point.x, point.y));
                Report(kChildRightPress, child);
            }
            return true;
        }
        case WM_RBUTTONUP: {
            const POINT point = ToRow(lParam);
            if (CLmWindow* child = Find(m_rightPressed); child && HitTestChild(point.x, point.y, 1) == m_rightPressed) {
                child->Send(message, wParam, lm::PackPoint(point.x, point.y));
                Report(kChildRightClick, child);
            }
            m_rightPressed = 0;
            return true;
        }
        case WM_LBUTTONDBLCLK: {
            const POINT point = ToRow(lParam);
            if (CLmWindow* child = Find(HitTestChild(point.x, point.y, 1))) {
                child->Send(message, wParam, lm::PackPoint(point.x, point.y));
                Report(kChildDoubleClick, child);
            }
            return true;
        }
        default:
            return CLmDialog::ProcessMessage(message, wParam, lParam, result);
    }
}

void CLmListItem::DrawBackground(HDC dc) { DrawOpaqueBackground(dc); }

void CLmListItem::PaintContent(HDC dc, HRGN rowRegion) {
    // The row's own background and text, and its children, are in row coordinates.
    AtOrigin(m_rect, [&] {
        DrawBackground(dc);
        const bool tookOver = m_paintHook && m_paintHook->OnPaint(this, dc, true);
        if (!tookOver) {
            DrawTextIn(dc, m_rect);
            if (m_paintHook) m_paintHook->OnPaint(this, dc, false);
        }
    });
    PaintChildren(dc, rowRegion);
}

void CLmListItem::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    const int saved = ::SaveDC(dc);
    // A clip region ignores the viewport origin, so it stays in list coordinates.
    rz::UniqueRegion clip(::CreateRectRgnIndirect(&m_rect));
    if (region) ::CombineRgn(clip.get(), clip.get(), region, RGN_AND);
    ::ExtSelectClipRgn(dc, clip.get(), RGN_AND);
    ::OffsetViewportOrgEx(dc, m_rect.left, m_rect.top, nullptr);
    const rz::UniqueRegion rowRegion = LmMovedRegion(region, -m_rect.left, -m_rect.top);
    PaintContent(dc, rowRegion.get());
    ::RestoreDC(dc, saved);
}

void CLmListItem::PaintDirect(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    CLmDialog::Paint(dc, region);
}

void CLmListItem::PaintBuffered(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    CLmBitmap bitmap;
    if (!bitmap.Create(Width(), Height())) return;
    bitmap.Clear();
    rz::UniqueDc memory(::CreateCompatibleDC(dc));
    rz::SelectedObject selected(memory.get(), bitmap.Handle());
    ::SetBkMode(memory.get(), TRANSPARENT);
    const rz::UniqueRegion rowRegion = LmMovedRegion(region, -m_rect.left, -m_rect.top);
    if (rowRegion) ::SelectClipRgn(memory.get(), rowRegion.get());
    PaintContent(memory.get(), rowRegion.get());
    ::SelectClipRgn(memory.get(), nullptr);
    LmAlphaBlendBitmap(dc, m_rect.left, m_rect.top, Width(), Height(), bitmap, 0, 0, Width(), Height(), 255);
}
