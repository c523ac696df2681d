// The button face skin ("button"): a background, a vertical gradient by state and a one-pixel border,
// drawn without an image.
#pragma once

#include "lmui/lm_skin_base.h"

class CLmSkinButton : public CLmSkinBase {
public:
    const char* GetObjectClass() const override { return "button"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Draw(HDC dc, const RECT& rect, int state, BYTE alpha) override;
    bool IsSingleImage() override { return false; }

private:
    COLORREF m_bg = RGB(0xEE, 0xEE, 0xEE);
    COLORREF m_border = RGB(0x70, 0x70, 0x70);
    COLORREF m_up = RGB(0xEE, 0xEE, 0xEE);
    COLORREF m_upHover = RGB(0xEE, 0xEE, 0xEE);
    COLORREF m_upPush = RGB(0xCE, 0xCE, 0xCE);
    COLORREF m_down = RGB(0xD6, 0xD6, 0xD6);
    COLORREF m_downHover = RGB(0xE0, 0xE0, 0xE0);
    COLORREF m_downPush = RGB(0xC0, 0xC0, 0xC0);
    int m_useBorder = 1;
};

// Fills `rect` with a two-colour gradient, top to bottom or left to right.
void LmGradientFill(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical);
