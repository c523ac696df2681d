#include "lmui/lm_shadow_text.h"

#include "common/gdiplus.h"
#include "lmui/lm_bitmap.h"
#include "lmui/lm_style.h"
#include "lmui/lm_values.h"

#include <memory>
#include <string_view>

namespace {
constexpr Gdiplus::ARGB kGlow = 0x7DFFFFFF;
constexpr int kBlurDivisor = 6;
}  // namespace

HRESULT CLMShadowText::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "hovershadow") return m_hoverShadow = lm::ParseInt(value), S_OK;
    if (n == "normalshadow") return m_normalShadow = lm::ParseInt(value), S_OK;
    if (n == "crshaow") return m_crShadow = lm::ParseColor(value), S_OK;
    if (n == "crshadowalpha") return m_shadowAlpha = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLMShadowText::QuerySize(SIZE& size) {
    CLmWindow::QuerySize(size);
    if (m_posCount != 4) size.cx += 4, size.cy += 4;
}

void CLMShadowText::PaintGlow(HDC dc) {
    const LmStyle& style = Style();
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    UINT mode = m_textMode ? m_textMode : style.textMode;
    if (m_posCount != 4) mode |= DT_CENTER | DT_VCENTER;
    CLmBitmap bitmap;
    if (!bitmap.Create(Width(), Height())) return;
    bitmap.Clear();
    {
        std::unique_ptr<Gdiplus::Bitmap> view(bitmap.NewGdiplusView());
        Gdiplus::Graphics graphics(view.get());
        Gdiplus::StringFormat format;
        if (mode & DT_CENTER) format.SetAlignment(Gdiplus::StringAlignmentCenter);
        if (mode & DT_VCENTER) format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        if (mode & DT_END_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
        if (mode & DT_WORD_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
        if (mode & DT_PATH_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisPath);
        graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(style.textRenderingHint));
        HFONT hfont = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
        Gdiplus::Font font(dc, hfont);
        Gdiplus::FontFamily family;
        font.GetFamily(&family);
        const Gdiplus::RectF box(0, 0, Gdiplus::REAL(Width()), Gdiplus::REAL(Height()));
        Gdiplus::Bitmap glow(Width(), Height(), PixelFormat32bppARGB);
        {
            Gdiplus::Graphics outline(&glow);
            outline.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            Gdiplus::GraphicsPath path;
            path.AddString(m_text.c_str(), INT(m_text.size()), &family, Gdiplus::FontStyleBold, font.GetSize(), box,
                           &format);
            Gdiplus::SolidBrush white{Gdiplus::Color(kGlow)};
            outline.FillPath(&white, &path);
        }
        const int smallW = std::max(1, Width() / kBlurDivisor), smallH = std::max(1, Height() / kBlurDivisor);
        Gdiplus::Bitmap small(smallW, smallH, PixelFormat32bppARGB);
        {
            Gdiplus::Graphics shrink(&small);
            shrink.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            shrink.DrawImage(&glow, Gdiplus::Rect(0, 0, smallW, smallH), 0, 0, Width(), Height(), Gdiplus::UnitPixel);
        }
        {
            Gdiplus::Graphics grow(&glow);
            grow.Clear(Gdiplus::Color(0, 0, 0, 0));
            grow.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            grow.DrawImage(&small, Gdiplus::Rect(0, 0, Width(), Height()), 0, 0, smallW, smallH, Gdiplus::UnitPixel);
        }
        graphics.DrawImage(&glow, 0, 0, Width(), Height());
        const COLORREF text = ::GetTextColor(dc);
        Gdiplus::SolidBrush brush(Gdiplus::Color(254, GetRValue(text), GetGValue(text), GetBValue(text)));
        graphics.DrawString(m_text.c_str(), INT(m_text.size()), &font, box, &format, &brush);
    }
    LmAlphaBlendBitmap(dc, m_rect.left, m_rect.top, Width(), Height(), bitmap, 0, 0, Width(), Height(), 255);
}

bool CLMShadowText::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT && !m_text.empty() && m_hoverShadow && (m_state & LMS_HOVER)) {
        PaintGlow(reinterpret_cast<HDC>(wParam));
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
