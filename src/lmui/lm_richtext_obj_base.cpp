#include "lmui/lm_richtext_obj_base.h"

#include "lmui/lm_values.h"
#include "lmui/lm_window.h"

#include <string_view>

HRESULT CLmRichtextObjBase::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmRichAtomObj::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "notifymsg") return m_notify = lm::ParseInt(value), S_OK;
    if (n == "id") return m_id = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmRichtextObjBase::ModifyState(uint32_t remove, uint32_t add) {
    const uint32_t old = m_state;
    const uint32_t now = (old | add) & ~remove;
    if (m_container) {
        if ((old & LMS_HOVER) && !(now & LMS_HOVER)) m_container->SetToolTip(L"");
        if (!(old & LMS_HOVER) && (now & LMS_HOVER)) m_container->SetToolTip(m_toolTip.c_str());
    }
    m_state = now;
    if (HasStateLook() && m_container && now != old) m_container->InvalidateAll();
}
