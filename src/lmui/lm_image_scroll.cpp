#include "lmui/lm_image_scroll.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmImageScroll::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (std::string_view(name) == "skin") return m_skin = value, S_OK;
    static const struct {
        const char* name;
        int CLmImageScroll::*field;
    } kFields[] = {
        {"hscroll", &CLmImageScroll::m_hscroll}, {"vscroll", &CLmImageScroll::m_vscroll},
        {"cx", &CLmImageScroll::m_cx},           {"cy", &CLmImageScroll::m_cy},
        {"hpos", &CLmImageScroll::m_hpos},       {"vpos", &CLmImageScroll::m_vpos},
    };
    for (const auto& f : kFields)
        if (std::string_view(name) == f.name) return this->*f.field = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmImageScroll::QuerySize(SIZE& size) {
    CLmWindow::QuerySize(size);
    size = SIZE{m_cx, m_cy};
}

RECT CLmImageScroll::ViewSource(bool horizontal, bool vertical, int hpos, int vpos, int width, int height,
                                int pictureHeight) {
    if (horizontal) return RECT{hpos, 0, width + hpos, height};
    if (vertical) return RECT{0, pictureHeight - vpos - height, width, pictureHeight - vpos};
    return RECT{0, 0, 0, 0};
}

bool CLmImageScroll::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(m_skin)) {
            const RECT source =
                ViewSource(m_hscroll != 0, m_vscroll != 0, m_hpos, m_vpos, Width(), Height(), skin->GetSkinSize().cy);
            skin->DrawPartAlpha(reinterpret_cast<HDC>(wParam), m_rect, source, EffectiveOpacity());
        }
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
