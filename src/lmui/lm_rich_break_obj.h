// A line break of the second rich text control ("break").
#pragma once

#include "lmui/lm_richtext_obj_base.h"

class CLmRichBreakObj : public CLmRichtextObjBase {
public:
    const char* GetObjectClass() const override { return "break"; }
    void Layout(HDC, LmRichLayoutPen& pen, const LmRectF& bounds) override {
        pen.y += GetLineHeight();
        pen.x = bounds.left;
    }
};
