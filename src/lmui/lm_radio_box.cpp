#include "lmui/lm_radio_box.h"

#include "lmui/lm_font_pool.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

namespace {
constexpr int kRadioSize = 12;
constexpr int kRadioSpacing = 2;
}  // namespace

CLmRadioBox::CLmRadioBox() : CLmBoxTextWnd("cmn_radio", "cmn_radio_check", kRadioSize, kRadioSpacing) {}

CLmRadioBox::~CLmRadioBox() {
    if (m_joined) CLmWindowMap::Instance().LeaveGroup(m_joinedGroup, m_handle);
}

BOOL CLmRadioBox::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmBoxTextWnd::Load(element);
    // Radios without a group name form one group of their own.
    if (m_joined) CLmWindowMap::Instance().LeaveGroup(m_joinedGroup, m_handle);
    CLmWindowMap::Instance().JoinGroup(m_group, m_handle);
    m_joinedGroup = m_group;
    m_joined = true;
    return loaded;
}

HRESULT CLmRadioBox::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmBoxTextWnd::SetAttribute(name, value, loading))) return S_OK;
    if (lm::Equals(name, "group") && value) return m_group = value, S_OK;
    if (lm::Equals(name, "radiobox_size") && value) return m_boxSize = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

RECT CLmRadioBox::BoxRect() {
    const int s = ScaleForDpi(m_boxSize);
    int top = m_rect.top + (Height() - s) / 2;
    if (CorrectsFace() && LmFontPool::Instance().IsYaHeiFace()) ++top;
    return RECT{m_rect.left, top, m_rect.left + s, top + s};
}

bool CLmRadioBox::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_LBUTTONUP) return CLmBoxTextWnd::ProcessMessage(message, wParam, lParam, result);
    CLmWindowMap::Instance().Select(m_handle, m_joinedGroup);
    return true;
}
