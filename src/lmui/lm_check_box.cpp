#include "lmui/lm_check_box.h"

#include "lmui/lm_values.h"

namespace {
constexpr int kCheckSize = 13;
constexpr int kCheckSpacing = 4;
}  // namespace

CLmCheckBox::CLmCheckBox() : CLmBoxTextWnd("cmn_checkbox", "cmn_checkbox_check", kCheckSize, kCheckSpacing) {}

HRESULT CLmCheckBox::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmBoxTextWnd::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (lm::Equals(name, "checkbox_size")) return m_boxSize = lm::ParseInt(value), S_OK;
    if (lm::Equals(name, "checkbox_sizeH")) return m_boxHeight = lm::ParseInt(value), S_OK;
    if (lm::Equals(name, "unique_id")) return m_uniqueId = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

int CLmCheckBox::BoxHeight() {
    if (m_boxHeight < 1) m_boxHeight = m_boxSize;
    return ScaleForDpi(m_boxHeight);
}

RECT CLmCheckBox::BoxRect() {
    const int h = BoxHeight();
    RECT box{m_rect.left, m_rect.top, m_rect.left + ScaleForDpi(m_boxSize), m_rect.bottom};
    if (Height() > h) {
        box.top = m_rect.top + (Height() - h) / 2;
        box.bottom = box.top + h;
    }
    return box;
}

bool CLmCheckBox::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_LBUTTONUP) return CLmBoxTextWnd::ProcessMessage(message, wParam, lParam, result);
    const POINT point = lm::PointOf(lParam);
    if (::PtInRect(&m_rect, point)) {
        if (IsChecked())
            ModifyState(0, LMS_CHECKED);
        else
            ModifyState(LMS_CHECKED, 0);
    }
    return true;
}
