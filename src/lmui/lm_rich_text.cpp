/*
 * Lays out and paints a short marked-up text and turns mouse input over its links into WM_NOTIFY
 * messages. Load keeps a copy of the XML, Paint walks that copy on each call, and the first walk
 * after ForgetLinks also records the links in m_links. DrawLinks and OnMouse both work from that
 * list, so there is nothing to hover or click before the first paint. m_hovered and m_pressed are
 * indices into it, so a reload or a position change drops all three together.
 */
#include "lmui/lm_rich_text.h"

#include "lmui/lm_font_pool.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_values.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
constexpr WORD kHandCursor = 32649;
constexpr WORD kArrowCursor = 32512;

// Gives lfHeight with its sign, which is negative for a font requested by character height, and 0
// for a null font.
int FontHeight(HFONT font) {
    LOGFONTW logFont{};
    return font && ::GetObjectW(font, sizeof(logFont), &logFont) ? logFont.lfHeight : 0;
}
}  // namespace

CLmRichText::CLmRichText() = default;

CLmRichText::~CLmRichText() = default;

BOOL CLmRichText::Load(const TiXmlElement* element) {
    if (!CLmWindow::Load(element)) return FALSE;
    ForgetLinks();
    // The clone belongs to this control, so later paints do not depend on the caller's document
    // staying alive.
    m_content.reset(static_cast<TiXmlElement*>(element->Clone()));
    return TRUE;
}

HRESULT CLmRichText::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "defaultfont") return m_defaultFont = WORD(lm::ParseHex(value)), S_OK;
    if (n == "linkclass") return m_linkClass = value, S_OK;
    if (n == "forcecursor") return m_forceCursor = lm::ParseInt(value), S_OK;
    if (n == "adjustpos") return m_adjusted = lm::ParseInt(value) != 0, S_OK;
    if (n == "autoadjustyahei") return m_autoAdjustYaHei = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

// The two indices must go with the list they point into; clearing m_laidOut makes the next paint
// record the links again.
void CLmRichText::ForgetLinks() {
    m_links.clear();
    m_laidOut = false;
    m_hovered = m_pressed = kNoLink;
}

RECT CLmRichText::HitRect(const LmRichLink& link) {
    return RECT{LONG(link.rect.left), LONG(link.rect.top), LONG(link.rect.right), LONG(link.rect.bottom)};
}

void CLmRichText::OnSetCursor() {
    const bool hand = m_hovered != kNoLink || m_forceCursor;
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(hand ? kHandCursor : kArrowCursor)));
}

LmRichMarkupRules CLmRichText::Rules() const {
    const LmStyle& style = Style();
    LmRichMarkupRules rules;
    rules.left = m_rect.left;
    rules.right = m_rect.right;
    rules.margin = style.xMargin;
    rules.runSpacing = style.spacing;
    rules.breakSpacing = rules.wrapSpacing = ScaleForDpi(style.lineSpacing);
    rules.dpiAware = m_dpiAware;
    return rules;
}

HWND CLmRichText::LinkTarget() const {
    HWND host = HostWindow();
    return host ? ::GetParent(host) : nullptr;
}

// Runs once until m_adjusted is cleared, since the change is kept in m_rect and would otherwise
// add up at every paint. Vertically centred text stays where it is but still counts as adjusted.
void CLmRichText::AdjustForFace(RECT& rect) {
    if (!m_autoAdjustYaHei || m_adjusted || !LmFontPool::Instance().IsYaHeiFace()) return;
    HFONT font = LmFontPool::Instance().GetFont(m_defaultFont, m_dpiAware);
    const int k = LmFontPool::Instance().FontHeightDelta(font, m_dpiAware);
    const int shift = 3 + 3 * k;
    const UINT mode = Style().textMode;
    const RECT before = rect;
    if (mode & DT_BOTTOM) {
        ::OffsetRect(&rect, 0, -shift);
        // After the upward shift a bottom-aligned box may be too low for the face, so it grows
        // downwards. With font height -20 and k = 1, a box from 100 to 122 moves to 94 to 116,
        // then grows to 121 to reach the least height of 27.
        const int least = std::abs(FontHeight(font)) + 4 + 3 * k;
        if (rect.bottom - rect.top < least) rect.bottom = rect.top + least;
    } else if (!(mode & DT_VCENTER)) {
        ::OffsetRect(&rect, 0, -shift);
    }
    m_adjusted = true;
    // Only the vertical change: the margins stay where the style puts them.
    m_rect.top += rect.top - before.top;
    m_rect.bottom += rect.bottom - before.bottom;
}

void CLmRichText::Paint(HDC dc) {
    if (!dc || !m_content) return;
    const LmStyle& style = Style();
    HFONT old = static_cast<HFONT>(::SelectObject(dc, LmFontPool::Instance().GetFont(m_defaultFont, m_dpiAware)));
    RECT rect = m_rect;
    ::InflateRect(&rect, -style.xMargin, -style.yMargin);
    // Must come before the clip and the pen are set up, as both use the adjusted rectangle.
    AdjustForFace(rect);
    const int saved = ::SaveDC(dc);
    // Within the host's own clip, which may already be an update region or a row's moved origin.
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    const LmRichMarkupRules rules = Rules();
    LmRichMarkupWalk walk(dc, rules);
    LmRichPen pen{double(rect.left), double(rect.top)};
    // Centring needs a measuring walk first, on a copy of the pen and without recording links. For
    // a width of 200 with 75 used, the GDI pen moves 62 pixels and the GDI+ pen 62.5.
    if (style.textMode & DT_CENTER) {
        LmRichPen measured = pen;
        walk.Walk(*m_content, m_defaultFont, measured, true, nullptr);
        const double used = measured.x - rect.left;
        const double width = rect.right - rect.left;
        pen.x += rules.gdiplus ? (width - used) * 0.5 : double(int64_t(width - used) / 2);
    }
    // Links are collected only while m_laidOut is false; collecting at every paint would append
    // the same links again.
    walk.Walk(*m_content, m_defaultFont, pen, false, m_laidOut ? nullptr : &m_links);
    DrawLinks(dc, walk);
    ::RestoreDC(dc, saved);
    ::SelectObject(dc, old);
    m_laidOut = true;
}

// The hovered link takes its own hover colour, then the link style's; other links take their own
// colour, and base covers the rest. The style's hover colour counts only when its text colour is
// set too.
void CLmRichText::DrawLinks(HDC dc, const LmRichMarkupWalk& walk) {
    if (m_links.empty()) return;
    const LmStyle& linkStyle = LmStylePool::Instance().GetStyle(m_linkClass);
    const COLORREF before = ::GetTextColor(dc);
    COLORREF base = before;
    if (IsDisabled(true))
        base = linkStyle.crDisabled != CLR_INVALID ? linkStyle.crDisabled : before;
    else if (linkStyle.crText != CLR_INVALID)
        base = linkStyle.crText;
    for (size_t i = 0; i < m_links.size(); ++i) {
        const LmRichLink& link = m_links[i];
        COLORREF colour = base;
        if (i == m_hovered) {
            if (!link.hoverColour.empty())
                colour = lm::ParseColor(link.hoverColour.c_str());
            else if (linkStyle.crText != CLR_INVALID && linkStyle.crHover != CLR_INVALID)
                colour = linkStyle.crHover;
        } else if (!link.colour.empty()) {
            colour = lm::ParseColor(link.colour.c_str());
        }
        ::SetTextColor(dc, colour);
        // The drawing object takes its colour from the device context when it is made, so each
        // link needs a new one, made after SetTextColor.
        walk.Graphics()->DrawText(link.text.c_str(), int(link.text.size()), link.rect);
    }
    ::SetTextColor(dc, before);
}

void CLmRichText::OnMouse(UINT message, POINT point) {
    auto invalidate = [this](size_t index) {
        // The bounds test also turns away kNoLink, the largest size_t, so callers may pass it
        // freely.
        if (index < m_links.size()) NotifyInvalidateRect(HitRect(m_links[index]));
    };
    switch (message) {
        case WM_MOUSEMOVE: {
            size_t hit = kNoLink;
            for (size_t i = 0; i < m_links.size() && hit == kNoLink; ++i) {
                const RECT rect = HitRect(m_links[i]);
                if (::PtInRect(&rect, point)) hit = i;
            }
            // Moves within one link, or outside them all, cause no repaint.
            if (hit == m_hovered) return;
            const size_t old = m_hovered;
            m_hovered = hit;
            invalidate(old);
            invalidate(hit);
            return;
        }
        case WM_MOUSELEAVE: {
            const size_t old = m_hovered;
            m_hovered = kNoLink;
            invalidate(old);
            return;
        }
        case WM_LBUTTONDOWN:
            // The press survives leaving the link, so dragging off and back before the release
            // still counts as a click.
            if (m_hovered != kNoLink) m_pressed = m_hovered;
            return;
        case WM_LBUTTONUP: {
            const size_t pressed = m_pressed;
            // Cleared before the send, because this object may no longer exist when SendMessageW
            // returns.
            m_pressed = kNoLink;
            if (pressed == kNoLink || pressed != m_hovered || pressed >= m_links.size()) return;
            HWND host = HostWindow();
            const UINT_PTR id = host ? UINT_PTR(::GetDlgCtrlID(host)) : 0;
            LmRichTextLinkNotify record{{host, id, kLinkClicked}, uint32_t(m_links[pressed].id), GetObjectClass()};
            // The receiver may reload or remove this control: nothing of it is touched afterwards.
            if (HWND target = LinkTarget()) ::SendMessageW(target, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&record));
            return;
        }
    }
}

bool CLmRichText::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            Paint(reinterpret_cast<HDC>(wParam));
            break;
        case WM_WINDOWPOSCHANGED:
            CLmWindow::ProcessMessage(message, wParam, lParam, result);
            // The base call has handled the new position, so the face adjustment is due again and
            // the recorded link rectangles are out of date.
            m_adjusted = false;
            ForgetLinks();
            break;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            OnMouse(message, lm::PointOf(lParam));
            break;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
    result = 0;
    return true;
}
