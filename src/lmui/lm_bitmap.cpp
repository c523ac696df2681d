#include "lmui/lm_bitmap.h"

#include "common/gdiplus.h"

#include <algorithm>
#include <cstring>
#include <memory>

BOOL CLmBitmap::Create(int width, int height) {
    Destroy();
    if (width < 1 || height < 1) return FALSE;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    rz::WindowDc screen(nullptr);
    m_bitmap.reset(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_bitmap || !bits) {
        m_bitmap.reset();
        return FALSE;
    }
    m_width = width;
    m_height = height;
    m_bits = static_cast<uint32_t*>(bits);
    return TRUE;
}

void CLmBitmap::Destroy() {
    m_bitmap.reset();
    m_width = m_height = 0;
    m_bits = nullptr;
}

void CLmBitmap::Clear() {
    if (m_bits) std::memset(m_bits, 0, size_t(m_width) * m_height * 4);
}

uint32_t CLmBitmap::GetPixel(int x, int y) const {
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    ::GdiFlush();
    return m_bits[size_t(m_height - 1 - y) * m_width + x];
}

void CLmBitmap::SetPixel(int x, int y, uint32_t value) {
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    ::GdiFlush();
    m_bits[size_t(m_height - 1 - y) * m_width + x] = value;
}

Gdiplus::Bitmap* CLmBitmap::NewGdiplusView() const {
    if (!m_bits) return nullptr;
    ::GdiFlush();
    // Bottom-up rows: the first scan line is the last row of the buffer.
    BYTE* top = reinterpret_cast<BYTE*>(m_bits) + size_t(m_height - 1) * m_width * 4;
    return new Gdiplus::Bitmap(m_width, m_height, -m_width * 4, PixelFormat32bppPARGB, top);
}

BOOL CLmBitmap::FromImage(Gdiplus::Image* image) {
    if (!image || !Create(int(image->GetWidth()), int(image->GetHeight()))) return Exists();
    Clear();
    std::unique_ptr<Gdiplus::Bitmap> view(NewGdiplusView());
    Gdiplus::Graphics graphics(view.get());
    graphics.DrawImage(image, 0, 0, m_width, m_height);
    return Exists();
}

BOOL CLmBitmap::FromImageScaled(Gdiplus::Image* image, int subWidth, double scale) {
    if (!image) return FALSE;
    const int width = int(image->GetWidth()), height = int(image->GetHeight());
    int count = 1;
    int targetWidth = int(width * scale), targetHeight = int(height * scale);
    if (subWidth > 0 && width >= subWidth) {
        count = width / subWidth;
        targetWidth = (targetWidth + count - 1) / count * count;
    }
    if (!Create(targetWidth, targetHeight)) return FALSE;
    Clear();
    std::unique_ptr<Gdiplus::Bitmap> view(NewGdiplusView());
    Gdiplus::Graphics graphics(view.get());
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQuality);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    if (scale != 1.0 && count != 1) {
        const int pictureWidth = width / count, targetPicture = targetWidth / count;
        for (int i = 0; i < count; ++i) {
            // Each picture on its own, so that its neighbours do not bleed into its edges.
            Gdiplus::Bitmap picture(pictureWidth, height, PixelFormat32bppARGB);
            {
                Gdiplus::Graphics cut(&picture);
                cut.Clear(Gdiplus::Color(0x00FFFFFF));
                cut.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
                cut.DrawImage(image, Gdiplus::Rect(0, 0, pictureWidth, height), i * pictureWidth, 0, pictureWidth,
                              height, Gdiplus::UnitPixel);
            }
            if (picture.GetLastStatus() != Gdiplus::Ok) break;
            graphics.DrawImage(&picture, Gdiplus::Rect(i * targetPicture, 0, targetPicture, targetHeight), 0, 0,
                               pictureWidth, height, Gdiplus::UnitPixel);
        }
    } else {
        graphics.DrawImage(image, Gdiplus::Rect(0, 0, targetWidth, targetHeight), 0, 0, width, height,
                           Gdiplus::UnitPixel);
    }
    return TRUE;
}

void CLmBitmap::CopyFrom(const CLmBitmap& source, int width, int height) {
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(dc.get(), m_bitmap.get());
    LmAlphaBlendBitmap(dc.get(), 0, 0, width, height, source, 0, 0, width, height, 255);
}

BOOL LmAlphaBlendBitmap(HDC dc, int x, int y, int width, int height, const CLmBitmap& bitmap, int sourceX, int sourceY,
                        int sourceWidth, int sourceHeight, BYTE alpha) {
    sourceWidth = std::max(0, std::min(sourceWidth, bitmap.Width() - sourceX));
    sourceHeight = std::max(0, std::min(sourceHeight, bitmap.Height() - sourceY));
    if (sourceWidth == 0 || sourceHeight == 0 || width <= 0 || height <= 0 || sourceX < 0 || sourceY < 0) return TRUE;
    rz::UniqueDc memory(::CreateCompatibleDC(dc));
    rz::SelectedObject selected(memory.get(), bitmap.Handle());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    return ::AlphaBlend(dc, x, y, width, height, memory.get(), sourceX, sourceY, sourceWidth, sourceHeight, blend);
}

void LmMakeGray(CLmBitmap& bitmap) {
    ::GdiFlush();
    uint32_t* bits = bitmap.Bits();
    if (!bits) return;
    for (size_t i = 0, n = size_t(bitmap.Width()) * bitmap.Height(); i < n; ++i) {
        const uint32_t p = bits[i];
        if (!p) continue;
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const uint32_t gray = (g * 59 + r * 30 + b * 11) / 100;
        bits[i] = (p & 0xFF000000u) | (gray << 16) | (gray << 8) | gray;
    }
}

void LmGdiFillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
    const COLORREF old = ::SetBkColor(dc, colour);
    if (old == CLR_INVALID) return;
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

rz::UniqueRegion LmMovedRegion(HRGN region, int dx, int dy) {
    if (!region) return rz::UniqueRegion();
    rz::UniqueRegion moved(::CreateRectRgn(0, 0, 0, 0));
    ::CombineRgn(moved.get(), region, nullptr, RGN_COPY);
    ::OffsetRgn(moved.get(), dx, dy);
    return moved;
}

void LmGdiRoundRect(HDC dc, const RECT& rect, int cornerWidth, int cornerHeight) {
    ::RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, cornerWidth, cornerHeight);
}

void LmCopyDcToBitmap(HDC source, int sourceX, int sourceY, int width, int height, const CLmBitmap& target) {
    rz::UniqueDc memory(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(memory.get(), target.Handle());
    ::BitBlt(memory.get(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
}

void LmCopyBitmapToDc(const CLmBitmap& source, int sourceX, int sourceY, int width, int height, HDC target, int x,
                      int y) {
    rz::UniqueDc memory(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(memory.get(), source.Handle());
    ::BitBlt(target, x, y, width, height, memory.get(), sourceX, sourceY, SRCCOPY);
}
