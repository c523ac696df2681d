#include "lmui/lm_jpg_skin.h"

#include "lmui/lm_alpha_attributes.h"
#include "lmui/lm_jpg_pool.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>

namespace {
void DrawImage(HDC dc, Gdiplus::Image* image, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
               Gdiplus::ImageAttributes* attributes) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, Gdiplus::Rect(x, y, w, h), sx, sy, sw, sh, Gdiplus::UnitPixel, attributes);
}

struct WithMatrix {
    explicit WithMatrix(const Gdiplus::ColorMatrix& matrix) { attributes.SetColorMatrix(&matrix); }
    Gdiplus::ImageAttributes attributes;
};
}  // namespace

BOOL CLmJpgSkin::Load(const TiXmlElement* element) {
    CLmSkinBase::Load(element);
    return TRUE;
}

HRESULT CLmJpgSkin::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmSkinBase::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    static const struct {
        const char* name;
        int CLmJpgSkin::*field;
    } kFields[] = {
        {"src", &CLmJpgSkin::m_src},
        {"subwidth", &CLmJpgSkin::m_subWidth},
        {"left", &CLmJpgSkin::m_left},
        {"top", &CLmJpgSkin::m_top},
        {"margin_left", &CLmJpgSkin::m_marginLeft},
        {"margin_right", &CLmJpgSkin::m_marginRight},
    };
    for (const auto& f : kFields)
        if (std::string_view(name) == f.name) return this->*f.field = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmJpgSkin::LoadImage() {
    if (!m_image) m_image = LmJpgPool::Instance().GetImage(m_src);
    m_loaded = m_image != nullptr;
    return m_loaded;
}

SIZE CLmJpgSkin::GetSkinSize() {
    if (!m_image) return SIZE{0, 0};
    return SIZE{m_subWidth ? m_subWidth : LONG(m_image->GetWidth()), LONG(m_image->GetHeight())};
}

void CLmJpgSkin::Draw(HDC dc, const RECT& rect, int index, BYTE alpha) {
    if (!m_image) return;
    LmAlphaAttributes faded = LmAlphaAttributes::FromByte(alpha);
    Gdiplus::ImageAttributes* attributes = faded.get();
    const int W = int(m_image->GetWidth()), H = int(m_image->GetHeight());
    const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
    if (m_subWidth)
        return DrawImage(dc, m_image, rect.left, rect.top, m_subWidth, H, m_subWidth * index, 0, m_subWidth, H,
                         attributes);
    const int ml = m_marginLeft, mr = m_marginRight;
    DrawImage(dc, m_image, rect.left, rect.top, ml, rh, m_left, m_top, ml, rh, attributes);
    DrawImage(dc, m_image, rect.left + ml, rect.top, rw - ml - mr, rh, m_left + ml, m_top, std::min(W, rw) - mr - ml,
              rh, attributes);
    if (mr) DrawImage(dc, m_image, rect.right - mr, rect.top, mr, rh, W - mr, m_top, mr, rh, attributes);
}

void CLmJpgSkin::DrawPart(HDC dc, const RECT& dest, const RECT& source) {
    if (!m_image) return;
    DrawImage(dc, m_image, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.left, source.top,
              source.right - source.left, source.bottom - source.top, nullptr);
}

void CLmJpgSkin::DrawToGraphics(Gdiplus::Graphics* graphics, const RECT& dest, const RECT& source,
                                Gdiplus::ImageAttributes* attributes) {
    if (!m_image || !graphics) return;
    graphics->DrawImage(m_image, Gdiplus::Rect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top),
                        source.left, source.top, source.right - source.left, source.bottom - source.top,
                        Gdiplus::UnitPixel, attributes);
}

void CLmJpgSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source) {
    if (!m_image) return;
    const Gdiplus::ColorMatrix gray = {{{0.3f, 0.3f, 0.3f, 0, 0},
                                        {0.59f, 0.59f, 0.59f, 0, 0},
                                        {0.11f, 0.11f, 0.11f, 0, 0},
                                        {0, 0, 0, 1, 0},
                                        {0, 0, 0, 0, 1}}};
    WithMatrix grayed(gray);
    Gdiplus::ImageAttributes* attributes = &grayed.attributes;
    DrawImage(dc, m_image, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.left, source.top,
              source.right - source.left, source.bottom - source.top, attributes);
}
