#include "lmui/lm_img_gray.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmImgGray::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (std::string_view(name) == "skin") return m_skin = value, S_OK;
    if (std::string_view(name) == "gray") return m_gray = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmImgGray::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(m_skin)) {
            const SIZE size = skin->GetSkinSize();
            const RECT source{0, 0, size.cx, size.cy};
            HDC dc = reinterpret_cast<HDC>(wParam);
            if (m_gray)
                skin->DrawGray(dc, m_rect, source);
            else
                skin->DrawPart(dc, m_rect, source);
        }
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        result = QuerySkinSize(lParam, m_skin);
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
