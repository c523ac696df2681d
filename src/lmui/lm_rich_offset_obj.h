// A horizontal advance of the second rich text control ("offset"), which goes on down the
// following lines when it passes the end of one.
#pragma once

#include "lmui/lm_richtext_obj_base.h"

class CLmRichOffsetObj : public CLmRichtextObjBase {
public:
    const char* GetObjectClass() const override { return "offset"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Layout(HDC, LmRichLayoutPen& pen, const LmRectF& bounds) override;

    // The pen after `length` pixels in lines from `left` to `right`, each `lineHeight` high; with
    // no room on a line (a width of 0 or less) it only moves right.
    [[nodiscard]] static LmRichLayoutPen Advance(LmRichLayoutPen pen, int length, float left, float right,
                                                 float lineHeight);

private:
    int m_length = 0;
};
