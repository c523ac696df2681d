/*
 * Opens the ball's right-click menu, provided the ball is visible, no tray process is alive and
 * neither a speed-up nor another menu is under way, and passes the menu's requests back to the
 * ball through MenuLink.
 */
#include "common/small_glide_pad_wrap.h"
#include "common/tray_host.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"

void KSmallGlidePad::OpenRightClickMenu(POINT click) {
    HWND window = GetHwnd();
    if (!window || !::IsWindowVisible(window) || rz::IsTrayProcessAlive()) return;
    if (KBallPops::IsPageSpeedingUp(GetVM())) return;
    // An open menu stays: a right click replaces it at the next window timer tick (OnRButtonDown).
    if (m_mainMenu.Hwnd()) return;
    // Created before the float panel closes, so a failure here leaves the panel open.
    if (!m_mainMenu.CreateMenuWnd(window)) return;
    if (IsFloatMainVisible()) m_floatPanel.CloseFloatMain();
    m_mainMenu.ShowMenu(window, click);
}

void KSmallGlidePad::MenuLink::EnableShrink(int enable, const wchar_t* reason, int update) {
    m_ball.EnableShrink(enable ? TRUE : FALSE, reason ? reason : L"", update ? TRUE : FALSE);
}

void KSmallGlidePad::MenuLink::ShowSpeedTab(int from) { KSmallGlidePadWrap(&m_ball).ShowSpeedTab(from); }

void KSmallGlidePad::MenuLink::CallBallScriptInt(const wchar_t* name, int value) {
    if (name) rz::CallScriptInt(m_ball.GetVM(), name, value);
}

// The leading :: picks the free function; without it the method would call itself.
bool KSmallGlidePad::MenuLink::IsFloatMainVisible() { return ::IsFloatMainVisible(); }
