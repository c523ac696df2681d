#include "lmui/lm_image.h"

#include "common/handle.h"
#include "lmui/lm_bitmap.h"

#include <algorithm>
#include <vector>

SIZE CLmImage::Size() const {
    BITMAP info{};
    if (!m_bitmap || !::GetObjectW(m_bitmap, sizeof(info), &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, std::abs(info.bmHeight)};
}

bool CLmImage::DrawPart(HDC dc, const RECT& dest, const RECT& source) const {
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    if (!m_bitmap || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    if (mode == kLmImageAlpha) return dw == sw && dh == sh && BlendPart(dc, dest.left, dest.top, source);
    rz::UniqueDc memory(::CreateCompatibleDC(dc));
    rz::SelectedObject selected(memory.get(), m_bitmap);
    if (mode == kLmImageMask)
        return ::TransparentBlt(dc, dest.left, dest.top, dw, dh, memory.get(), source.left, source.top, sw, sh,
                                maskColor) != FALSE;
    if (dw == sw && dh == sh)
        return ::BitBlt(dc, dest.left, dest.top, dw, dh, memory.get(), source.left, source.top, SRCCOPY) != FALSE;
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    const BOOL done =
        ::StretchBlt(dc, dest.left, dest.top, dw, dh, memory.get(), source.left, source.top, sw, sh, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
    return done != FALSE;
}

// Straight (not premultiplied) source alpha over the destination's colours; the destination keeps
// its own alpha. Only the part of the picture that lies inside the bitmap is read.
bool CLmImage::BlendPart(HDC dc, int x, int y, const RECT& wanted) const {
    BITMAP info{};
    if (!::GetObjectW(m_bitmap, sizeof(info), &info) || info.bmBitsPixel != 32) return false;
    const int bw = info.bmWidth, bh = std::abs(info.bmHeight);
    RECT source{};
    const RECT whole{0, 0, bw, bh};
    if (!::IntersectRect(&source, &wanted, &whole)) return false;
    x += source.left - wanted.left;
    y += source.top - wanted.top;
    const int w = source.right - source.left, h = source.bottom - source.top;
    std::vector<uint32_t> pixels(size_t(bw) * bh);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), bw, -bh, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    rz::UniqueDc memory(::CreateCompatibleDC(dc));
    if (!::GetDIBits(memory.get(), m_bitmap, 0, UINT(bh), pixels.data(), &format, DIB_RGB_COLORS)) return false;
    CLmBitmap area;
    if (!area.Create(w, h)) return false;
    LmCopyDcToBitmap(dc, x, y, w, h, area);
    ::GdiFlush();
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const uint32_t s = pixels[size_t(source.top + row) * bw + source.left + column];
            const uint32_t d = area.GetPixel(column, row);
            const uint32_t a = s >> 24;
            uint32_t out = d & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFF, dc8 = (d >> shift) & 0xFF;
                out |= ((dc8 * (255 - a) + sc * a) / 255) << shift;
            }
            area.SetPixel(column, row, out);
        }
    LmCopyBitmapToDc(area, 0, 0, w, h, dc, x, y);
    return true;
}
