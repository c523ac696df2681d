#include "glidepad/ball_tick.h"

#include "common/text.h"
#include "common/time/time.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace rz {

DWORD RealtimeMonitorDelay(DWORD uptimeMs) { return uptimeMs < kFreshSystemUptimeMs ? kFreshSystemMonitorDelayMs : 0; }

float SpeedToKilobytes(uint32_t bytesPerSecond) { return static_cast<float>(bytesPerSecond) * 0.0009765625f; }

int SpeedForFloatPanel(float kilobytes) { return static_cast<int>(kilobytes * 100.0); }

bool HardInfoChanged(const std::optional<HardInfoSent>& last, const HardInfoSent& now) {
    if (!last) return true;
    return last->mem != now.mem || last->up != now.up || last->down != now.down;
}

bool IsMachineBusy(int cpuPercent, int memPercent) {
    return cpuPercent >= kBusyLoadPercent || memPercent >= kBusyLoadPercent;
}

std::wstring PageTemperature(std::wstring_view text) {
    const std::wstring terminated(text);
    const long value = std::wcstol(terminated.c_str(), nullptr, 10);
    return Format(L"%d", static_cast<int>(std::clamp(value, -99L, 99L)));
}

bool IsDailyReportDue(std::optional<int64_t> storedSeconds, int64_t nowSeconds) {
    if (!storedSeconds) return true;
    return !time::KTime(*storedSeconds).IsSameDay(time::KTime(nowSeconds));
}

bool ShouldSwitchTable(int before, int after) {
    constexpr int kNeverSwitchedTo = 16;
    return after != before && after != kNeverSwitchedTo;
}

int StatusToAdd(int requested) {
    constexpr int kNeverRemoved = 5;
    return requested == kNeverRemoved ? 0 : requested;
}

StatusEffect StatusTableEffect(int status) {
    constexpr int kTipPriorityStatus = 14;
    constexpr int kLookStatus = 4;
    constexpr int kTipPriorityWhileShown = 30;
    if (status == kTipPriorityStatus) return {kTipPriorityWhileShown, true};
    if (status == kLookStatus) return {0, true};
    return {0, false};
}

KeepOnTopMove DecideKeepOnTop(const RECT& window, bool covered, bool topMost, bool lockScreen) {
    const bool ballSize = window.right - window.left == kBallWidth && window.bottom - window.top == kBallHeight;
    const UINT raiseFlags = SWP_NOACTIVATE | SWP_NOMOVE | (ballSize ? SWP_NOSIZE : 0);
    const bool raise = covered && topMost && !lockScreen;
    return {raise, raise ? raiseFlags : raiseFlags | SWP_NOZORDER};
}

}  // namespace rz
