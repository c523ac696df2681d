#include "lmui/lm_skin_img_horz_extend.h"

#include "lmui/lm_values.h"

#include <string_view>

namespace {
constexpr int kHover = 0x1, kPushed = 0x2, kDisabled = 0x10;
}

HRESULT CLmSkinImgHorzExtend::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(m_image.SetAttribute(name, value, loading))) return S_OK;
    if (lm::Equals(name, "left") && value) return m_left = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmSkinImgHorzExtend::LoadImage() {
    const bool loaded = m_image.LoadImage();
    m_loaded = loaded;
    return loaded;
}

int CLmSkinImgHorzExtend::PictureOf(int state) {
    if (state == -1) return -1;
    if (state & kDisabled) return 3;
    if (state & kPushed) return 2;
    return (state & kHover) ? 1 : 0;
}

void CLmSkinImgHorzExtend::DrawBar(HDC dc, const RECT& rect, int state) {
    const CLmImage& image = m_image.Image();
    const SIZE size = image.Size();
    if (!image.Bitmap() || size.cx < 1) return;
    const int W = size.cx, H = size.cy, l = m_left;
    const int w = image.subWidth ? image.subWidth : W;
    const int p = PictureOf(state);
    const int px = p == -1 ? 0 : w * p;
    const int r = rect.right - rect.left < W ? rect.left + W : rect.right;
    auto piece = [&](int x, int dw, int sx, int sw) {
        image.DrawPart(dc, RECT{x, rect.top, x + dw, rect.top + H}, RECT{px + sx, 0, px + sx + sw, H});
    };
    piece(rect.left, l, 0, l);
    piece(r - w + 1 + l, w - l - 1, l + 1, w - l - 1);
    piece(rect.left + l, r - rect.left - w + 1, l, 1);
}
