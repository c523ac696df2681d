#include "lmui/lm_rich_atom_obj.h"

#include "lmui/lm_font_pool.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_window.h"

#include <cmath>

CLmRichAtomObj* CLmRichAtomObj::HitTest(float x, float y) {
    return m_rect.left <= x && x < m_rect.right && m_rect.top <= y && y < m_rect.bottom ? this : nullptr;
}

LmStyle& CLmRichAtomObj::GetStyle() const {
    return m_parent ? m_parent->GetStyle() : LmStylePool::Instance().GetStyle(std::string());
}

bool CLmRichAtomObj::IsVisibleIn(HRGN region) const {
    const RECT rect{LONG(std::ceil(m_rect.left)), LONG(std::ceil(m_rect.top)), LONG(std::ceil(m_rect.right)),
                    LONG(std::ceil(m_rect.bottom))};
    return region && ::RectInRegion(region, &rect);
}

RECT CLmRichAtomObj::GetIntRect() const {
    return RECT{LONG(m_rect.left), LONG(m_rect.top), LONG(m_rect.right), LONG(m_rect.bottom)};
}

LmRichTextGraphicsPtr CLmRichAtomObj::CreateGraphics(HDC dc) const {
    const LmStyle& style = GetStyle();
    const uint32_t state = GetState();
    LmFontPool& fonts = LmFontPool::Instance();
    auto set = [](COLORREF colour) { return colour != CLR_INVALID; };
    LmRichTextLook look;
    WORD font = 0;
    COLORREF text = style.crText;
    const bool active = (state & (LMS_HOVER | LMS_PUSHED)) != 0;
    if (state & LMS_DISABLED) {
        if (set(style.crDisabled)) text = style.crDisabled;
    } else if (active) {
        if (set(style.crHover)) text = style.crHover;
        font = style.hoverFont;
    } else {
        font = style.font;
    }
    look.font = fonts.GetFont(font, m_dpiAware);
    look.text = set(text) ? text : 0;
    look.textMode = style.textMode;
    look.textAlpha = style.alphaText;
    look.backgroundAlpha = style.alphaBg;
    look.renderingHint = style.textRenderingHint;
    if (style.gdiplus)
        look.background = (state & (LMS_HOVER | LMS_PUSHED | LMS_DISABLED)) ? CLR_INVALID : style.crBg;
    else
        look.background = active && !(state & LMS_DISABLED) && set(style.crBgHover) ? style.crBgHover : style.crBg;
    return LmCreateRichTextGraphics(dc, look, style.gdiplus != 0);
}
