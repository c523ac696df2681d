#include "lmui/lm_image_bg.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmImageBg::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "skin") return m_skin = value, S_OK;
    if (n == "fill") return m_fill = lm::ParseInt(value), S_OK;
    if (n == "cx") return m_cx = lm::ParseInt(value), S_OK;
    if (n == "cy") return m_cy = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmImageBg::QuerySize(SIZE& size) {
    CLmWindow::QuerySize(size);
    size = SIZE{m_cx, m_cy};
}

bool CLmImageBg::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(m_skin); skin && m_fill)
            skin->DrawTiled(reinterpret_cast<HDC>(wParam), m_rect, 255);
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
