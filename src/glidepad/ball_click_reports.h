// The ball's records of a click on it, of the float panel opened from it and of a choice in its
// right-click menus. They share a mode column that tells game, the ball's own status or normal.
// Each answers the library's result of the write, 0 when nothing was written.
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

}  // namespace rz
