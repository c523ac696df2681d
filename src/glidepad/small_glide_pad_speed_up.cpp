// The automatic speed-up: the schedule checked on the ball's one-second tick, the worker that runs
// the suite's speed-up module, and the end of a run with its usage record. On the UI thread, but
// for the worker, which only posts WM_GLIDEPAD_AUTO_SPEEDUP_DONE back.
#include "common/auto_speed_pop_setting.h"
#include "common/module_path.h"
#include "common/safe_path.h"
#include "glidepad/ball_messages.h"
#include "glidepad/small_glide_pad.h"

#include <ctime>
#include <optional>

namespace {

constexpr UINT kAutoSpeedUpReportDelayMs = 5000;
constexpr wchar_t kSection[] = L"AutoSpeedUp";

std::wstring PopDataPath() { return rz::JoinPath(rz::GetModuleDir(rz::GetCurrentModule()), L"data\\popdata.ini"); }

// The last automatic start, read from the pop data file once a process: a ball built again in the
// same process keeps the interval that the one before it began.
std::optional<int64_t>& ProcessLastStart() {
    static std::optional<int64_t> last;
    return last;
}

int CurrentMemoryLoad() {
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    return ::GlobalMemoryStatusEx(&memory) ? static_cast<int>(memory.dwMemoryLoad) : 0;
}

}  // namespace

void KSmallGlidePad::LoadAutoSpeedUpSettings() {
    LoadAutoSpeedUpConfig(AutoSpeedPopSetting::Instance(), PopDataPath(), m_autoSpeedUp);
    if (m_speedUpCompletionSet) return;
    // Set once, before the first run: the worker reads it on its own thread.
    m_speedUpWorker.SetCompletion([this] {
        if (const HWND window = PublishedWindow()) ::PostMessageW(window, WM_GLIDEPAD_AUTO_SPEEDUP_DONE, 0, 0);
    });
    m_speedUpCompletionSet = true;
}

void KSmallGlidePad::CheckAutoSpeedUp(int memoryLoad) {
    if (!m_speedUpCompletionSet || memoryLoad < m_autoSpeedUp.memoryThresholdPercent) return;
    std::optional<int64_t>& last = ProcessLastStart();
    if (!last) last = m_autoSpeedUp.lastTime;
    const int64_t now = _time64(nullptr);
    // The switch is read only once everything else allows a start, as the daily reset comes first.
    const AutoSpeedUpDecision decision = DecideAutoSpeedUp(memoryLoad, now, m_autoSpeedUp, *last, true);
    const std::wstring popData = PopDataPath();
    if (decision.resetDailyCount) {
        m_autoSpeedUp.runsToday = 0;
        ResetAutoSpeedUpDailyCount(popData);
    }
    if (!decision.start || !IsAutoSpeedUpOn()) return;
    // A run that is still going keeps its place; nothing is counted for a start that did not happen.
    if (!m_speedUpWorker.Start()) return;
    m_autoSpeedUpRunning = 1;
    m_autoSpeedUpLoad = memoryLoad;
    m_autoSpeedUpStartTick = ::GetTickCount();
    RecordAutoSpeedUpStart(popData, m_autoSpeedUp.runsToday, now);
    last = now;
    LoadAutoSpeedUpSettings();
}

void KSmallGlidePad::OnAutoSpeedUpDone() {
    const uint64_t freed = m_speedUpWorker.FreedSize();
    OnOptimizeEnd(freed);
    if (!m_autoSpeedUpRunning) return;
    m_autoSpeedUpRunning = 0;
    rz::KXrWin::SetTimer(kAutoSpeedUpReportTimer, kAutoSpeedUpReportDelayMs);
    StoreAutoSpeedUpFreedSize(PopDataPath(), freed);
}

void KSmallGlidePad::ReportAutoSpeedUpRun() {
    rz::KXrWin::KillTimer(kAutoSpeedUpReportTimer);
    const std::wstring popData = PopDataPath();
    const int runsToday =
        static_cast<int>(::GetPrivateProfileIntW(kSection, L"oneday_current_times", 0, popData.c_str()));
    ReportAutoSpeedUp(m_autoSpeedUpLoad, CurrentMemoryLoad(), m_speedUpWorker.FreedSize(), runsToday);
}

void KSmallGlidePad::StopSpeedUpWorker() { m_speedUpWorker.Release(); }
