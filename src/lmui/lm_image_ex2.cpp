#include "lmui/lm_image_ex2.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>

HRESULT CLmImageEx2::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "skin") return m_skin = value, S_OK;
    if (n == "alpha") return m_alpha = lm::ParseInt(value), S_OK;
    if (n == "sub") return m_sub = lm::ParseInt(value), S_OK;
    if (n == "stretch") return m_stretch = lm::ParseInt(value), S_OK;
    if (n == "topdraw") return m_topDraw = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmImageEx2::PaintCell(HDC dc) {
    CLmSkinBase* skin = m_skin.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_skin);
    if (!skin) return;
    const SIZE size = skin->GetSkinSize();
    RECT source{m_sub * size.cx, std::min<LONG>(m_topDraw, size.cy), m_sub * size.cx + size.cx, size.cy};
    RECT dest = m_rect;
    if (!m_stretch) {
        const int w = std::min<int>(Width(), size.cx);
        const int h = std::min<int>(Height(), source.bottom - source.top);
        dest = RECT{m_rect.left, m_rect.top, m_rect.left + w, m_rect.top + h};
        source.right = source.left + w;
        source.bottom = source.top + h;
    }
    skin->DrawPartAlpha(dc, dest, source, BYTE(std::clamp(m_alpha, 0, 255)));
}

bool CLmImageEx2::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        PaintCell(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        CLmWindow::ProcessMessage(message, wParam, lParam, result);
        CLmSkinBase* skin = m_skin.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_skin);
        result = 0;
        if (!skin || m_posCount == 4 || !lParam) return true;
        auto* size = reinterpret_cast<SIZE*>(lParam);
        const SIZE skinSize = skin->GetSkinSize();
        if (skinSize.cx) size->cx = skinSize.cx;
        if (skinSize.cy) size->cy = skinSize.cy;
        result = 1;
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
