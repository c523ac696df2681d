// GDI+ image attributes whose colour matrix multiplies every pixel's alpha by one factor.
#pragma once

#include "common/gdiplus.h"

class LmAlphaAttributes {
public:
    explicit LmAlphaAttributes(float factor) {
        const Gdiplus::ColorMatrix matrix = {
            {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, factor, 0}, {0, 0, 0, 0, 1}}};
        m_attributes.SetColorMatrix(&matrix);
    }
    // The factor alpha / 255.
    [[nodiscard]] static LmAlphaAttributes FromByte(int alpha) { return LmAlphaAttributes(alpha / 255.0f); }
    [[nodiscard]] Gdiplus::ImageAttributes* get() { return &m_attributes; }

private:
    Gdiplus::ImageAttributes m_attributes;
};
