// Rich text drawn with GDI: the look's font and colour selected into the device context, text drawn
// with DrawTextW in the truncated box and measured with GetTextExtentPoint32W.
#pragma once

#include "lmui/lm_rich_text_graphics.h"

class CRichTextGdiGraphics final : public IRichTextGraphics {
public:
    CRichTextGdiGraphics(HDC dc, const LmRichTextLook& look);
    CRichTextGdiGraphics(const CRichTextGdiGraphics&) = delete;
    CRichTextGdiGraphics& operator=(const CRichTextGdiGraphics&) = delete;

    void DrawText(const wchar_t* text, int length, const LmRectF& rect) override;
    void MeasureText(const wchar_t* text, int length, LmSizeF& size) override;
    void CalcTextRect(const wchar_t* text, int length, LmRectF& rect) override;
    void FillBackground(const LmRectF& rect) override;
    HDC GetDC() override { return m_dc; }
    void Release() override;

private:
    ~CRichTextGdiGraphics();

    HDC m_dc;
    LmRichTextLook m_look;
    HFONT m_oldFont = nullptr;
    COLORREF m_oldText = CLR_INVALID;
};
