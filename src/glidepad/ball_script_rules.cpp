/*
 * Works out the small answers that the page's natives and commands need, from memory load and tail
 * side to the meaning of a command word. The functions keep no state and depend on their arguments
 * alone, except LocalHourOf, which also follows the local time zone. Words are looked up by
 * walking a table to the first match, and an unmatched word ends as None.
 */
#include "glidepad/ball_script_rules.h"

#include "common/text.h"

#include <ctime>
#include <cwchar>

namespace rz {

int MemoryUsedPercent(uint64_t totalPhys, uint64_t availPhys) {
    if (totalPhys == 0) return 0;
    // More available than total memory counts as nothing used; the unsigned subtraction would
    // otherwise wrap to a huge figure. A total of 16 with 4 available gives 12 used, so 75
    // percent.
    const uint64_t used = availPhys < totalPhys ? totalPhys - availPhys : 0;
    return int(double(used) * 100.0 / double(totalPhys));
}

int GlidePadColorLevel(int memoryLoad) {
    if (memoryLoad < 70) return 1;
    if (memoryLoad < 80) return 2;
    return 3;
}

// There is no lower bound: the hours after midnight count as day, and so does the -1 that
// LocalHourOf returns on failure.
bool IsDayHour(int hour) { return hour <= 17; }

// Strictly greater, so a window flush with the edge, both at 1920, keeps its tail on the right.
bool TailGoesLeft(const RECT& window, const RECT& workArea) { return window.right > workArea.right; }

int TailDirCode(int ballShowOption, const RECT& window, const RECT& workArea) {
    constexpr int kNothingBeside = 17;
    if (ballShowOption == kNothingBeside) return 0;
    return TailGoesLeft(window, workArea) ? 1 : 2;
}

bool RectsCollide(const RECT& a, const RECT& b) {
    RECT overlap{};
    // Rectangles that only share an edge do not collide, nor does an empty one with anything.
    return ::IntersectRect(&overlap, &a, &b) != FALSE;
}

bool ShiftForSide(RECT& rect, int side, int offset) {
    if (side == -1 || offset == 0) return false;
    // Every side other than -1, 0 and 2 moves the rectangle up. A negative offset reverses the
    // direction.
    if (side == 0 || side == 2)
        ::OffsetRect(&rect, -offset, 0);
    else
        ::OffsetRect(&rect, 0, -offset);
    return true;
}

int TopShiftToKeepBallShown(int windowTop, int paddingTop) {
    constexpr int kMinimumTop = 10;
    const int drawnTop = windowTop + paddingTop;
    // A window top of -30 with a padding of 25 draws the ball at -5, so the window has to move
    // down by 15.
    return drawnTop < kMinimumTop ? kMinimumTop - drawnTop : 0;
}

RECT ShrinkOffset(const RECT& s, const RECT& k) {
    if (k.right == k.left && k.bottom == k.top) return k;
    // Left and top are negated, right and bottom are not. With 10 in `s` and 4 in `k` on all four
    // sides the result is -6, -6, 6, 6.
    return RECT{-(s.left - k.left), -(s.top - k.top), s.right - k.right, s.bottom - k.bottom};
}

std::wstring GameIconPath(const std::wstring& hostDir, int iconNumber) {
    return hostDir + L"data\\softicon\\softicon32\\" + std::to_wstring(iconNumber) + L".png";
}

int ParseAqiNumber(std::wstring_view text) {
    // wcstol needs a terminated string, which a view does not promise.
    const std::wstring copy(text);
    const wchar_t* start = copy.c_str();
    while (*start == L' ' || *start == L'\t') ++start;
    wchar_t* end = nullptr;
    const long value = std::wcstol(start, &end, 10);
    // An unmoved end pointer means that no digits were read. Text after the number is ignored, so
    // "97 good" gives 97.
    if (end == start) return -1;
    return int(value);
}

int LocalHourOf(int64_t seconds) {
    const __time64_t t = seconds;
    std::tm local{};
    // The conversion refuses negative times, so moments before 1970 end here too.
    if (_localtime64_s(&local, &t) != 0) return -1;
    return local.tm_hour;
}

ScriptCommand ScriptCommandOf(std::wstring_view word) {
    // A new command needs a row here besides its enum value; without one its word yields None.
    static const struct {
        const wchar_t* word;
        ScriptCommand command;
    } kWords[] = {
        {L"BeginOptimize", ScriptCommand::BeginOptimize},
        {L"BeginOptimizeEx", ScriptCommand::BeginOptimizeEx},
        {L"EndOptimize", ScriptCommand::EndOptimize},
        {L"GameModeEndOptimize", ScriptCommand::GameModeEndOptimize},
        {L"BeginClear", ScriptCommand::BeginClear},
        {L"ShrinkHide", ScriptCommand::ShrinkHide},
        {L"ShrinkRestore", ScriptCommand::ShrinkRestore},
        {L"ShowWomanAnim", ScriptCommand::ShowWomanAnim},
        {L"ShowWeatherPop", ScriptCommand::ShowWeatherPop},
        {L"OpenUrl", ScriptCommand::OpenUrl},
        {L"NotifSmallBallWidth", ScriptCommand::NotifSmallBallWidth},
        {L"CheckShrink", ScriptCommand::CheckShrink},
        {L"SetIsShrink", ScriptCommand::SetIsShrink},
        {L"ShrinkToPopClose", ScriptCommand::ShrinkToPopClose},
        {L"ShrinkToPopEnd", ScriptCommand::ShrinkToPopEnd},
        {L"open_weather_panel", ScriptCommand::OpenWeatherPanel},
        {L"open_weather_panel_aqi", ScriptCommand::OpenWeatherPanelAqi},
        {L"EnableShrink", ScriptCommand::EnableShrink},
        {L"onRestorePopShortDistance", ScriptCommand::OnRestorePopShortDistance},
        {L"setIsAutoShrinking", ScriptCommand::SetIsAutoShrinking},
    };
    for (const auto& w : kWords)
        if (EqualsNoCase(word, w.word)) return w.command;
    return ScriptCommand::None;
}

NavigateFunc NavigateFuncOf(std::wstring_view func) {
    static const struct {
        const wchar_t* name;
        NavigateFunc func;
    } kFuncs[] = {
        {L"NotifyOptimizeEnd", NavigateFunc::NotifyOptimizeEnd},
        {L"RestoreWidthAnim", NavigateFunc::RestoreWidthAnim},
        {L"NotifyVornPellClose", NavigateFunc::NotifyVornPellClose},
        {L"ShowVornpell", NavigateFunc::ShowVornpell},
        {L"StartCheckShowNewsGuid", NavigateFunc::StartCheckShowNewsGuid},
        {L"NotifyPanelScoreChanged", NavigateFunc::NotifyPanelScoreChanged},
        {L"SetIsQueryHdInfo", NavigateFunc::SetIsQueryHdInfo},
        {L"GetCurrentNetSpeedStatus", NavigateFunc::GetCurrentNetSpeedStatus},
        {L"GetTailDir", NavigateFunc::GetTailDir},
        {L"ShowGlidePad", NavigateFunc::ShowGlidePad},
        {L"NotifyBallUploadResult", NavigateFunc::NotifyBallUploadResult},
        {L"EnableGlidepad", NavigateFunc::EnableGlidepad},
        {L"NotifyGameDeepOptWndHide", NavigateFunc::NotifyGameDeepOptWndHide},
        {L"GetCurSkin", NavigateFunc::GetCurSkin},
    };
    for (const auto& f : kFuncs)
        if (func == f.name) return f.func;
    return NavigateFunc::None;
}

int WomanAnimClick(int n) { return n >= 1 && n <= 9 ? n : 9; }

// Shifting by 20 divides by 1048576 and rounds down, so 1.5 MB gives 1. At most 44 bits remain,
// which is why the signed result cannot turn negative.
int64_t FreedMegabytes(uint64_t freedBytes) { return int64_t(freedBytes >> 20); }

}  // namespace rz
