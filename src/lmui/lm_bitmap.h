// The library's 32-bit DIB section: premultiplied ARGB as AlphaBlend with AC_SRC_ALPHA expects, used
// for every alpha-blended drawing; and the small GDI and GDI+ helpers around it.
#pragma once

#include "common/handle.h"

#include <cstdint>

namespace Gdiplus {
class Image;
class Bitmap;
}  // namespace Gdiplus

class CLmBitmap {
public:
    CLmBitmap() = default;
    CLmBitmap(const CLmBitmap&) = delete;
    CLmBitmap& operator=(const CLmBitmap&) = delete;
    CLmBitmap(CLmBitmap&& other) noexcept
        : m_bitmap(std::move(other.m_bitmap)), m_width(other.m_width), m_height(other.m_height), m_bits(other.m_bits) {
        other.m_width = other.m_height = 0;
        other.m_bits = nullptr;
    }
    virtual ~CLmBitmap() = default;

    // False, leaving no bitmap, when a side is below 1.
    BOOL Create(int width, int height);
    void Destroy();
    void Clear();
    [[nodiscard]] uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t value);

    BOOL FromImage(Gdiplus::Image* image);
    // Scales the image by `scale`; a strip of pictures `subWidth` wide is scaled picture by picture.
    BOOL FromImageScaled(Gdiplus::Image* image, int subWidth, double scale);
    void CopyFrom(const CLmBitmap& source, int width, int height);

    [[nodiscard]] HBITMAP Handle() const { return m_bitmap.get(); }
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] uint32_t* Bits() const { return m_bits; }
    [[nodiscard]] bool Exists() const { return m_bitmap.valid(); }
    // A GDI+ bitmap over the same pixels, for drawing into them with alpha kept.
    [[nodiscard]] Gdiplus::Bitmap* NewGdiplusView() const;

private:
    rz::UniqueBitmap m_bitmap;
    int m_width = 0;
    int m_height = 0;
    uint32_t* m_bits = nullptr;
};

// Blends a part of the bitmap at (x, y); the source is cut to what the bitmap has. Drawing nothing
// because the cut source is empty counts as success.
BOOL LmAlphaBlendBitmap(HDC dc, int x, int y, int width, int height, const CLmBitmap& bitmap, int sourceX, int sourceY,
                        int sourceWidth, int sourceHeight, BYTE alpha);

// Turns every pixel that is not 0 gray, (green * 59 + red * 30 + blue * 11) / 100, alpha kept.
void LmMakeGray(CLmBitmap& bitmap);
void LmGdiFillSolidRect(HDC dc, const RECT& rect, COLORREF colour);
void LmGdiRoundRect(HDC dc, const RECT& rect, int cornerWidth, int cornerHeight);
// A copy of `region` moved by (dx, dy); null for a null region.
[[nodiscard]] rz::UniqueRegion LmMovedRegion(HRGN region, int dx, int dy);

// Copies the rectangle of `source` at (sourceX, sourceY) into `target` at (0, 0).
void LmCopyDcToBitmap(HDC source, int sourceX, int sourceY, int width, int height, const CLmBitmap& target);
// Draws the rectangle of `source` at (sourceX, sourceY) into `target` at (x, y).
void LmCopyBitmapToDc(const CLmBitmap& source, int sourceX, int sourceY, int width, int height, HDC target, int x,
                      int y);
