#include "lmui/lm_tab.h"

#include "common/text.h"
#include "lmui/lm_values.h"

HRESULT CLmTab::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmDialog::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (lm::Equals(name, "title")) return m_title = rz::Utf8ToWide(value), S_OK;
    if (lm::Equals(name, "hide")) return m_hide = lm::ParseInt(value), S_OK;
    return E_FAIL;
}
