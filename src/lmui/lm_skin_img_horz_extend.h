// The three-slice bar skin ("imghorzex"): caps at natural size and a middle stretched from one
// column, cut from the picture of an embedded strip skin that follows the control's state.
#pragma once

#include "lmui/lm_image_skin.h"

class CLmSkinImgHorzExtend : public CLmSkinBase {
public:
    const char* GetObjectClass() const override { return "imghorzex"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Draw(HDC dc, const RECT& rect, int state, BYTE) override { DrawBar(dc, rect, state); }
    void DrawFrame(HDC dc, const RECT& rect, int state, BOOL, BYTE) override { DrawBar(dc, rect, state); }
    SIZE GetSkinSize() override { return SIZE{0, m_image.Image().Size().cy}; }
    bool LoadImage() override;

    // The picture for the state bits: 3 disabled, 2 pushed, 1 hovered, else 0; -1 stays -1.
    [[nodiscard]] static int PictureOf(int state);

private:
    void DrawBar(HDC dc, const RECT& rect, int state);

    CLmImageSkin m_image;
    int m_left = 0;
};
