#include "lmui/lm_dlg_btn_ex2.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_style.h"

void CLmDlgBtnEx2::DrawBackground(HDC dc) {
    const std::string& name = Style().skin;
    CLmSkinBase* skin = name.empty() ? nullptr : LmSkinTable::Instance().GetSkin(name);
    if (!skin) return CLmWindow::DrawBackground(dc);
    const int index = LmStateIndex(*this);
    skin->DrawFrame(dc, m_rect, index, m_dpiAware, EffectiveOpacity());
}
