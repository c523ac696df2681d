#include "lmui/lm_image_ex.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmImageEx::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "alpha") return m_alpha = lm::ParseInt(value), S_OK;
    if (n == "sub") return m_sub = lm::ParseInt(value), S_OK;
    if (n == "skin") return m_skin = value, S_OK;
    return E_FAIL;
}

bool CLmImageEx::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(m_skin)) {
            const BYTE alpha = BYTE(int(EffectiveOpacity() / 255.0 * m_alpha));
            skin->DrawPartAlpha(reinterpret_cast<HDC>(wParam), m_rect, LmStripSource(m_sub, skin->GetSkinSize()),
                                alpha);
        }
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        result = QuerySkinSize(lParam, m_skin, true);
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
