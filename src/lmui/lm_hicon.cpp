#include "lmui/lm_hicon.h"

#include "lmui/lm_values.h"

#include <cstdlib>
#include <string_view>

CLmHIcon::~CLmHIcon() {
    if (m_autoDelete == 1 && m_icon) ::DestroyIcon(m_icon);
}

// Handing over the icon already held changes nothing: destroying it would leave the control
// drawing a destroyed icon.
void CLmHIcon::SetIcon(HICON icon) {
    if (icon == m_icon) return;
    if (m_autoDelete == 1 && m_icon) ::DestroyIcon(m_icon);
    m_icon = icon;
}

HRESULT CLmHIcon::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (std::string_view(name) == "autodel") return m_autoDelete = lm::ParseInt(value), S_OK;
    if (std::string_view(name) == "handle") {
        SetIcon(reinterpret_cast<HICON>(static_cast<uintptr_t>(std::strtoull(value, nullptr, 10))));
        return S_OK;
    }
    return E_FAIL;
}

bool CLmHIcon::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (m_icon)
            ::DrawIconEx(reinterpret_cast<HDC>(wParam), m_rect.left, m_rect.top, m_icon, Width(), Height(), 0, nullptr,
                         DI_NORMAL);
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
