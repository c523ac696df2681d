#include "lmui/rich_text_gdi_plus_graphics.h"

#include "lmui/rich_text_gdi_graphics.h"

#include <algorithm>

namespace {
Gdiplus::Color WithAlpha(COLORREF colour, int alpha) {
    return Gdiplus::Color(BYTE(std::clamp(alpha, 0, 255)), GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
constexpr float kMeasureBox = 10000.0f;
}  // namespace

CRichTextGdiPlusGraphics::CRichTextGdiPlusGraphics(HDC dc, const LmRichTextLook& look)
    : m_dc(dc),
      m_look(look),
      m_oldFont(look.font ? static_cast<HFONT>(::SelectObject(dc, look.font)) : nullptr),
      m_graphics(dc) {
    auto font = std::make_unique<Gdiplus::Font>(dc, static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)));
    if (font->IsAvailable()) m_font = std::move(font);
    const UINT mode = look.textMode;
    if (mode & DT_CENTER) m_format.SetAlignment(Gdiplus::StringAlignmentCenter);
    if ((mode & DT_VCENTER) || look.centreLines) m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    if (mode & DT_SINGLELINE) m_format.SetFormatFlags(m_format.GetFormatFlags() | Gdiplus::StringFormatFlagsLineLimit);
    if (mode & DT_END_ELLIPSIS) m_format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    if (mode & DT_WORD_ELLIPSIS) m_format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    if (mode & DT_PATH_ELLIPSIS) m_format.SetTrimming(Gdiplus::StringTrimmingEllipsisPath);
    m_graphics.SetTextRenderingHint(Gdiplus::TextRenderingHint(std::clamp(look.renderingHint, 0, 5)));
}

CRichTextGdiPlusGraphics::~CRichTextGdiPlusGraphics() {
    if (m_oldFont) ::SelectObject(m_dc, m_oldFont);
}

void CRichTextGdiPlusGraphics::Release() { delete this; }

void CRichTextGdiPlusGraphics::DrawText(const wchar_t* text, int length, const LmRectF& rect) {
    if (!m_font || !text || length <= 0) return;
    const COLORREF colour = m_look.text != CLR_INVALID ? m_look.text : ::GetTextColor(m_dc);
    const int alpha = m_look.textAlpha < 255 ? m_look.textAlpha : 254;
    Gdiplus::SolidBrush brush(WithAlpha(colour, alpha));
    const Gdiplus::RectF box(rect.left, rect.top, rect.Width(), rect.Height());
    m_graphics.DrawString(text, length, m_font.get(), box, &m_format, &brush);
}

void CRichTextGdiPlusGraphics::MeasureText(const wchar_t* text, int length, LmSizeF& size) {
    size = LmSizeF{};
    if (!m_font || !text || length <= 0) return;
    Gdiplus::StringFormat measuring(&m_format);
    measuring.SetAlignment(Gdiplus::StringAlignmentNear);
    measuring.SetLineAlignment(Gdiplus::StringAlignmentNear);
    measuring.SetTrimming(Gdiplus::StringTrimmingNone);
    Gdiplus::RectF bounds;
    m_graphics.MeasureString(text, length, m_font.get(), Gdiplus::RectF(0, 0, kMeasureBox, kMeasureBox), &measuring,
                             &bounds);
    size = LmSizeF{bounds.Width, bounds.Height};
}

void CRichTextGdiPlusGraphics::CalcTextRect(const wchar_t* text, int length, LmRectF& rect) {
    LmSizeF size;
    MeasureText(text, length, size);
    rect.right = rect.left + size.cx;
    LmPlaceTextVertically(rect, size.cy, m_look.textMode, true);
}

void CRichTextGdiPlusGraphics::FillBackground(const LmRectF& rect) {
    if (m_look.background == CLR_INVALID) return;
    Gdiplus::SolidBrush brush(WithAlpha(m_look.background, m_look.backgroundAlpha));
    m_graphics.FillRectangle(&brush, rect.left, rect.top, rect.Width(), rect.Height());
}

LmRichTextGraphicsPtr LmCreateRichTextGraphics(HDC dc, const LmRichTextLook& look, bool gdiplus) {
    if (gdiplus) return LmRichTextGraphicsPtr(new CRichTextGdiPlusGraphics(dc, look));
    return LmRichTextGraphicsPtr(new CRichTextGdiGraphics(dc, look));
}
