// The frame skin ("imgframe"): four corners, four edges and a filled centre cut from the bitmap of
// an embedded strip skin, the corners at natural size and the edges stretched from one-pixel strips.
#pragma once

#include "lmui/lm_image_skin.h"

class CLmSkinImgFrame : public CLmSkinBase {
public:
    enum Part { kTop = 1, kBottom = 4, kLeft = 8, kRight = 32 };

    const char* GetObjectClass() const override { return "imgframe"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Draw(HDC dc, const RECT& rect, int, BYTE) override { DrawBorders(dc, rect); }
    void DrawFrame(HDC dc, const RECT& rect, int, BOOL, BYTE) override { DrawBorders(dc, rect); }
    bool IsSingleImage() override { return m_image.IsSingleImage(); }
    bool LoadImage() override;

private:
    void DrawBorders(HDC dc, const RECT& rect);

    CLmImageSkin m_image;
    COLORREF m_centre = CLR_INVALID;
    int m_left = 0;
    int m_top = 0;
    int m_parts = 47;
};
