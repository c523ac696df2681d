#include "lmui/lm_skin_button.h"

#include "common/handle.h"
#include "lmui/lm_bitmap.h"
#include "lmui/lm_values.h"

#include <string_view>

namespace {
constexpr int kHover = 0x1, kPushed = 0x2, kDisabled = 0x10;
constexpr int kBorderInset = 2;
}  // namespace

void LmGradientFill(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool vertical) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    auto vertex = [](LONG x, LONG y, COLORREF c) {
        return TRIVERTEX{x, y, COLOR16(GetRValue(c) << 8), COLOR16(GetGValue(c) << 8), COLOR16(GetBValue(c) << 8), 0};
    };
    TRIVERTEX vertices[2] = {vertex(rect.left, rect.top, from), vertex(rect.right, rect.bottom, to)};
    GRADIENT_RECT mesh{0, 1};
    ::GradientFill(dc, vertices, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

HRESULT CLmSkinButton::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmSkinBase::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    static const struct {
        const char* name;
        COLORREF CLmSkinButton::*field;
    } kColours[] = {
        {"bg", &CLmSkinButton::m_bg},
        {"border", &CLmSkinButton::m_border},
        {"bgup", &CLmSkinButton::m_up},
        {"bguphover", &CLmSkinButton::m_upHover},
        {"bguppush", &CLmSkinButton::m_upPush},
        {"bgdown", &CLmSkinButton::m_down},
        {"bgdownhover", &CLmSkinButton::m_downHover},
        {"bgdownpush", &CLmSkinButton::m_downPush},
    };
    for (const auto& c : kColours)
        if (std::string_view(name) == c.name) return this->*c.field = lm::ParseColor(value), S_OK;
    if (std::string_view(name) == "useborder") return m_useBorder = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmSkinButton::Draw(HDC dc, const RECT& rect, int state, BYTE) {
    LmGdiFillSolidRect(dc, rect, m_bg);
    RECT face = rect;
    if (m_useBorder) ::InflateRect(&face, -kBorderInset, -kBorderInset);
    if (!(state & kDisabled)) {
        if (state & kPushed)
            LmGradientFill(dc, face, m_upPush, m_downPush, true);
        else if (state & kHover)
            LmGradientFill(dc, face, m_upHover, m_downHover, true);
        else
            LmGradientFill(dc, face, m_up, m_down, true);
    }
    if (!m_useBorder) return;
    rz::UniquePen pen(::CreatePen(PS_SOLID, 1, m_border));
    rz::SelectedObject selectedPen(dc, pen.get());
    rz::SelectedObject selectedBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}
