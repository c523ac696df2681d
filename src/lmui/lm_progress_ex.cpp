#include "lmui/lm_progress_ex.h"

#include "common/text.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmProgressEx::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmProgress::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (std::string_view(name) == "extendtext") return m_extendText = rz::Utf8ToWide(value), S_OK;
    if (std::string_view(name) == "posimg_left") return m_posImageLeft = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

std::wstring CLmProgressEx::PercentText(int percent) const { return CLmProgress::PercentText(percent) + m_extendText; }

bool CLmProgressEx::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        Paint(reinterpret_cast<HDC>(wParam), m_posImageLeft);
        return true;
    }
    return CLmProgress::ProcessMessage(message, wParam, lParam, result);
}
