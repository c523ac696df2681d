// The small script page that opens beside the right-click menu: the opacity choice, or the
// choice of closing the ball and of what it shows. Its page calls back one native with the row
// chosen, which the window turns into settings, calls and records; then it asks the menu that
// owns it to close.
#pragma once

#include "glidepad/menu/main_menu_ball.h"
#include "scripthost/kxr_win.h"

class KFloatSubMenuWin : public rz::KXrWin {
public:
    // The rows the page hands over.
    enum Item : int {
        kCloseUntilRestart = 1,
        kCloseWithConfirm = 2,
        kShowNet = 3,
        kFirstOpacity = 10,
        kLastOpacity = 14,
        kShowWeather = 16,
        kShowSingle = 17,
    };
    // Posted to the owner with the opacity index 0 to 4.
    static constexpr UINT kMsgOpacityChosen = 0x80A0;
    // Posted to the owner after any row: the menu closes.
    static constexpr UINT kMsgCloseOwner = 0x8001;

    KFloatSubMenuWin() = default;

    void SetType(int type) { m_type = type; }
    [[nodiscard]] int Type() const { return m_type; }
    void SetBall(IMainMenuBall* ball) { m_ball = ball; }
    [[nodiscard]] HWND Owner() const { return m_hOwner; }

    void OnPageReady() override { InitPage(m_type); }
    // Tells the page what is in use now.
    void InitPage(int type);
    // Shows the window beside the visible menu window, `offset` below its top.
    void ShowBesideMenu(HWND menu, int offset);
    // Runs a row of the page.
    void OnMenuItem(int item);

    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void CloseTemporarily();
    void AskCloseConfirm();
    void ReportRightClick(int code);

    int m_type = 1;
    IMainMenuBall* m_ball = nullptr;
};
