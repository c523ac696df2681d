// The tips the ball asks for itself through the suite's pop control, the speed-up result texts of
// another process's clean-up, and the test values of the tip test tool. Each request answers true
// when the pop control admitted the tip; without the library every request is refused.
#pragma once

#include "glidepad/opt_result_info.h"
#include "weather/weather_records.h"

#include <cstdint>
#include <string>

namespace rz {

// "seppdup_mem_tip": the memory speed-up offer, `forced` for the strong form.
bool ShowMemoryTipPop(int score, bool forced, int64_t memory);
// "speedup_soft_tip": a program holding `memory` bytes.
bool ShowSoftTipPop(const std::wstring& name, int64_t memory);
// "speedup_release_mem_tip": `memory` bytes were released.
bool ShowReleaseMemTipPop(int64_t memory);
// "tomorrow_arrow_tip": the weather of `day`.
bool ShowTomorrowArrowTipPop(const KDayWeather& day);
// "startup_trash_warning_tip" with the test tool's sizes and the tick count now.
bool ShowStartupTrashTipPop();

// The result text that another process's clean-up tip `pageName` asks the ball to show, from the
// request's "arg1" and "arg2". False for a page name that shows nothing, and for an "arg2" holding
// a double quote: it would end the quoted value in the button's command and add keys of its own.
[[nodiscard]] bool BuildProcessResultText(const std::wstring& pageName, const std::wstring& arg1,
                                          const std::wstring& arg2, OptResultInfo& record);

// What the ball knows when a clean-up result asks to be shown beside it.
struct TailResultState {
    bool checkCurrentTip = true;
    bool tipShowing = false;
    bool dragging = false;
    bool speedUpRunning = false;
    std::wstring lastSkin;
    bool ballShown = true;
    bool noInterrupt = false;
};
// Whether the result may show: no tip up when asked to check, no drag, no speed-up, not the
// network skin, the ball switched on and no no-interrupt mode.
[[nodiscard]] bool CanShowTailResultNow(const TailResultState& state);

// What the weather-pop timer does next: nothing while the pop is delayed; while the memory load
// is 90 % or more, it waits 10 s longer, at most twelve times; then it asks for the tip.
enum class WeatherPopStep { Wait, Postpone, Ask };
inline constexpr int kWeatherPopPostponeMs = 10000;
[[nodiscard]] WeatherPopStep NextWeatherPopStep(bool delayed, int memoryLoad, int postponementMs);

// Whether the page may show its right-ball guide: the CPU load below 50 % and the ball not docked.
[[nodiscard]] bool ShouldOfferRightBallGuide(int cpuLoad, bool docked);

// The test tool's day of weather kind `kind` (0 to 9; other kinds get plain values) on `today`,
// a date "YYYY-MM-DD".
[[nodiscard]] KDayWeather BuildTestDayWeather(int kind, const std::wstring& today);
// Today's local date as "YYYY-MM-DD".
[[nodiscard]] std::wstring TodayDateText();

// The test tool's weather warning of case `index` (0 to 3); false for other cases.
struct TestWarning {
    const wchar_t* level;
    const wchar_t* type;
    const wchar_t* detail;
};
[[nodiscard]] bool TestWarningOf(int index, TestWarning& warning);

}  // namespace rz
