// What the ball's window timers decide: which figures its one-second tick hands to the page, when
// the tick raises the thread's priority, when the daily reports are due, what a status change
// switches and how the keep-on-top check moves the window. The ball gathers the inputs on its UI
// thread and acts on the answers.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rz {

// The ball's numbered window timers.
enum BallTimer : UINT_PTR {
    kSecondTickTimer = 1,
    kKeepOnTopTimer = 11,
    kDailyReportTimer = 13,
    kDeferredStartTimer = 22,
    kLocationReportTimer = 23,
    kFileTransferTimer = 46,
    kWeatherPackageTimer = 47,
    kNewStyleTipTimer = 48,
    kTailAnimTimer = 49,
    kTailReadyTimer = 50,
    kWeatherGuideTimer = 51,
    kDesktopRestoreTimer = 52,
    kGirlTipTimer = 55,
};

inline constexpr UINT kKeepOnTopMs = 5000;
inline constexpr UINT kDeferredStartMs = 5000;
inline constexpr UINT kDailyReportMs = 240000;
inline constexpr UINT kLocationReportMs = 240000;
inline constexpr UINT kWeatherPackageMs = 60000;
inline constexpr UINT kTailReadyMs = 3000;
inline constexpr UINT kWeatherGuideMs = 120000;
inline constexpr UINT kNewStyleTipMs = 60000;
inline constexpr UINT kGirlTipMs = 60000;

// The updater's try number for which the ball reports where it stands.
inline constexpr int kLocationReportTryNo = 1509;
// The store setting of the day the daily reports were last written (seconds since 1970).
inline constexpr wchar_t kActiveReportTimeSetting[] = L"ombrel_glidepad_active_report_time";

// Monitoring waits this long for a system that came up less than kFreshSystemUptimeMs ago.
inline constexpr DWORD kFreshSystemUptimeMs = 300000;
inline constexpr DWORD kFreshSystemMonitorDelayMs = 45000;
[[nodiscard]] DWORD RealtimeMonitorDelay(DWORD uptimeMs);

// A network speed in bytes per second as the page shows it: KB/s.
[[nodiscard]] float SpeedToKilobytes(uint32_t bytesPerSecond);
// The same speed as the float panel takes it: KB/s in hundredths, truncated.
[[nodiscard]] int SpeedForFloatPanel(float kilobytes);

// The figures last handed to the page; nothing is sent until the first tick.
struct HardInfoSent {
    int mem = 0;
    float up = 0;
    float down = 0;
};
// True when the page must hear of the figures: on the first tick, or when the memory load or a
// speed changed. The CPU load alone never calls the page.
[[nodiscard]] bool HardInfoChanged(const std::optional<HardInfoSent>& last, const HardInfoSent& now);

// The tick raises its thread's priority while the CPU or the memory load is 80 % or more.
inline constexpr int kBusyLoadPercent = 80;
[[nodiscard]] bool IsMachineBusy(int cpuPercent, int memPercent);

// The temperature text as the page shows it: the leading decimal number, clamped to -99..99;
// "0" for text that does not start with one.
[[nodiscard]] std::wstring PageTemperature(std::wstring_view text);

// The daily reports are due when the stored time is missing or on another calendar day than now.
[[nodiscard]] bool IsDailyReportDue(std::optional<int64_t> storedSeconds, int64_t nowSeconds);

// What a change of the status set shows: the page's table switches when the current status
// changed, except to status 16.
[[nodiscard]] bool ShouldSwitchTable(int before, int after);
// The status another process may add: status 5 is never removed again and would hide the game
// mark, so it adds nothing (status 0, which every set may hold).
[[nodiscard]] int StatusToAdd(int requested);
// What a shown status asks of the tip manager: its base admit priority, and whether the skin look
// must be renewed.
struct StatusEffect {
    int baseAdmitPriority = 0;
    bool lookChanged = false;
};
[[nodiscard]] StatusEffect StatusTableEffect(int status);

// The keep-on-top check: the ball is 300 x 200; a window of another size gets that size back.
inline constexpr int kBallWidth = 300;
inline constexpr int kBallHeight = 200;
// The point of the ball that another program's window must cover to count as covering it.
inline constexpr POINT kCoverProbeOffset{125, 100};
struct KeepOnTopMove {
    bool raise = false;  // to the top of the z-order
    UINT flags = 0;      // SetWindowPos flags
};
// covered: another program's window lies over the probe point, or the point hits the ball itself.
[[nodiscard]] KeepOnTopMove DecideKeepOnTop(const RECT& window, bool covered, bool topMost, bool lockScreen);

}  // namespace rz
