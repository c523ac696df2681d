// The rows of the ball's right-click menu: which rows an opening shows, by what the machine and
// the settings allow, the screenshot row's hot-key text, and the record of a choice.
#pragma once

#include "glidepad/menu/main_menu_ball.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace menu {

// The command of a row; the numbers are those the usage records and the sub-menu share.
enum Command : int {
    kTrashClean = 0,
    kCloseForNow = 3,
    kSettings = 6,
    kHideAtEdge = 7,
    kSkinCentre = 9,
    kDesktopOrganizer = 10,
    kDeepSpeedUp = 11,
    kFeedback = 16,
    kWeatherPanel = 17,
    kScreenshot = 18,
    kKeepOnTop = 19,
    kGameMode = 20,
    kPrivacyClean = 21,
    kDiskSlimming = 22,
    kScreenRecord = 23,
    kAssistant = 24,
    kAiWriting = 25,
};

struct MenuRow {
    int stringId;
    const char* icon;  // a skin of the skin table, or empty for none
    int command;
};

// What decides the optional rows and the check mark.
struct MenuRowConditions {
    bool assistant = false;  // installed, switched on remotely and drawable
    bool gameMode = false;   // the cloud switch of the game-mode row
    bool topmost = false;    // the ball is kept on top
};

// The rows of one opening, top to bottom.
[[nodiscard]] std::vector<MenuRow> MenuRowsFor(const MenuRowConditions& conditions);

// The settings that give the screenshot tool's hot key; each is empty when it cannot be read.
struct HotkeySettings {
    std::optional<std::wstring> acceleratorSwitch;
    std::optional<int> ctrlAltA;
    std::optional<int> altA;
    std::optional<int> hotkeyMode;
    std::optional<int> code;
};

// The hot-key code: 0x400 Ctrl, 0x200 Shift, 0x100 Alt, and the virtual key in the low byte.
[[nodiscard]] int HotkeyCodeOf(const HotkeySettings& settings);
// The name of a virtual key as the menu shows it; empty for a key it has no name for.
[[nodiscard]] std::wstring GetVirtualKeyName(int key);
// "Ctrl+", "Shift+" and "Alt+" by the code's bits, then the key's name.
[[nodiscard]] std::wstring GetHotkeyText(int code);
// The text beside the screenshot row: empty unless the accelerator switch is exactly "1".
[[nodiscard]] std::wstring GetScreenshotHotkeyText(const HotkeySettings& settings);
// The settings as the settings store holds them now.
[[nodiscard]] HotkeySettings ReadHotkeySettings();

// The "mode" column of the right-click records: from the game scene and the status the ball's
// service answers now.
[[nodiscard]] int GetBallReportMode();
// The right-click record of a row chosen (open 1) or of a closing without one (open 0).
int ReportRightClick(int open, int code);
// The close record of a menu's "close for now" (`from` rz::BallCloseFrom): the machine's processor
// and memory, and the ball's loads and scene, 0 without a ball.
int ReportBallClose(int from, IMainMenuBall* ball);

}  // namespace menu
