#include "lmui/lm_skin_btn_wnd.h"

#include "lmui/lm_font_pool.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_style.h"
#include "lmui/lm_values.h"

#include <cstdlib>

HRESULT CLmSkinBtnWnd::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (lm::Equals(name, "skin") && value) return m_skin = value, S_OK;
    return E_FAIL;
}

const std::string& CLmSkinBtnWnd::SkinName() const { return m_skin.empty() ? Style().skin : m_skin; }

void CLmSkinBtnWnd::QuerySize(SIZE& size) {
    CLmWindow::QuerySize(size);
    CLmSkinBase* skin = SkinName().empty() ? nullptr : LmSkinTable::Instance().GetSkin(SkinName());
    if (!skin) return;
    const SIZE skinSize = skin->GetSkinSize();
    if (skinSize.cx) size.cx = skinSize.cx;
    if (skinSize.cy) size.cy = skinSize.cy;
    size = SIZE{ScaleForDpi(size.cx), ScaleForDpi(size.cy)};
}

void CLmSkinBtnWnd::PaintButton(HDC dc) {
    const LmStyle& style = Style();
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    RECT text = m_rect;
    ::InflateRect(&text, -style.xMargin, -style.yMargin);
    const BYTE alpha = EffectiveOpacity();
    if (CLmSkinBase* skin = SkinName().empty() ? nullptr : LmSkinTable::Instance().GetSkin(SkinName()))
        skin->DrawFrame(dc, m_rect, LmStateIndex(*this), m_dpiAware, alpha);
    if (m_text.empty()) return;
    if (m_textMode == 0) m_textMode = style.textMode;
    LmFontPool& fonts = LmFontPool::Instance();
    if (fonts.IsYaHeiFace()) {
        const int k = fonts.FontHeightDelta(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)), m_dpiAware);
        const int base = std::abs(fonts.DefaultHeight());
        if (m_textMode & DT_BOTTOM) {
            const int topBefore = text.top;
            ::OffsetRect(&text, 0, -(2 + 2 * k));
            if (text.bottom - text.top < base + 3 * k + 4) text.bottom = text.top + base + 3 * k + 4;
            if (text.bottom - base - k - 3 < topBefore) text.bottom = topBefore + base + 3 + k;
        } else if (!(m_textMode & DT_VCENTER)) {
            ::OffsetRect(&text, 0, -(3 + 3 * k));
        }
    }
    DrawTextIn(dc, text, false);
}

bool CLmSkinBtnWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        PaintButton(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        if (lParam) QuerySize(*reinterpret_cast<SIZE*>(lParam));
        result = SkinName().empty() ? 0 : LmSkinTable::Instance().GetSkin(SkinName()) != nullptr;
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}
