#include "lmui/lm_icon_wnd.h"

#include "common/module_path.h"
#include "lmui/lm_values.h"

BOOL CLmIconWnd::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmWindow::Load(element);
    ReloadIcon();
    return loaded;
}

HRESULT CLmIconWnd::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (lm::Equals(name, "src")) return m_iconId = lm::ParseInt(value), S_OK;
    if (lm::Equals(name, "size")) return m_size = lm::ParseInt(value), S_OK;
    if (lm::Equals(name, "oem")) return m_oem = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmIconWnd::ReloadIcon() {
    m_owned.reset();
    m_shared = nullptr;
    m_loadedId = m_iconId;
    const auto* id = MAKEINTRESOURCEW(static_cast<WORD>(m_iconId));
    if (m_oem) {
        m_shared = ::LoadIconW(nullptr, id);
        return;
    }
    m_owned.reset(static_cast<HICON>(::LoadImageW(rz::GetCurrentModule(), id, IMAGE_ICON, m_size, m_size, 0)));
}

bool CLmIconWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (m_iconId != m_loadedId) ReloadIcon();
        if (HICON icon = Icon())
            ::DrawIconEx(reinterpret_cast<HDC>(wParam), m_rect.left, m_rect.top, icon, Width(), Height(), 0, nullptr,
                         DI_NORMAL);
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        if (lParam) *reinterpret_cast<SIZE*>(lParam) = SIZE{m_size, m_size};
        result = 1;
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
