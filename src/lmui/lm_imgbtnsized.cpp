#include "lmui/lm_imgbtnsized.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmImgbtnsized::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "skin") return m_skin = value, S_OK;
    if (n == "skinmid") return m_skinMid = value, S_OK;
    if (n == "left") return m_left = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmImgbtnsized::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const int index = (m_state & LMS_PUSHED) ? 2 : (m_state & LMS_HOVER) ? 1 : 0;
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(m_skin)) skin->Draw(dc, m_rect, index, 255);
        if (CLmSkinBase* middle = LmSkinTable::Instance().GetSkin(m_skinMid))
            middle->Draw(dc, RECT{m_rect.left + m_left, m_rect.top, m_rect.right - m_left, m_rect.bottom}, index, 255);
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        result = QuerySkinSize(lParam, m_skin);
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
