#include "lmui/lm_skin_img_frame.h"

#include "lmui/lm_bitmap.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmSkinImgFrame::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(m_image.SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "crbg") return m_centre = lm::ParseColor(value), S_OK;
    if (n == "left") return m_left = lm::ParseInt(value), S_OK;
    if (n == "top") return m_top = lm::ParseInt(value), S_OK;
    if (n == "part") {
        static const struct {
            const char* name;
            int parts;
        } kParts[] = {{"all", 47},  {"top", 43},   {"middle", 42}, {"bottom", 46},
                      {"left", 15}, {"center", 7}, {"right", 39}};
        for (const auto& p : kParts)
            if (std::string_view(value) == p.name) return m_parts = p.parts, S_OK;
        return E_FAIL;
    }
    return E_FAIL;
}

bool CLmSkinImgFrame::LoadImage() {
    const bool loaded = m_image.LoadImage();
    m_loaded = loaded;
    return loaded;
}

void CLmSkinImgFrame::DrawBorders(HDC dc, const RECT& rect) {
    const CLmImage& image = m_image.Image();
    const SIZE size = image.Size();
    const int W = size.cx, H = size.cy, l = m_left, t = m_top;
    const int right = W - l - 1, bottom = H - t - 1;
    auto has = [this](int bits) { return (m_parts & bits) == bits; };
    RECT inner = rect;
    if (has(kLeft)) inner.left += l;
    if (has(kTop)) inner.top += t;
    if (has(kRight)) inner.right -= right;
    if (has(kBottom)) inner.bottom -= bottom;
    // The per-pixel alpha mode draws no part of a frame.
    if (image.Bitmap() && image.mode != kLmImageAlpha) {
        auto piece = [&](int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
            image.DrawPart(dc, RECT{x, y, x + w, y + h}, RECT{sx, sy, sx + sw, sy + sh});
        };
        if (has(kLeft | kTop)) piece(rect.left, rect.top, l, t, 0, 0, l, t);
        if (has(kRight | kTop)) piece(rect.right - right, rect.top, right, t, l + 1, 0, right, t);
        if (has(kLeft | kBottom)) piece(rect.left, rect.bottom - bottom, l, bottom, 0, t + 1, l, bottom);
        if (has(kRight | kBottom))
            piece(rect.right - right, rect.bottom - bottom, right, bottom, l + 1, t + 1, right, bottom);
        const int iw = inner.right - inner.left, ih = inner.bottom - inner.top;
        if (has(kTop)) piece(inner.left, rect.top, iw, t, l, 0, 1, t);
        if (has(kLeft)) piece(rect.left, inner.top, l, ih, 0, t, l, 1);
        if (has(kBottom)) piece(inner.left, rect.bottom - H + t + 1, iw, bottom, l, t + 1, 1, bottom);
        if (has(kRight)) piece(inner.right, inner.top, right, ih, l + 1, t, right, 1);
    }
    if (m_centre != CLR_INVALID) LmGdiFillSolidRect(dc, inner, m_centre);
}
