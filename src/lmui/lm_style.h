// One named style class: the colours, fonts, margins, cursor, skin and text modes that controls name
// with their "class" attribute instead of repeating them.
#pragma once

#include "lmui/lm_object.h"

#include <string>

class LmStyle : public CLmObject {
public:
    const char* GetObjectClass() const override { return "style"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;

    COLORREF crBg = CLR_INVALID;
    COLORREF crBgHover = CLR_INVALID;
    COLORREF crBgPush = CLR_INVALID;
    COLORREF crText = CLR_INVALID;
    COLORREF crHover = CLR_INVALID;
    COLORREF crDisabled = 0xCCCCCC;
    COLORREF crPush = CLR_INVALID;
    UINT textMode = DT_SINGLELINE | DT_BOTTOM;
    WORD font = 0;
    WORD hoverFont = 0;
    WORD pushFont = 0;
    int xMargin = 0;
    int yMargin = 0;
    int spacing = 0;
    int lineSpacing = 20;
    int cursor = 32512;  // IDC_ARROW
    std::string skin;
    int shadow = 0;
    int gdiplus = 0;
    int gdiplusCalcText = 0;
    int yaheiResizeDisable = 0;
    int textRenderingHint = 0;
    COLORREF crShadow = 0x010101;
    int alphaBg = 255;
    int alphaText = 254;
    int bgGdiplus = 0;
    UINT textModeEx = 0;
    std::string name;
};
