#include "lmui/lm_list_wnd.h"

#include "lmui/lm_control_creator.h"
#include "lmui/lm_list_item.h"
#include "lmui/lm_scroll_bar.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_style.h"
#include "lmui/lm_tracked_children.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {
CLmWindow* Find(uint32_t handle) { return CLmWindowMap::Instance().Find(handle); }
}  // namespace

CLmListWnd::CLmListWnd() { m_msgWnd.Create(this); }

CLmListWnd::~CLmListWnd() {
    // Rows and the bar reach the message window while they go.
    DestroyChildren();
    m_scrollBar.reset();
    m_msgWnd.Destroy();
}

BOOL CLmListWnd::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmDialog::Load(element);
    CreateScrollBar();
    return loaded;
}

void CLmListWnd::CreateScrollBar() {
    std::unique_ptr<CLmWindow> made(CreateChild(m_scrollClass.c_str()));
    if (!made) return;
    if (!made->IsClass("listscrollbar") && !dynamic_cast<CLmWindowScollBar*>(made.get())) return;
    made->SetParent(m_handle);
    made->SetDpiAware(m_dpiAware);
    made->SetAnimationTimeline(&m_msgWnd);
    m_scrollBar.reset(static_cast<LmScrollBarCore*>(made.release()));
}

HRESULT CLmListWnd::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmDialog::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "scrollclass") return m_scrollClass = value, S_OK;
    if (n == "externline") return m_externLine = lm::ParseInt(value), S_OK;
    if (n == "wheelmove") return m_wheelMove = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmListWnd::SetAnimationTimeline(IContainer* container) {
    CLmWindow::SetAnimationTimeline(container);
    m_ownContainer = container;
    m_msgWnd.SetForward(container);
}

const wchar_t* CLmListWnd::GetToolTip() {
    if (CLmWindow* row = Find(m_hovered)) return row->GetToolTip();
    return CLmWindow::GetToolTip();
}

void CLmListWnd::OnSetCursor() { LmSetCursorOver(Find(m_hovered)); }

CLmWindow* CLmListWnd::CreateChild(const char* tag) {
    CLmWindow* made = LmControlFactory::CreateControl(this, tag);
    if (!made && lm::Equals(tag, "listitem")) made = new CLmListItem;
    if (auto* dialog = dynamic_cast<CLmDialog*>(made); dialog && !dialog->GetControlCreator())
        dialog->SetControlCreator(m_creator);
    return made;
}

void CLmListWnd::LoadChildren(const TiXmlElement* first) {
    Send(WM_DESTROY);
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        std::unique_ptr<CLmWindow> child(CreateChild(e->Value()));
        if (!child || !dynamic_cast<CLmListItem*>(child.get())) continue;
        child->SetParent(m_handle);
        child->SetDpiAware(m_dpiAware);
        child->SetAnimationTimeline(&m_msgWnd);
        child->Load(e);
        m_children.push_back(std::move(child));
    }
}

int CLmListWnd::AddItem(const TiXmlElement* element) {
    if (!element) return -1;
    std::unique_ptr<CLmWindow> child(CreateChild(element->Value()));
    if (!child) return -1;
    child->SetParent(m_handle);
    child->SetDpiAware(m_dpiAware);
    child->SetAnimationTimeline(&m_msgWnd);
    child->Load(element);
    m_children.push_back(std::move(child));
    return int(m_children.size()) - 1;
}

CLmWindow* CLmListWnd::GetItem(int index) const {
    return index >= 0 && size_t(index) < m_children.size() ? m_children[size_t(index)].get() : nullptr;
}

int CLmListWnd::IndexOfItem(uint32_t handle) const {
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->Handle() == handle) return int(i);
    return -1;
}

int CLmListWnd::SortItems(const std::vector<int>& order) {
    if (order.size() != m_children.size()) return 0;
    std::vector<bool> seen(order.size(), false);
    for (int index : order) {
        if (index < 0 || size_t(index) >= order.size() || seen[size_t(index)]) return 0;
        seen[size_t(index)] = true;
    }
    std::vector<std::unique_ptr<CLmWindow>> sorted;
    sorted.reserve(order.size());
    for (int index : order) sorted.push_back(std::move(m_children[size_t(index)]));
    m_children = std::move(sorted);
    return 1;
}

SIZE CLmListWnd::GetContentSize() {
    int height = 0;
    for (auto& row : m_children) {
        SIZE size{0, 0};
        row->Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
        height += size.cy;
    }
    return SIZE{0, height};
}

uint32_t CLmListWnd::HitTestChild(int x, int y, int) {
    if (m_scrollBar && m_scrollBar->IsVisible(false))
        if (uint32_t hit = m_scrollBar->HitTest(x, y, TRUE)) return hit;
    for (auto& row : m_children) {
        if (!row->IsVisible(false) || row->IsTransparent()) continue;
        if (uint32_t hit = row->HitTest(x, y, TRUE)) return hit;
    }
    return 0;
}

void CLmListWnd::Relayout(bool force) {
    const int w = Width(), h = Height();
    int barWidth = 0;
    if (m_scrollBar) {
        SIZE size{0, 0};
        m_scrollBar->Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
        barWidth = size.cx;
    }
    m_contentHeight = GetContentSize().cy;
    if (m_scrollBar) {
        WINDOWPOS bar{};
        bar.x = w - barWidth;
        bar.cx = barWidth;
        bar.cy = h;
        m_scrollBar->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&bar));
        m_scrollBar->SetRange(h, m_contentHeight);
    }
    m_content = RECT{0, 0, w, m_contentHeight};
    if (m_externLine == 0 && m_scrollBar && m_scrollBar->IsVisible(false)) m_content.right -= barWidth;
    LayoutItems(m_scrollBar ? -m_scrollBar->GetPos() : 0, force);
}

void CLmListWnd::LayoutItems(int dy, bool force) {
    ::OffsetRect(&m_content, 0, dy);
    int y = m_content.top;
    for (auto& row : m_children) {
        SIZE size{0, 0};
        row->Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
        const int height = size.cy;
        const bool visible = !(y + height < 0) && y <= Height();
        row->SetAttribute("viewvisible", visible ? "1" : "0", FALSE);
        WINDOWPOS position{};
        position.x = m_content.left;
        position.y = y;
        position.cx = m_content.right - m_content.left;
        position.cy = height;
        position.flags = force ? 0 : SWP_NOOWNERZORDER;
        row->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
        y += height;
    }
    NotifyInvalidate();
}

void CLmListWnd::RepositionChild(CLmWindow*) { Relayout(false); }

void CLmListWnd::SetScrollPos(int position, bool relayout) {
    if (!m_scrollBar) return;
    m_scrollBar->SetPos(position);
    if (relayout) Relayout(false);
}

int CLmListWnd::EnsureItemVisible(int index) {
    CLmWindow* row = GetItem(index);
    if (!row) return 0;
    ScrollTo(row->GetRect().top, true);
    return 1;
}

void CLmListWnd::ScrollTo(int y, bool relayout) {
    if (!m_scrollBar || !lm_scroll::ScrollBarTo(*m_scrollBar, y, int(m_content.top))) return;
    if (relayout) Relayout(false);
}

void CLmListWnd::ScrollBy(int dy) {
    if (!m_scrollBar) return;
    lm_scroll::ScrollBarBy(*m_scrollBar, dy);
    Relayout(false);
}

int CLmListWnd::ForwardWheel(CLmWindow*, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEWHEEL) Send(message, wParam, lParam);
    return 1;
}

LRESULT CLmListWnd::OnWheel(WPARAM wParam) {
    if (!m_scrollBar) return 0;
    const int shift = lm_scroll::WheelBar(*m_scrollBar, GET_WHEEL_DELTA_WPARAM(wParam), m_wheelMove);
    if (shift == 0) return 0;
    LayoutItems(shift, false);
    return 1;
}

void CLmListWnd::Report(int event, CLmWindow* child) {
    HWND host = m_ownContainer ? m_ownContainer->GetHWND() : nullptr;
    if (!host || !child) return;
    const bool bar = m_scrollBar && child->IsClass(m_scrollClass.c_str());
    static const struct {
        int row, bar;
    } kBarEvents[] = {{kEnter, 5},       {kLeave, 6},      {kPress, 2},     {kClick, 1},
                      {kDoubleClick, 7}, {kRightPress, 4}, {kRightClick, 3}};
    int code = event;
    if (bar)
        for (const auto& e : kBarEvents)
            if (e.row == event) code = e.bar;
    LmListNotify record{{host, lm::kLibraryNotifyId, lm::kNotifyList},
                        m_id,
                        uint32_t(code),
                        bar ? -1 : IndexOfItem(child->Handle()),
                        "listwnd",
                        child->GetId(),
                        child->GetObjectClass(),
                        nullptr,
                        0,
                        0,
                        0};
    ::SendMessageW(host, WM_NOTIFY, WPARAM(lm::kLibraryNotifyId), reinterpret_cast<LPARAM>(&record));
}

void CLmListWnd::SetRowState(CLmWindow* row, uint32_t bit, bool on) {
    if (!row) return;
    const uint32_t old = row->ModifyState(on ? bit : 0, on ? 0 : bit);
    // A row is repainted whenever it gains or loses hover or press.
    if ((old & bit) != (on ? bit : 0)) row->NotifyInvalidate();
}

POINT CLmListWnd::ToList(LPARAM lParam) const { return LmPointInside(m_rect, lParam); }

void CLmListWnd::OnMouseMove(WPARAM wParam, POINT point) {
    const LPARAM packed = lm::PackPoint(point.x, point.y);
    if (CLmWindow* pressed = Find(m_pressed)) {
        pressed->Send(WM_MOUSEMOVE, wParam, packed);
        return;
    }
    const uint32_t hit = HitTestChild(point.x, point.y, 1);
    CLmWindow* row = Find(hit);
    if (row && !row->IsDisabled(true)) row->Send(WM_MOUSEMOVE, wParam, packed);
    if (hit == m_hovered) return;
    if (CLmWindow* old = Find(m_hovered)) {
        if (!old->IsDisabled(true)) SetRowState(old, LMS_HOVER, false);
        old->Send(WM_MOUSELEAVE);
        Report(kLeave, old);
    }
    m_hovered = 0;
    if (!row) return;
    Report(kEnter, row);
    if (!row->IsDisabled(true)) SetRowState(row, LMS_HOVER, true);
    m_hovered = hit;
    if (HWND host = HostWindow())
        ::SendMessageW(host, lm::kMsgSetToolTip, reinterpret_cast<WPARAM>(row->GetToolTip()), row->Handle());
}

void CLmListWnd::OnMouseLeave() {
    LmLeaveTracked(
        Find(m_hovered), Find(m_pressed), [this](CLmWindow* row, uint32_t bit, bool on) { SetRowState(row, bit, on); },
        [this](CLmWindow* left) { Report(kLeave, left); });
    m_hovered = m_pressed = m_rightPressed = 0;
}

void CLmListWnd::OnLButtonDown(WPARAM wParam, POINT point) {
    const uint32_t hit = HitTestChild(point.x, point.y, 1);
    CLmWindow* row = Find(hit);
    if (!row || row->IsDisabled(true)) return;
    m_pressed = hit;
    SetRowState(row, LMS_PUSHED, true);
    row->Send(WM_LBUTTONDOWN, wParam, lm::PackPoint(point.x, point.y));
    Report(kPress, row);
}

void CLmListWnd::OnLButtonUp(WPARAM wParam, POINT point) {
    // Without a pressed row there is nothing to release: the strip below the last row is such a
    // place, and no click is made up for it.
    CLmWindow* pressed = Find(m_pressed);
    const uint32_t pressedHandle = m_pressed;
    m_pressed = 0;
    if (!pressed) return;
    SetRowState(pressed, LMS_PUSHED, false);
    pressed->Send(WM_LBUTTONUP, wParam, lm::PackPoint(point.x, point.y));
    if (HitTestChild(point.x, point.y, 1) != pressedHandle) {
        SetRowState(pressed, LMS_HOVER, false);
        pressed->Send(WM_MOUSELEAVE);
        Report(kLeave, pressed);
        if (m_hovered == pressedHandle) m_hovered = 0;
        return;
    }
    Report(kClick, pressed);
}

void CLmListWnd::OnItemMessage(UINT message, WPARAM wParam, POINT point) {
    m_itemTarget = LmRouteItemMessage(message, wParam, LmPackItemPoint(point), m_itemTarget,
                                      [&] { return HitTestChild(point.x, point.y, 1); });
}

bool CLmListWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == LmItemHoverMessage() || message == LmItemLeaveMessage() || message == LmItemClickMessage()) {
        OnItemMessage(message, wParam, ToList(lParam));
        return true;
    }
    switch (message) {
        case WM_PAINT:
            PaintList(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_WINDOWPOSCHANGED: {
            const int w = Width(), h = Height();
            if (lParam) PlaceAt(*reinterpret_cast<const WINDOWPOS*>(lParam));
            Relayout(w != Width() || h != Height());
            return true;
        }
        case WM_DESTROY:
            // The list is refilled at every opening: no row is remembered across.
            ForgetRows();
            DestroyChildren();
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, ToList(lParam));
            return true;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return true;
        case WM_LBUTTONDOWN:
            OnLButtonDown(wParam, ToList(lParam));
            return true;
        case WM_LBUTTONUP:
            OnLButtonUp(wParam, ToList(lParam));
            return true;
        case WM_LBUTTONDBLCLK: {
            const POINT point = ToList(lParam);
            if (CLmWindow* row = Find(HitTestChild(point.x, point.y, 1))) {
                row->Send(message, wParam, lm::PackPoint(point.x, point.y));
                Report(kDoubleClick, row);
            }
            return true;
        }
        case WM_RBUTTONDOWN: {
            const POINT point = ToList(lParam);
            m_rightPressed = HitTestChild(point.x, point.y, 1);
            if (CLmWindow* row = Find(m_rightPressed)) {
                row->Send(message, wParam, lm::PackPoint(point.x, point.y));
                Report(kRightPress, row);
            }
            return true;
        }
        case WM_RBUTTONUP: {
            const POINT point = ToList(lParam);
            const uint32_t hit = HitTestChild(point.x, point.y, 1);
            if (CLmWindow* row = Find(m_rightPressed); row && hit == m_rightPressed) {
                row->Send(message, wParam, lm::PackPoint(point.x, point.y));
                Report(kRightClick, row);
            }
            m_rightPressed = 0;
            return true;
        }
        case WM_MOUSEWHEEL:
            result = OnWheel(wParam);
            return true;
        case lm::kMsgScrollBy:
            if (wParam) LayoutItems(-int(wParam), false);
            result = 1;
            return true;
        case lm::kMsgScrollDrag:
            result = 1;
            return true;
        case lm::kMsgIndexOfItem:
            result = IndexOfItem(uint32_t(wParam));
            return true;
        case WM_SETCURSOR:
            OnSetCursor();
            return true;
        default:
            return CLmDialog::ProcessMessage(message, wParam, lParam, result);
    }
}

void CLmListWnd::InvalidateFromBelow(const LmInvalidateNotify& request) {
    RECT part{};
    if (m_scrollBar && request.handle == m_scrollBar->Handle()) {
        part = m_scrollBar->GetRect();
    } else {
        CLmWindow* row = Find(request.handle);
        while (row && row->ParentHandle() != m_handle) row = row->Parent();
        if (!row) return;
        if (row->Handle() == request.handle) {
            part = row->GetRect();
        } else {
            const RECT rowSize{0, 0, row->Width(), row->Height()};
            ::IntersectRect(&part, &request.rect, &rowSize);
            ::OffsetRect(&part, row->GetRect().left, row->GetRect().top);
        }
    }
    const RECT listSize{0, 0, Width(), Height()};
    ::IntersectRect(&part, &part, &listSize);
    if (::IsRectEmpty(&part)) return;
    ::OffsetRect(&part, m_rect.left, m_rect.top);
    if (IsVisible(true)) NotifyInvalidateRect(part);
}

LRESULT CLmListWnd::ProcessMsgBack(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    HWND host = m_ownContainer ? m_ownContainer->GetHWND() : nullptr;
    if (message == WM_NOTIFY && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == lm::kNotifyInvalidate) {
            InvalidateFromBelow(*reinterpret_cast<const LmInvalidateNotify*>(lParam));
            return 0;
        }
        return host ? ::SendMessageW(host, message, wParam, lParam) : 0;
    }
    if (message == lm::kMsgSetToolTip || message == lm::kMsgGetHostWindow || message == lm::kMsgIsLayered)
        return host ? ::SendMessageW(host, message, wParam, lParam) : 0;
    handled = FALSE;
    return 0;
}

void CLmListWnd::DrawBackground(HDC dc) { DrawOpaqueBackground(dc); }

void CLmListWnd::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    m_updateRegion = region;
    PaintThroughHook(dc);
    m_updateRegion = nullptr;
}

void CLmListWnd::PaintList(HDC dc) {
    const int w = Width(), h = Height();
    if (w < 1 || h < 1) return;
    CLmBitmap bitmap;
    if (!bitmap.Create(w, h)) return;
    LmCopyDcToBitmap(dc, m_rect.left, m_rect.top, w, h, bitmap);
    rz::UniqueDc memory(::CreateCompatibleDC(dc));
    rz::SelectedObject selected(memory.get(), bitmap.Handle());
    ::SetBkMode(memory.get(), TRANSPARENT);
    rz::UniqueRegion clip(::CreateRectRgnIndirect(&m_rect));
    if (m_updateRegion) ::CombineRgn(clip.get(), clip.get(), m_updateRegion, RGN_AND);
    ::OffsetRgn(clip.get(), -m_rect.left, -m_rect.top);
    ::SelectClipRgn(memory.get(), clip.get());
    // The rows get the update region in list coordinates.
    const rz::UniqueRegion rowRegion = LmMovedRegion(m_updateRegion, -m_rect.left, -m_rect.top);
    // The list's own background and text are drawn at the bitmap's origin.
    const RECT hostRect = m_rect;
    m_rect = RECT{0, 0, w, h};
    DrawBackground(memory.get());
    DrawTextIn(memory.get(), m_rect);
    m_rect = hostRect;
    {
        LmTextDcState state(memory.get());
        PrepareTextDc(state, memory.get());
        for (size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i]->IsVisible(false)) m_children[i]->Paint(memory.get(), rowRegion.get());
        if (m_scrollBar && m_scrollBar->IsVisible(false)) m_scrollBar->Paint(memory.get(), rowRegion.get());
    }
    ::SelectClipRgn(memory.get(), nullptr);
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, memory.get(), 0, 0, SRCCOPY);
}
