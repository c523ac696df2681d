#include "lmui/lm_expend_img.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string>
#include <string_view>

HRESULT CLmExpendImg::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "skin") return m_skin = value, S_OK;
    static const struct {
        const char* name;
        int CLmExpendImg::*field;
    } kInts[] = {
        {"skinalpha", &CLmExpendImg::m_skinAlpha},        {"margin_left", &CLmExpendImg::m_marginLeft},
        {"margin_right", &CLmExpendImg::m_marginRight},   {"margin_top", &CLmExpendImg::m_marginTop},
        {"margin_bottom", &CLmExpendImg::m_marginBottom}, {"stretch", &CLmExpendImg::m_stretch},
    };
    for (const auto& f : kInts)
        if (n == f.name) return this->*f.field = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmExpendImg::PaintSkin(HDC dc) {
    CLmSkinBase* skin = m_skin.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_skin);
    if (!skin || Width() == 0 || Height() == 0) return;
    // The skin is shared: every paint sets the margins of this control first.
    skin->SetAttribute("margin_left", std::to_string(m_marginLeft).c_str(), FALSE);
    skin->SetAttribute("margin_right", std::to_string(m_marginRight).c_str(), FALSE);
    skin->SetAttribute("margin_top", std::to_string(m_marginTop).c_str(), FALSE);
    skin->SetAttribute("margin_bottom", std::to_string(m_marginBottom).c_str(), FALSE);
    skin->DrawFrame(dc, m_rect, 0, m_dpiAware, BYTE(std::clamp(m_skinAlpha, 0, 255)));
}

bool CLmExpendImg::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        PaintSkin(reinterpret_cast<HDC>(wParam));
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
