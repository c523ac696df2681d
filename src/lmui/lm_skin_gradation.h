// The two-colour gradient skin ("gradation"): the rectangle in the end colour, with a gradient over
// all of it or over a band at its top or left edge.
#pragma once

#include "lmui/lm_skin_base.h"

class CLmSkinGradation : public CLmSkinBase {
public:
    const char* GetObjectClass() const override { return "gradation"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Draw(HDC dc, const RECT& rect, int, BYTE) override { DrawGradient(dc, rect); }
    void DrawFrame(HDC dc, const RECT& rect, int, BOOL, BYTE) override { DrawGradient(dc, rect); }

private:
    void DrawGradient(HDC dc, const RECT& rect);

    COLORREF m_from = CLR_INVALID;
    COLORREF m_to = CLR_INVALID;
    int m_size = 0;
    int m_vertical = 0;
};
