// The ball's records of what the user does with it and what its speed-ups achieve: a double click,
// a click on one of its areas, a speed-up result, the new-style click and the daily ball mode, and
// the memory colour level several of them share. Each writer answers the library's result of the
// write, 0 when nothing was written.
#pragma once

#include <cstdint>
#include <string_view>

namespace rz {

// 1 below 70 % memory load, 2 below 80 %, 3 from 80 % on.
[[nodiscard]] int MemoryColourLevel(int memoryLoad);
// The "click" of the double-click record for the status the ball last switched to.
[[nodiscard]] int DoubleClickCode(int shownStatus);
// The "mode" of the double-click record: 2 for status 4, 1 for status 14, else 0. Game mode does
// not count here.
[[nodiscard]] int DoubleClickMode(int currentStatus);
// Freed bytes in whole mebibytes, rounded towards zero and held within an int.
[[nodiscard]] int FreedMebibytes(int64_t freedBytes);
// True when a piece of the page's "key=value&key=value" text is the key "click" with the value
// "1", both trimmed and compared without case.
[[nodiscard]] bool HasFirstAreaClick(std::wstring_view pairs);
// The "mode" of the daily ball-mode record for the ball-show option.
[[nodiscard]] int BallModeCode(int ballShowOption);

int ReportSpeedPanelClick(int shownStatus, int currentStatus, std::wstring_view popName, std::wstring_view skinType);
int ReportSpeedResult(bool gotResult, int64_t freedBytes, int memoryLoad);
int ReportBallClickNew(int click, int memoryLoad);
// The whole text goes to the library unchanged, which takes the columns from it.
int ReportNewBallClick(const wchar_t* pairs);
// Nothing while the ball is switched off in the settings.
int ReportBallMode(bool ballShown, int ballShowOption);

// A click on area `area` of the ball (1 the ball, 10 the event mascot, 12 the tail pendant ...):
// the ball-click record; nothing for area 0.
int RunClickAreaAction(int area, std::wstring_view popName, std::wstring_view skinType, int mode,
                       std::wstring_view skinId);

}  // namespace rz
