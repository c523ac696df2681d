#include "lmui/rich_text_gdi_graphics.h"

#include "common/handle.h"

#include <cmath>

namespace {
RECT Truncated(const LmRectF& rect) {
    return RECT{LONG(rect.left), LONG(rect.top), LONG(rect.right), LONG(rect.bottom)};
}
}  // namespace

CRichTextGdiGraphics::CRichTextGdiGraphics(HDC dc, const LmRichTextLook& look) : m_dc(dc), m_look(look) {
    if (look.font) m_oldFont = static_cast<HFONT>(::SelectObject(dc, look.font));
    if (look.text != CLR_INVALID) m_oldText = ::SetTextColor(dc, look.text);
}

CRichTextGdiGraphics::~CRichTextGdiGraphics() {
    if (m_oldText != CLR_INVALID) ::SetTextColor(m_dc, m_oldText);
    if (m_oldFont) ::SelectObject(m_dc, m_oldFont);
}

void CRichTextGdiGraphics::Release() { delete this; }

void CRichTextGdiGraphics::DrawText(const wchar_t* text, int length, const LmRectF& rect) {
    if (!text || length <= 0) return;
    RECT box = Truncated(rect);
    ::DrawTextW(m_dc, text, length, &box, m_look.textMode);
}

void CRichTextGdiGraphics::MeasureText(const wchar_t* text, int length, LmSizeF& size) {
    SIZE extent{0, 0};
    if (text && length > 0) ::GetTextExtentPoint32W(m_dc, text, length, &extent);
    size = LmSizeF{float(extent.cx), float(extent.cy)};
}

void CRichTextGdiGraphics::CalcTextRect(const wchar_t* text, int length, LmRectF& rect) {
    LmSizeF size;
    MeasureText(text, length, size);
    rect.right = rect.left + size.cx;
    LmPlaceTextVertically(rect, size.cy, m_look.textMode, false);
}

void CRichTextGdiGraphics::FillBackground(const LmRectF& rect) {
    if (m_look.background == CLR_INVALID) return;
    const RECT box = Truncated(rect);
    rz::UniqueBrush brush(::CreateSolidBrush(m_look.background));
    ::FillRect(m_dc, &box, brush.get());
}

void LmPlaceTextVertically(LmRectF& rect, float h, UINT textMode, bool gdiplus) {
    const float box = rect.bottom - rect.top;
    if (h < box && (textMode & DT_BOTTOM)) {
        rect.top = rect.bottom - h;
    } else if (h < box && (textMode & DT_VCENTER)) {
        const float off = std::trunc((box - h) * 0.5f);
        if (gdiplus) {
            rect.top = off - 0.5f + rect.top;
            rect.bottom = rect.top + h + 0.5f;
        } else {
            rect.top += off;
            rect.bottom = rect.top + h;
        }
    } else {
        rect.bottom = rect.top + h;
    }
}

int LmRichLongestFit(int count, const std::function<bool(int)>& fits) {
    if (count <= 0) return 0;
    int high = 1;
    while (high < count && fits(high)) high *= 2;
    if (high >= count) {
        if (fits(count)) return count;
        high = count;
    }
    int low = high / 2;  // fits, or 0
    if (high == 1) return 0;
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}
