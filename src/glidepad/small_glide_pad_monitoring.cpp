// The ball's live monitoring: the sampler's wake-ups, the one-second tick, the delayed loading of
// the speed-up window module and the memory picture it is handed; and the two gates the float
// panel asks. All on the ball's thread; the sampler's wake-up is the one thing that reaches
// another thread.
#include "common/ini/profile_ini.h"
#include "common/lazy_library.h"
#include "common/module_path.h"
#include "common/pop/pop_cfg.h"
#include "common/safe_path.h"
#include "common/tip_settings.h"
#include "glidepad/small_glide_pad.h"
#include "suite/lunvara.h"

namespace {

constexpr UINT kTickMs = 1000;
constexpr unsigned long kDefaultJustStartedSeconds = 900;

// dwLength has to be set or the call fails. A failure gives 0, which then goes into the threshold
// as the installed size.
uint64_t InstalledMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return ::GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

}  // namespace

void KSmallGlidePad::SpeedUpWindowRelease::operator()(tirrask::ISpeedUpFloatBgt* object) const {
    // The smart pointer calls this only for a non-null object. Stop comes first, while the object
    // is sure to exist: Release may end it.
    object->Stop();
    object->Release();
}

rz::MemoryRefreshState KSmallGlidePad::ReadMemoryRefreshSettings() {
    rz::MemoryRefreshState state;
    state.threshold = rz::MemoryChangeThreshold(InstalledMemory());
    KProfileIni popData;
    const std::wstring path = rz::JoinPath(rz::GetModuleDir(rz::GetCurrentModule()), L"data\\popdata.ini");
    // The threshold is already set, so without the file only the two periods keep their defaults;
    // a missing key keeps its default the same way.
    if (!popData.SetPath(path.c_str(), false)) return state;
    state.updateMs = popData.GetULong(L"spdlocalcfg", L"UpdateElapse", state.updateMs);
    state.minimumMs = popData.GetULong(L"spdlocalcfg", L"MinUpdateElapse", state.minimumMs);
    return state;
}

rz::FloatPanelDelays KSmallGlidePad::ReadCloudValues() {
    return rz::ReadFloatPanelDelays(rz::JoinPath(rz::GetModuleDir(nullptr), L"cloudctrl.config"));
}

// Only the first call counts, so a later one cannot restart the timers. The delay holds back the
// sampler alone; the tick and the module's timer start at once.
void KSmallGlidePad::StartMonitoring(UINT delayMs) {
    if (m_monitoringStarted) return;
    m_monitoringStarted = 1;
    if (delayMs != 0)
        SetMemberTimer(&KSmallGlidePad::WakeSampler, delayMs);
    else
        WakeSampler();
    rz::KXrWin::SetTimer(kTickTimer, kTickMs);
    const unsigned long seconds = KOptPopCfg::Instance().OptPopCfgTrovil().GetULong(
        L"realtime_opt_pop", L"ombrel_just_started_time", kDefaultJustStartedSeconds);
    // The default of 900 seconds gives 900000 ms, fifteen minutes.
    rz::KXrWin::SetTimer(kSpeedUpWindowTimer, UINT(seconds * 1000));
}

void KSmallGlidePad::WakeSampler() {
    // Opening the float panel wakes the sampler too; before StartMonitoring has run, that must not
    // start it.
    if (m_monitoringStarted) m_hardware.Resume();
}

// A step that fails leaves the pointer empty, so a later call tries again; once it is set, calls
// return at once.
void KSmallGlidePad::LoadSpeedUpWindowModule() {
    if (!rz::IsBallShowSetting() || m_speedUpWindow) return;
    // The library stays loaded for as long as the process runs.
    const HMODULE library = ::LoadLibraryW(rz::JoinPath(rz::GetModuleDir(nullptr), tirrask::kLibraryName).c_str());
    if (!library) return;
    const auto create =
        rz::ProcAs<tirrask::GetFloatBgtFunction>(::GetProcAddress(library, tirrask::kGetFloatBgtExport));
    if (!create) return;
    m_speedUpWindow.reset(create());
    if (m_speedUpWindow) m_speedUpWindow->Start();
}

void KSmallGlidePad::StepMemoryLevel() {
    // Refresh is called with no test of its own, so the step must answer false when the last
    // argument says there is no window.
    if (rz::StepMemoryLevel(m_memoryRefresh, m_hardware.Mem(), ::GetTickCount(), m_speedUpWindow != nullptr))
        m_speedUpWindow->Refresh();
}

void KSmallGlidePad::NotifyPanelScoreChanged() {
    m_memoryRefresh.lastLoad = m_hardware.Mem();
    m_memoryRefresh.lastTick = ::GetTickCount();
}

bool KSmallGlidePad::CanOpenFloatMain() {
    rz::FloatPanelGates gates;
    gates.optimizing = IsOptimizing();
    gates.uploadMark = IsUploadMarkShown();
    gates.panelVisible = IsFloatMainVisible();
    return rz::CanOpenFloatPanel(gates);
}

bool KSmallGlidePad::IsCursorNearFloatMain() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    std::optional<RECT> panel;
    RECT rect{};
    // Without a panel window, or when its rectangle cannot be read, panel stays empty and the rule
    // is left with hovering and the cursor.
    if (const HWND window = ::FindWindowW(nullptr, lunvara::kMainWindowTitle); window && ::GetWindowRect(window, &rect))
        panel = rect;
    return rz::IsNearFloatPanel(IsHovered(), panel, cursor);
}
