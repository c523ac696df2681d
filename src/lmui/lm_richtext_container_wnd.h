// What an object of the second rich text control asks of the control that holds it.
#pragma once

#include "lmui/lm_rich_text_graphics.h"

class ILmRichtextContainerWnd {
public:
    [[nodiscard]] virtual HWND GetHwnd() = 0;
    virtual void InvalidateAll() = 0;
    // Left and top rounded down, right and bottom up.
    virtual void InvalidateRectF(const LmRectF& rect) = 0;
    // The line spacing of the style the current layout or paint uses, else of the default style,
    // scaled for the display when the control scales.
    [[nodiscard]] virtual float GetLineHeight() = 0;
    virtual void RequestLayout() = 0;
    virtual void SetToolTip(const wchar_t* text) = 0;

protected:
    ~ILmRichtextContainerWnd() = default;
};
