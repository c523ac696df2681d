#include "lmui/lm_tab_ctrl.h"

#include "lmui/lm_font_pool.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_style.h"
#include "lmui/lm_tab.h"
#include "lmui/lm_values.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {
constexpr UINT kTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_TABSTOP | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kCharFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr const char* kFillFrame = "0,0,-0,-0";

enum HeadPicture { kHeadNormal = 0, kHeadHover = 1, kHeadCurrent = 2 };

CLmSkinBase* SkinNamed(const std::string& name) {
    return name.empty() ? nullptr : LmSkinTable::Instance().GetSkin(name);
}
}  // namespace

RECT LmTabHeadRect(const RECT& control, SIZE head, int before, int spacing, int offset, LmTabAlign align) {
    RECT rect{control.left, control.top, control.left + head.cx, control.top + head.cy};
    if (align == LmTabAlign::Top)
        ::OffsetRect(&rect, (spacing + head.cx) * before + offset, 0);
    else
        ::OffsetRect(&rect, 0, (spacing + head.cy) * before + offset);
    return rect;
}

RECT LmTabFrameRect(const RECT& control, SIZE head, int framePos, LmTabAlign align) {
    RECT frame = control;
    if (align == LmTabAlign::Top)
        frame.top += framePos + head.cy;
    else
        frame.left += framePos + head.cx;
    return frame;
}

HRESULT CLmTabCtrl::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmDialog::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "cursel") return m_current = lm::ParseInt(value), S_OK;
    if (n == "tabwidth") return m_tabWidth = ScaleForDpi(lm::ParseInt(value)), S_OK;
    if (n == "tabheight") return m_tabHeight = ScaleForDpi(lm::ParseInt(value)), S_OK;
    if (n == "tabpos") return m_tabPos = lm::ParseInt(value), S_OK;
    if (n == "tabspacing") return m_tabSpacing = lm::ParseInt(value), S_OK;
    if (n == "framepos") return m_framePos = lm::ParseInt(value), S_OK;
    if (n == "vertfont") return m_vertFont = lm::ParseInt(value), S_OK;
    if (n == "tabskin") return m_tabSkin = value, S_OK;
    if (n == "frameskin") return m_frameSkin = value, S_OK;
    if (n == "iconskin") return m_iconSkin = value, S_OK;
    if (n == "splitterskin") return m_splitterSkin = value, S_OK;
    if (n == "icon-x") return m_iconOffset.x = ScaleForDpi(lm::ParseInt(value)), S_OK;
    if (n == "icon-y") return m_iconOffset.y = ScaleForDpi(lm::ParseInt(value)), S_OK;
    if (n == "text-x") return m_textOffset.x = ScaleForDpi(lm::ParseInt(value)), S_OK;
    if (n == "text-y") return m_textOffset.y = ScaleForDpi(lm::ParseInt(value)), S_OK;
    if (n == "tabtext") return m_tabText = lm::ParseColor(value), S_OK;
    if (n == "Selfont") return m_selFont = WORD(lm::ParseHex(value)), S_OK;
    if (n == "tabalign") {
        const std::string_view v(value);
        if (v == "top") return m_align = LmTabAlign::Top, S_OK;
        if (v == "left") return m_align = LmTabAlign::Left, S_OK;
        return E_FAIL;
    }
    return E_FAIL;
}

CLmTab* CLmTabCtrl::Page(int index) const {
    if (index < 0 || index >= int(m_children.size())) return nullptr;
    return static_cast<CLmTab*>(m_children[size_t(index)].get());
}

void CLmTabCtrl::LoadChildren(const TiXmlElement* first) {
    Send(WM_DESTROY);
    int firstShown = -1;
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        if (!lm::Equals(e->Value(), "tab")) continue;
        auto page = std::make_unique<CLmTab>();
        AdoptChild(page.get());
        page->Load(e);
        page->SetAttribute("pos", kFillFrame, FALSE);
        if (firstShown < 0 && !page->IsHeadHidden()) firstShown = int(m_children.size());
        m_children.push_back(std::move(page));
    }
    // A current index outside the list or on a page without a head takes the first shown page.
    CLmTab* current = Page(m_current);
    if ((!current || current->IsHeadHidden()) && firstShown >= 0) m_current = firstShown;
    for (int i = 0; i < PageCount(); ++i) Page(i)->Send(WM_SHOWWINDOW, i == m_current ? 1 : 0);
}

SIZE CLmTabCtrl::HeadSize() const {
    SIZE size{m_tabWidth, m_tabHeight};
    if (size.cx && size.cy) return size;
    const SIZE skin = SkinNamed(m_tabSkin) ? SkinNamed(m_tabSkin)->GetSkinSize() : SIZE{0, 0};
    if (!size.cx) size.cx = skin.cx;
    if (!size.cy) size.cy = skin.cy;
    return size;
}

RECT CLmTabCtrl::HeadRect(int index) const {
    int before = 0;
    for (int i = 0; i < index && i < PageCount(); ++i)
        if (!Page(i)->IsHeadHidden()) ++before;
    return LmTabHeadRect(m_rect, HeadSize(), before, m_tabSpacing, m_tabPos, m_align);
}

int CLmTabCtrl::HeadAt(POINT point) const {
    for (int i = 0; i < PageCount(); ++i) {
        if (i == m_current || Page(i)->IsHeadHidden()) continue;
        const RECT head = HeadRect(i);
        if (::PtInRect(&head, point)) return i;
    }
    return -1;
}

void CLmTabCtrl::PlaceFrame() {
    m_frame = LmTabFrameRect(m_rect, HeadSize(), m_framePos, m_align);
    const LmStyle& style = Style();
    ::InflateRect(&m_frame, -style.xMargin, -style.yMargin);
    WINDOWPOS position{};
    position.x = m_frame.left;
    position.y = m_frame.top;
    position.cx = std::max<LONG>(0, m_frame.right - m_frame.left);
    position.cy = std::max<LONG>(0, m_frame.bottom - m_frame.top);
    for (int i = 0; i < PageCount(); ++i) Page(i)->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

void CLmTabCtrl::SetAnimationTimeline(IContainer* container) {
    CLmDialog::SetAnimationTimeline(container);
    for (int i = 0; i < PageCount(); ++i) Page(i)->SetAnimationTimeline(container);
}

uint32_t CLmTabCtrl::HitTest(int x, int y, BOOL deep) {
    const POINT point{x, y};
    if (!::PtInRect(&m_rect, point)) return 0;
    if (::PtInRect(&m_frame, point))
        if (CLmTab* page = Page(m_current)) return page->HitTest(x, y, deep);
    return m_handle;
}

void CLmTabCtrl::OnSetCursor() { ::SetCursor(::LoadCursorW(nullptr, m_hovered >= 0 ? IDC_HAND : IDC_ARROW)); }

LRESULT CLmTabCtrl::NotifyHost(UINT code, int newIndex, int oldIndex) {
    HWND host = HostWindow();
    if (!host) return 0;
    const auto hostId = UINT_PTR(::GetWindowLongPtrW(host, GWLP_ID));
    LmTabNotify record{{host, hostId, code}, m_id, newIndex, oldIndex, 0};
    ::SendMessageW(host, WM_NOTIFY, WPARAM(hostId), reinterpret_cast<LPARAM>(&record));
    return record.result;
}

void CLmTabCtrl::SelectPage(int index) {
    const int old = m_current;
    if (NotifyHost(kNotifySelect, index, old) != 0) return;
    if (index == old || !Page(index)) return;
    NotifyInvalidateRect(HeadRect(old));
    NotifyInvalidateRect(HeadRect(index));
    if (CLmTab* page = Page(old)) page->Send(WM_SHOWWINDOW, 0);
    m_current = index;
    CLmTab* page = Page(index);
    page->Send(WM_SHOWWINDOW, 1);
    PlaceFrame();
    NotifyInvalidateRect(m_frame);
}

void CLmTabCtrl::OnMouseMove(POINT point) {
    const int hovered = HeadAt(point);
    if (hovered >= 0) NotifyInvalidateRect(HeadRect(hovered));
    if (hovered == m_hovered) return;
    if (m_hovered >= 0) NotifyInvalidateRect(HeadRect(m_hovered));
    const int previous = m_hovered;
    m_hovered = hovered;
    NotifyHost(kNotifyHoverChange, hovered, previous);
}

void CLmTabCtrl::OnMouseLeave() {
    if (m_hovered < 0) return;
    NotifyInvalidateRect(HeadRect(m_hovered));
    const int previous = m_hovered;
    m_hovered = -1;
    NotifyHost(kNotifyHoverChange, -1, previous);
}

void CLmTabCtrl::DrawTitle(HDC dc, const std::wstring& title, RECT rect) const {
    if (title.empty()) return;
    const LmStyle& style = Style();
    if (style.shadow &&
        LmDrawShadowText(dc, title.c_str(), int(title.size()), &rect, kTitleFormat, ::GetTextColor(dc), style.crShadow))
        return;
    ::DrawTextW(dc, title.c_str(), int(title.size()), &rect, kTitleFormat);
}

void CLmTabCtrl::DrawVerticalTitle(HDC dc, const std::wstring& title, const RECT& head) const {
    if (title.empty()) return;
    LmFontPool& fonts = LmFontPool::Instance();
    const bool yahei = fonts.IsYaHeiFace();
    const int yaheiHeight = std::abs(fonts.DefaultHeight()) +
                            fonts.FontHeightDelta(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)), m_dpiAware);
    std::vector<SIZE> sizes;
    int width = 0, height = 0;
    for (const wchar_t c : title) {
        RECT measured{0, 0, 0, 0};
        ::DrawTextW(dc, &c, 1, &measured, kCharFormat | DT_CALCRECT);
        SIZE size{measured.right - measured.left, yahei ? yaheiHeight : measured.bottom - measured.top};
        width = std::max<int>(width, size.cx);
        height += size.cy;
        sizes.push_back(size);
    }
    height += int(sizes.size()) - 1;
    int top = head.top + (head.bottom - head.top - height) / 2;
    const int left = head.left + (head.right - head.left - width) / 2;
    const LmStyle& style = Style();
    for (size_t i = 0; i < title.size(); ++i) {
        RECT cell{left, top, left + width, top + sizes[i].cy};
        if (!style.shadow ||
            !LmDrawShadowText(dc, &title[i], 1, &cell, kCharFormat, ::GetTextColor(dc), style.crShadow))
            ::DrawTextW(dc, &title[i], 1, &cell, kCharFormat);
        top += sizes[i].cy + 1;
    }
}

void CLmTabCtrl::PaintHead(HDC dc, int index, int skinIndex, HFONT font, COLORREF colour) {
    const RECT head = HeadRect(index);
    const BYTE alpha = EffectiveOpacity();
    const bool painted = m_painter && m_painter->PaintHead(dc, head, index, skinIndex == kHeadHover);
    if (!painted)
        if (CLmSkinBase* skin = SkinNamed(m_tabSkin)) skin->DrawFrame(dc, head, skinIndex, m_dpiAware, alpha);
    if (CLmSkinBase* icon = SkinNamed(m_iconSkin)) {
        const SIZE size = icon->GetSkinSize();
        const int x = head.left + m_iconOffset.x, y = head.top + m_iconOffset.y;
        icon->DrawFrame(dc, RECT{x, y, x + ScaleForDpi(size.cx), y + ScaleForDpi(size.cy)}, index, m_dpiAware, alpha);
    }
    if (m_painter) m_painter->AfterHead(dc, head, index);
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    const COLORREF oldColour = colour != CLR_INVALID ? ::SetTextColor(dc, colour) : CLR_INVALID;
    RECT text = head;
    ::OffsetRect(&text, m_textOffset.x, m_textOffset.y);
    if (m_vertFont)
        DrawVerticalTitle(dc, Page(index)->Title(), text);
    else
        DrawTitle(dc, Page(index)->Title(), text);
    if (oldColour != CLR_INVALID) ::SetTextColor(dc, oldColour);
    if (oldFont) ::SelectObject(dc, oldFont);
}

void CLmTabCtrl::PaintHeads(HDC dc) {
    const LmStyle& style = Style();
    const SIZE headSize = HeadSize();
    if (CLmSkinBase* frame = SkinNamed(m_frameSkin))
        frame->DrawFrame(dc, LmTabFrameRect(m_rect, headSize, m_framePos, m_align), 0, m_dpiAware, EffectiveOpacity());
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF text = m_tabText != CLR_INVALID ? m_tabText : m_crText != CLR_INVALID ? m_crText : style.crText;
    const COLORREF oldText = text != CLR_INVALID ? ::SetTextColor(dc, text) : CLR_INVALID;

    int shown = 0;
    for (int i = 0; i < PageCount(); ++i)
        if (!Page(i)->IsHeadHidden()) ++shown;
    CLmSkinBase* splitter = SkinNamed(m_splitterSkin);
    for (int i = 0, seen = 0; i < PageCount(); ++i) {
        if (Page(i)->IsHeadHidden()) continue;
        // A splitter follows every head that has another shown head after it.
        if (splitter && shown - seen++ > 1) {
            const RECT head = HeadRect(i);
            const SIZE size = splitter->GetSkinSize();
            RECT rect = head;
            if (m_align == LmTabAlign::Top) {
                rect.left = head.right + (m_tabSpacing - size.cx) / 2;
                rect.right = rect.left + size.cx;
            } else {
                rect.top = head.bottom + (m_tabSpacing - size.cy) / 2;
                rect.bottom = rect.top + size.cy;
            }
            splitter->DrawFrame(dc, rect, -1, m_dpiAware, EffectiveOpacity());
        }
        if (i != m_current) PaintHead(dc, i, i == m_hovered ? kHeadHover : kHeadNormal, nullptr, CLR_INVALID);
    }
    if (CLmTab* current = Page(m_current); current && !current->IsHeadHidden()) {
        HFONT font = m_selFont ? LmFontPool::Instance().GetFont(m_selFont, m_dpiAware) : nullptr;
        PaintHead(dc, m_current, kHeadCurrent, font, style.crHover);
    }
    if (oldText != CLR_INVALID) ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, oldMode);
}

void CLmTabCtrl::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    CLmWindow::Paint(dc, region);
    if (CLmTab* page = Page(m_current); page && page->IsVisible(false)) page->Paint(dc, region);
}

bool CLmTabCtrl::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            PaintHeads(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_WINDOWPOSCHANGED:
            if (lParam) PlaceAt(*reinterpret_cast<const WINDOWPOS*>(lParam));
            PlaceFrame();
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(lm::PointOf(lParam));
            return true;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return true;
        case WM_LBUTTONDOWN:
            if (const int head = HeadAt(lm::PointOf(lParam)); head >= 0) SelectPage(head);
            return true;
        case WM_SHOWWINDOW:
            CLmWindow::ProcessMessage(message, wParam, lParam, result);
            if (CLmTab* page = Page(m_current)) page->Send(WM_SHOWWINDOW, wParam, lParam);
            return true;
        case WM_DESTROY:
            DestroyChildren();
            return true;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}
