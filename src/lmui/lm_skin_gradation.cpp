#include "lmui/lm_skin_gradation.h"

#include "lmui/lm_bitmap.h"
#include "lmui/lm_skin_button.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>

HRESULT CLmSkinGradation::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmSkinBase::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "from") return m_from = lm::ParseColor(value), S_OK;
    if (n == "to") return m_to = lm::ParseColor(value), S_OK;
    if (n == "size") return m_size = lm::ParseInt(value), S_OK;
    if (n == "direction") {
        if (std::string_view(value) == "horz") return m_vertical = 0, S_OK;
        if (std::string_view(value) == "vert") return m_vertical = 1, S_OK;
    }
    return E_FAIL;
}

void CLmSkinGradation::DrawGradient(HDC dc, const RECT& rect) {
    if (m_to == CLR_INVALID) return;
    LmGdiFillSolidRect(dc, rect, m_to);
    if (m_from == CLR_INVALID) return;
    RECT band = rect;
    if (m_size > 0) {
        if (m_vertical)
            band.bottom = std::min(rect.bottom, LONG(rect.top + m_size));
        else
            band.right = std::min(rect.right, LONG(rect.left + m_size));
    }
    // The caller's clip region is narrowed for the gradient only, so that the controls painted
    // after this one still appear.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    LmGradientFill(dc, band, m_from, m_to, m_vertical != 0);
    ::RestoreDC(dc, saved);
}
