// Rich text drawn with GDI+: anti-aliased text in the font of the device context, with the look's
// text mode turned into a string format and its alphas on the brushes.
#pragma once

#include "common/gdiplus.h"
#include "lmui/lm_rich_text_graphics.h"

#include <memory>

class CRichTextGdiPlusGraphics final : public IRichTextGraphics {
public:
    CRichTextGdiPlusGraphics(HDC dc, const LmRichTextLook& look);
    CRichTextGdiPlusGraphics(const CRichTextGdiPlusGraphics&) = delete;
    CRichTextGdiPlusGraphics& operator=(const CRichTextGdiPlusGraphics&) = delete;

    void DrawText(const wchar_t* text, int length, const LmRectF& rect) override;
    void MeasureText(const wchar_t* text, int length, LmSizeF& size) override;
    void CalcTextRect(const wchar_t* text, int length, LmRectF& rect) override;
    void FillBackground(const LmRectF& rect) override;
    HDC GetDC() override { return m_dc; }
    void Release() override;

private:
    ~CRichTextGdiPlusGraphics();

    HDC m_dc;
    LmRichTextLook m_look;
    HFONT m_oldFont = nullptr;
    Gdiplus::Graphics m_graphics;
    std::unique_ptr<Gdiplus::Font> m_font;
    Gdiplus::StringFormat m_format;
};
