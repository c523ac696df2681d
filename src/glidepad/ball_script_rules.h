// The decisions behind the ball's page natives and its page and navigate commands, as functions
// of their inputs: the ball's natives and commands only gather the figures and act on the answer.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

// Percent of physical memory in use, truncated: 59.9 gives 59; 0 when the total is 0.
[[nodiscard]] int MemoryUsedPercent(uint64_t totalPhys, uint64_t availPhys);

// The ball's load colour: 1 below 70 %, 2 below 80 %, else 3.
[[nodiscard]] int GlidePadColorLevel(int memoryLoad);

// The day look lasts until 17:59; from 18:00 on it is night.
[[nodiscard]] bool IsDayHour(int hour);

// The tail goes left only while the ball window hangs over the work area's right edge.
[[nodiscard]] bool TailGoesLeft(const RECT& window, const RECT& workArea);

// Navigate "GetTailDir": 0 when the ball shows nothing beside it (option 17), 1 for a tail on
// the left, 2 on the right.
[[nodiscard]] int TailDirCode(int ballShowOption, const RECT& window, const RECT& workArea);

// Whether two rectangles, each given as left, top, right, bottom, overlap.
[[nodiscard]] bool RectsCollide(const RECT& a, const RECT& b);

// The window rectangle after the page moves the ball by `offset` away from `side`: left for
// sides 0 and 2, up for 1 and 3. False, and `rect` unchanged, for side -1 or offset 0.
bool ShiftForSide(RECT& rect, int side, int offset);

// How far the window must move down so that the drawn ball is 10 pixels below the screen's top:
// 0 when window top + padding top is already 10 or more.
[[nodiscard]] int TopShiftToKeepBallShown(int windowTop, int paddingTop);

// The shrink offsets handed to the page: the ball's shrink paddings `s` against the skin's `k`;
// `k` itself when its right equals its left and its bottom its top.
[[nodiscard]] RECT ShrinkOffset(const RECT& s, const RECT& k);

// The game's icon: hostDir (with its trailing backslash) + "data\softicon\softicon32\N.png".
[[nodiscard]] std::wstring GameIconPath(const std::wstring& hostDir, int iconNumber);

// An air-quality text as a decimal number; -1 when it does not start with one.
[[nodiscard]] int ParseAqiNumber(std::wstring_view text);

// The hour (0 to 23) of `seconds` since 1970 in local time; -1 for a time that has none.
[[nodiscard]] int LocalHourOf(int64_t seconds);

// The page's command words, in the order they are tried.
enum class ScriptCommand {
    None,
    BeginOptimize,
    BeginOptimizeEx,
    EndOptimize,
    GameModeEndOptimize,
    BeginClear,
    ShrinkHide,
    ShrinkRestore,
    ShowWomanAnim,
    ShowWeatherPop,
    OpenUrl,
    NotifSmallBallWidth,
    CheckShrink,
    SetIsShrink,
    ShrinkToPopClose,
    ShrinkToPopEnd,
    OpenWeatherPanel,
    OpenWeatherPanelAqi,
    EnableShrink,
    OnRestorePopShortDistance,
    SetIsAutoShrinking,
};

// The command of a word, whatever its letter case; None for any other word.
[[nodiscard]] ScriptCommand ScriptCommandOf(std::wstring_view word);

// The navigate functions ("#func#"), compared exactly.
enum class NavigateFunc {
    None,
    NotifyOptimizeEnd,
    RestoreWidthAnim,
    NotifyVornPellClose,
    ShowVornpell,
    StartCheckShowNewsGuid,
    NotifyPanelScoreChanged,
    SetIsQueryHdInfo,
    GetCurrentNetSpeedStatus,
    GetTailDir,
    ShowGlidePad,
    NotifyBallUploadResult,
    EnableGlidepad,
    NotifyGameDeepOptWndHide,
    GetCurSkin,
};

[[nodiscard]] NavigateFunc NavigateFuncOf(std::wstring_view func);

// The click reported for the page's "ShowWomanAnim"(n): n for 1 to 9, else 9.
[[nodiscard]] int WomanAnimClick(int n);

// The freed size in whole megabytes for the result text, kept in 64 bits: 2 GB or more stays
// positive.
[[nodiscard]] int64_t FreedMegabytes(uint64_t freedBytes);

}  // namespace rz
