#include "lmui/lm_image_rotale.h"

#include "lmui/lm_alpha_attributes.h"
#include "lmui/lm_image_ex.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmImageRotale::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "angle") return m_angle = lm::ParseInt(value), S_OK;
    if (n == "sub") return m_sub = lm::ParseInt(value), S_OK;
    if (n == "skin") return m_skin = value, S_OK;
    return E_FAIL;
}

// Only the skins that hold a GDI+ image draw anything on a transformed graphics.
void CLmImageRotale::PaintRotated(HDC dc, CLmSkinBase& skin, const RECT& source) {
    const int halfWidth = int(Width() * 0.5), halfHeight = int(Height() * 0.5);
    Gdiplus::Graphics graphics(dc);
    graphics.TranslateTransform(Gdiplus::REAL(m_rect.left + halfWidth), Gdiplus::REAL(m_rect.top + halfHeight));
    graphics.RotateTransform(Gdiplus::REAL(m_angle));
    LmAlphaAttributes faded = LmAlphaAttributes::FromByte(EffectiveOpacity());
    const RECT dest{-halfWidth, -halfHeight, Width() - halfWidth, Height() - halfHeight};
    skin.DrawToGraphics(&graphics, dest, source, faded.get());
    graphics.ResetTransform();
}

bool CLmImageRotale::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(m_skin)) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const RECT source = LmStripSource(m_sub, skin->GetSkinSize());
            if (m_angle == 0)
                skin->DrawPartAlpha(dc, m_rect, source, EffectiveOpacity());
            else
                PaintRotated(dc, *skin, source);
        }
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        result = QuerySkinSize(lParam, m_skin);
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
