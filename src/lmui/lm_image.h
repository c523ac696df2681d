// The bitmap part of the bitmap skins: a pooled GDI bitmap (not owned), cut into pictures of a
// sub-image width, copied plainly, with a mask colour left out, or blended by its own alpha.
#pragma once

#include "common/win.h"

enum LmImageMode { kLmImageCopy = 0, kLmImageMask = 1, kLmImageAlpha = 2 };

class CLmImage {
public:
    void Set(HBITMAP bitmap) { m_bitmap = bitmap; }
    [[nodiscard]] HBITMAP Bitmap() const { return m_bitmap; }
    // The bitmap's size; 0, 0 without one.
    [[nodiscard]] SIZE Size() const;
    // Copies the source rectangle into the destination, stretched when the sizes differ, in the
    // copy or mask mode; the alpha mode draws only at natural size. False when nothing was drawn.
    bool DrawPart(HDC dc, const RECT& dest, const RECT& source) const;

    int subWidth = 0;
    int mode = kLmImageCopy;
    COLORREF maskColor = RGB(255, 0, 255);

private:
    bool BlendPart(HDC dc, int x, int y, const RECT& source) const;
    HBITMAP m_bitmap = nullptr;
};
