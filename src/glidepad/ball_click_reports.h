// The ball's records of a click on it, of the float panel opened from it, of a choice in its
// right-click menus and of its closing. The click records share a mode column that tells game,
// the ball's own status or normal. Each answers the library's result of the write, 0 when nothing
// was written.
#pragma once

#include <string_view>

namespace rz {

// 3 in a game; else 2 for ball status 4, 1 for status 14 and 0 for any other or no answer.
[[nodiscard]] int BallReportMode(bool gameSceneOn, int ballStatus);

// The "open" of the panel record for the tab the panel opens on.
[[nodiscard]] int BallPanelOpenCode(std::wstring_view tab);

int ReportBallClick(int ver, int click, std::wstring_view popName, std::wstring_view skinType, int mode,
                    std::wstring_view skinId);
int ReportBallPanel(int ver, int open);
int ReportBallRightClick(int ver, int open, int rightClick, std::wstring_view popName, std::wstring_view skinTypeSelect,
                         std::wstring_view skinType, int mode);
// Where the user closed the ball, the close record's "from_".
enum BallCloseFrom : int {
    kCloseFromSettingCentre = 5,
    kCloseFromSubMenu = 6,
    kCloseFromMainMenu = 7,
};
// The user closed the ball. `cpu`, `cpuFrequency` and `memory` are the machine's processor name,
// clock in MHz and memory in MB as text, the uses are the ball's loads in percent and `mode` the
// user's scene; the record adds its version, the experiment group and the user's skin.
int ReportBallClose(int from, int typeis, std::wstring_view cpu, std::wstring_view cpuFrequency, int cpuUse,
                    std::wstring_view memory, int memoryUse, int mode);

}  // namespace rz
