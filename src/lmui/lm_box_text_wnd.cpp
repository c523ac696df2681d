#include "lmui/lm_box_text_wnd.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_style.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>

CLmBoxTextWnd::CLmBoxTextWnd(const char* skin, const char* checkSkin, int boxSize, int spacing)
    : m_skin(skin), m_checkSkin(checkSkin), m_boxSize(boxSize), m_spacing(spacing) {}

HRESULT CLmBoxTextWnd::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "skin") return m_skin = value, S_OK;
    if (n == "skin_check") return m_checkSkin = value, S_OK;
    if (n == "text_spacing") return m_spacing = lm::ParseInt(value), S_OK;
    if (n == "check") return m_check = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmBoxTextWnd::QuerySize(SIZE& size) {
    CLmWindow::QuerySize(size);
    size.cx += TextIndent();
    size.cy = std::max<LONG>(size.cy, BoxHeight());
}

void CLmBoxTextWnd::PaintBoxAndText(HDC dc) {
    const std::string& name = IsChecked() ? m_checkSkin : m_skin;
    if (CLmSkinBase* skin = name.empty() ? nullptr : LmSkinTable::Instance().GetSkin(name))
        skin->DrawFrame(dc, BoxRect(), LmStateIndex(*this), FrameDpiAware(), EffectiveOpacity());
    const LONG left = m_rect.left;
    m_rect.left += TextIndent();
    m_textMode = (Style().textMode & ~UINT(DT_BOTTOM)) | DT_VCENTER;
    DrawTextIn(dc, m_rect);
    m_rect.left = left;
}

bool CLmBoxTextWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            PaintBoxAndText(reinterpret_cast<HDC>(wParam));
            return true;
        case lm::kMsgQuerySize:
            if (lParam) QuerySize(*reinterpret_cast<SIZE*>(lParam));
            result = 0;
            return true;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}
