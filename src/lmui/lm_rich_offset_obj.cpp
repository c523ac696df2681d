/*
 * Parses the length attribute and moves the layout pen by it, wrapping onto later lines.
 */
#include "lmui/lm_rich_offset_obj.h"

#include "lmui/lm_values.h"

#include <algorithm>
#include <cmath>
#include <string_view>

HRESULT CLmRichOffsetObj::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmRichtextObjBase::SetAttribute(name, value, loading))) return S_OK;
    if (name && value && std::string_view(name) == "length") return m_length = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmRichOffsetObj::Layout(HDC, LmRichLayoutPen& pen, const LmRectF& bounds) {
    pen = Advance(pen, m_length, bounds.left, bounds.right, GetLineHeight());
}

LmRichLayoutPen CLmRichOffsetObj::Advance(LmRichLayoutPen pen, int length, float left, float right, float lineHeight) {
    const double w = double(right) - left;
    if (!(w > 0)) return LmRichLayoutPen{float(pen.x + double(length)), pen.y};
    const double d = std::max(double(pen.x) - left, 0.0);
    const double n = std::trunc((length + d) / w);
    return LmRichLayoutPen{float(length + d + left - n * w), float(pen.y + lineHeight * n)};
}
