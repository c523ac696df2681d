#include "common/tray_host.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"

void KSmallGlidePad::OpenRightClickMenu() {
    HWND window = GetHwnd();
    if (!window || !::IsWindowVisible(window) || rz::IsTrayProcessAlive()) return;
    if (rz::CallScriptReadInt(GetVM(), L"SqIsSpeedUp") != 0) return;
    // An open menu closes by itself: the click on the ball takes its activation.
    if (m_mainMenu.Hwnd()) return;
    if (!m_mainMenu.CreateMenuWnd(window)) return;
    m_mainMenu.ShowMenu(window);
}
