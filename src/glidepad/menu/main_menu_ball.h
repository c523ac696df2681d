// What the right-click menu and its sub-menus ask of the ball they belong to. The ball implements
// it on its own UI thread, where the menu lives; the menu holds a pointer that the ball sets and
// that stays null until then, in which case the rows that need the ball do nothing.
#pragma once

#include "common/win.h"

#include <string>

class IMainMenuBall {
public:
    // Allows (1) or forbids (0) the ball to shrink into its edge for `reason`; `update` 1 applies
    // the change at once.
    virtual void EnableShrink(int enable, const wchar_t* reason, int update) = 0;
    // A ball without a skin centre or a desktop organiser ignores these.
    virtual void ShowSkinCenter() {}
    virtual void LaunchDesktopOrganizer() {}
    virtual void LaunchWeatherPanel(const wchar_t* command) = 0;
    virtual void LaunchScreenCapture() = 0;
    virtual void LaunchScreenRecord() = 0;
    virtual void SnapToNearestEdge() = 0;
    // Opens the float panel on its speed tab.
    virtual void ShowSpeedTab(int from) = 0;
    // Hides the speed-up result tip; false when it was not showing.
    virtual bool ForceHideSpeedUpResultTip() = 0;
    // Calls a function of the ball's page script with one integer.
    virtual void CallBallScriptInt(const wchar_t* name, int value) = 0;
    [[nodiscard]] virtual bool IsFloatMainVisible() = 0;
    // Sends a command text to the float panel.
    virtual void SendFloatPanelCommand(const std::wstring& command) = 0;
    // Takes opacity mode 1 to 5 and stores it; a ball without opacity modes ignores it.
    virtual void SetOpacityMode(int) {}
    // The window rectangle less the paddings around the drawn ball.
    [[nodiscard]] virtual RECT GetContentRect() = 0;
    // The loads of the ball's last tick, in percent.
    [[nodiscard]] virtual int GetCpuLoad() = 0;
    [[nodiscard]] virtual int GetMemoryLoad() = 0;
    // 1 game, 2 office, 3 anything else.
    [[nodiscard]] virtual int GetUserSceneMode() = 0;

protected:
    ~IMainMenuBall() = default;
};
