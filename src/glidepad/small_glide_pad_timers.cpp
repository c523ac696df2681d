// The ball's numbered window timers, its one-second tick and the status table the page shows.
// Everything here runs on the ball's UI thread.
#include "common/glidepad_settings.h"
#include "common/log_queue.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/suite_language.h"
#include "common/thread_wait.h"
#include "common/tip_settings.h"
#include "common/tray_host.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_functions.h"
#include "glidepad/ball_tick.h"
#include "glidepad/ball_usage_reports.h"
#include "glidepad/ball_visibility.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/k_user_tag_file.h"
#include "glidepad/lunvara_ipc_wrap.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "weather/city_number.h"
#include "weather/startup_weather_package.h"
#include "weather/weather_mgr_ex.h"

#include <ctime>

namespace {

constexpr wchar_t kSwitchTableEvent[] = L"SwitchTable_{FBA7C0DD-F5CE-47cf-9C6A-778EC98C5BA4}";
constexpr wchar_t kAirQualitySkin[] = L"kongqizhiliang";
constexpr int kFileTransferStatus = 3;

DWORD WINAPI RunWeatherPackage(void*) {
    (void)RefreshStartupWeatherPackage();
    return 0;
}

}  // namespace

void KSmallGlidePad::OnTimer(UINT_PTR id) {
    m_idleCount = 0;
    if (IsMenuPending() && !KBallPops::IsPageSpeedingUp(GetVM())) ReopenPendingMenu();
    switch (id) {
        case rz::kSecondTickTimer:
            OnSecondTick();
            break;
        case rz::kKeepOnTopTimer:
            KeepOnTopCheck();
            break;
        case rz::kDailyReportTimer:
            WriteDailyReports();
            break;
        case rz::kDeferredStartTimer:
            rz::KXrWin::KillTimer(id);
            DeferredStart();
            break;
        case rz::kLocationReportTimer:
            rz::KXrWin::KillTimer(id);
            rz::ReportLocation(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), GetWindowRect());
            break;
        case rz::kFileTransferTimer:
            rz::KXrWin::KillTimer(id);
            ReapplyCurrentSkin();
            rz::CallScriptInt(GetVM(), L"SqSetStatus", kFileTransferStatus);
            FloatPanel().ShowTab(L"transferfiletab", 0);
            break;
        case rz::kWeatherPackageTimer:
            rz::KXrWin::KillTimer(id);
            StartWeatherPackageWorker();
            break;
        case rz::kTailAnimTimer:
            rz::KXrWin::KillTimer(id);
            rz::CallScriptBool(GetVM(), L"ShowTailAnim", false);
            break;
        case kSpeedUpWindowTimer:
            rz::KXrWin::KillTimer(id);
            LoadSpeedUpWindowModule();
            break;
        case kAutoSpeedUpReportTimer:
            ReportAutoSpeedUpRun();
            break;
        case rz::kTailReadyTimer:
            rz::KXrWin::KillTimer(id);
            SetTailShown(true);
            break;
        case rz::kWeatherGuideTimer:
            OnWeatherGuideTimer();
            break;
        case rz::kNewStyleTipTimer:
            rz::KXrWin::KillTimer(id);
            KBallPops::CheckNewStyleTip(TipActionNotify());
            break;
        case rz::kGirlTipTimer: {
            rz::KXrWin::KillTimer(id);
            // The library hears of the pop by name before the ball asks for it.
            KPopControlClient client;
            client.SetPopName(L"velm_girl_tip");
            KBallPops::ShowGirlTipPop();
            break;
        }
        case rz::kDesktopRestoreTimer:
            rz::KXrWin::KillTimer(id);
            if (!rz::IsTopmostSetting()) SetTopMost(FALSE, L"TroggleDesktopAutoRestore");
            break;
        default:
            break;
    }
}

void KSmallGlidePad::ReopenPendingMenu() {
    m_menuPending = 0;
    if (m_mainMenu.Hwnd()) m_mainMenu.CloseMenu();
    if (IsFloatMainVisible()) m_floatPanel.CloseFloatMain();
    const HWND window = GetHwnd();
    if (m_mainMenu.CreateMenuWnd(window)) m_mainMenu.ShowMenu(window);
}

void KSmallGlidePad::OnSecondTick() {
    if (!IsWindowVisible()) {
        m_priority.RestoreNormal();
        CheckAutoSpeedUp(m_hardware.Mem());
        return;
    }
    StepMemoryLevel();
    FeedHardInfo();
    FeedWeather();
    CheckAutoSpeedUp(m_memLoad);
}

void KSmallGlidePad::StartRealtimeMonitor() { StartMonitoring(rz::RealtimeMonitorDelay(::GetTickCount())); }

void KSmallGlidePad::FeedHardInfo() {
    m_cpuLoad = m_hardware.Cpu();
    m_memLoad = m_hardware.Mem();
    const rz::HardInfoSent now{m_memLoad, rz::SpeedToKilobytes(m_hardware.UploadFlow()),
                               rz::SpeedToKilobytes(m_hardware.DownloadFlow())};
    if (rz::HardInfoChanged(m_lastHardInfo, now)) {
        m_lastHardInfo = now;
        rz::CallScriptIntsFloats(GetVM(), L"SqSetHardInfo", m_cpuLoad, m_memLoad, now.up, now.down);
        PostNetSpeedToFloatMain(WPARAM(rz::SpeedForFloatPanel(now.up)), LPARAM(rz::SpeedForFloatPanel(now.down)));
    }
    if (!rz::IsMachineBusy(m_cpuLoad, m_memLoad)) {
        m_priority.RestoreNormal();
        SetLowPriorityAnimate(true);
        return;
    }
    SetLowPriorityAnimate(false);
    if (!m_priority.Raised()) {
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        m_priority.MarkRaised();
    }
}

void KSmallGlidePad::FeedWeather() {
    KDayWeather day;
    if (!m_weatherMgr || !m_weatherMgr->GetWeatherData(0, day)) return;
    const std::wstring temperature = rz::PageTemperature(day.strTemp);
    if (day.strWeather == m_lastWeatherText && temperature == m_lastTemperatureText) return;
    m_lastWeatherText = day.strWeather;
    m_lastTemperatureText = temperature;
    rz::CallScriptStringString(GetVM(), L"SqOnWeatherUpdata", day.strWeather, temperature);
}

void KSmallGlidePad::KeepOnTopCheck() {
    POINT cursor{};
    if (m_fullScreen || rz::IsTrayProcessAlive() || !::GetCursorPos(&cursor) || IsFloatMainVisible()) return;
    const HWND window = GetHwnd();
    const RECT rect = GetWindowRect();
    const bool covered =
        rz::IsCoveredAt(window, {rect.left + rz::kCoverProbeOffset.x, rect.top + rz::kCoverProbeOffset.y});
    const rz::KeepOnTopMove move = rz::DecideKeepOnTop(rect, covered, m_topMost != 0, rz::IsLockScreenWindowPresent());
    ::SetWindowPos(window, HWND_TOP, rect.left, rect.top, rz::kBallWidth, rz::kBallHeight, move.flags);
    if (move.raise && !(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST)) SetTopMost(TRUE, L"OnTimer");
}

void KSmallGlidePad::DeferredStart() {
    if (m_deferredStartDone) return;
    rz::KXrWin::SetTimer(rz::kDailyReportTimer, rz::kDailyReportMs);
    rz::KXrWin::SetTimer(rz::kWeatherPackageTimer, rz::kWeatherPackageMs);
    if (rz::GetTrovilTryNo() == rz::kLocationReportTryNo)
        rz::KXrWin::SetTimer(rz::kLocationReportTimer, rz::kLocationReportMs);
    KCityNumber::Instance().Load(KCityNumber::GetCitysXmlPath(), false);
    ReportSideSkin();
    StartResultTextDownloadTimer();
    m_deferredStartDone = 1;
}

void KSmallGlidePad::WriteDailyReports() {
    int stored = 0;
    const bool read = rz::RegReadInt(rz::kActiveReportTimeSetting, stored);
    const int64_t now = _time64(nullptr);
    // The result text's daily counters follow on every run, also on a day already reported.
    if (KOptResultText* text = ResultText()) text->CheckDay(now);
    if (!rz::IsDailyReportDue(read ? std::optional<int64_t>(stored) : std::nullopt, now)) return;
    ReportBallMode();
    rz::ReportMenuState(GatherMenuStateFigures());
    rz::ReportWeatherShortcut(rz::GetCommonDesktopFolder());
    rz::ReportWelt(rz::IsBallShowSetting() != 0, IsShrunk(), static_cast<rz::Edge>(EdgeShrinker().GetCurrentEdge()),
                   rz::GetGlidePadAbResult());
    rz::WriteOperationInt(rz::kActiveReportTimeSetting, static_cast<int>(now));
}

rz::MenuStateFigures KSmallGlidePad::GatherMenuStateFigures() {
    // The weather reminders by day kind: tomorrow, warn, weekend, holidays.
    constexpr int kTomorrow = 1, kWarn = 2, kWeekend = 3, kHolidays = 4;
    const auto setting = [](const wchar_t* name, int fallback) {
        int value = fallback;
        rz::RegReadInt(name, value);
        return value;
    };
    rz::MenuStateFigures figures;
    figures.open = rz::IsBallShowSetting() != 0;
    figures.tempClose = rz::GetCloseTemporarily() != 0;
    figures.autoHide = rz::IsAutoHideSetting() != 0;
    figures.warnOff = rz::GetRemindWeather(kWarn) == 0;
    figures.tomorrowOff = rz::GetRemindWeather(kTomorrow) == 0;
    figures.weekendOff = rz::GetRemindWeather(kWeekend) == 0;
    figures.holidayOff = rz::GetRemindWeather(kHolidays) == 0;
    figures.topmost = rz::IsTopmostSetting() != 0;
    RECT ball = GetWindowRect();
    RECT workArea{};
    const bool haveWorkArea = ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0) != FALSE;
    figures.location = rz::GetBallLocationCode(::IsRectEmpty(&ball) ? std::nullopt : std::optional<RECT>(ball),
                                               haveWorkArea ? std::optional<RECT>(workArea) : std::nullopt);
    std::wstring locateCity;
    rz::ReadOperationValue(L"user_locate_city", locateCity);
    const std::wstring selectedCity = m_weatherMgr ? m_weatherMgr->GetCurCity() : std::wstring();
    figures.locateCity = locateCity;
    figures.selectedCity = selectedCity;
    rz::KRegKey antivirus;
    std::wstring updated;
    figures.antivirusUnread = !antivirus.OpenExisting(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, KEY_READ) ||
                              !antivirus.QueryString(L"updated", updated);
    figures.showType = rz::GetBallShowOption();
    figures.startupPopPinned = setting(L"float_startuppop_lastpined", 0) != 0;
    FloatSkinInfo skin;
    SkinClient().GetCurrentSkin(skin);
    figures.skinType = rz::BallStyleNameToId(skin.id);
    figures.newsRemind = rz::GetNewsRemind() != 0;
    figures.panelButton = rz::GetShowPanelButton() != 0;
    figures.gameAccelerate = rz::GetGameAccelerate() != 0;
    figures.pushMessage = rz::GetShowPushMessage() != 0;
    figures.phoneNotify = setting(L"ombrel_phone_connect_notify", 1) != 0;
    figures.newMessageShow = setting(L"ombrel_glidepad_newmessage_show", 1) != 0;
    figures.freshNewsCount = m_manager ? setting(L"kvornpell_fresh_news_count", 0) : 0;
    figures.football = rz::GetShowFootball() != 0;
    figures.abResult = rz::GetGlidePadAbResult();
    figures.skinId = KAutoSkinChanger::Instance().GetCurrentSkinId();
    figures.rightClickMode = GetConfirmDlgAndMenuAb();
    return figures;
}

void KSmallGlidePad::OnOptimizeEndTimer() {
    KillMemberTimer(&KSmallGlidePad::OnOptimizeEndTimer);
    if (IsOptimizing()) rz::CallScriptString(GetVM(), L"SqNotifyStatus", L"NotifyOptimizeEnd");
}

void KSmallGlidePad::StartWeatherPackageWorker() {
    if (m_weatherPackageThread) return;
    m_weatherPackageThread.reset(::CreateThread(nullptr, 0, &RunWeatherPackage, nullptr, 0, nullptr));
}

void KSmallGlidePad::WaitWeatherPackageWorker() {
    if (!m_weatherPackageThread) return;
    (void)rz::WaitServingMessages(m_weatherPackageThread.get());
    m_weatherPackageThread.reset();
}

void KSmallGlidePad::ChangeStatus(int add, int remove) {
    const int before = GetCurrentStatus();
    {
        const std::lock_guard lock(m_statusLock);
        m_statusSet.insert(add);
        m_statusSet.erase(remove);
    }
    const int after = GetCurrentStatus();
    if (rz::ShouldSwitchTable(before, after)) SwitchTable(after);
    UpdateComboInsets();
    m_lookChanged = 1;
}

void KSmallGlidePad::SwitchTable(int status) {
    m_shownStatus = status;
    rz::CallScriptIntInt(GetVM(), L"SwitchTable", status, m_weatherKindOverride);
    KPellixIpcCall event(nullptr);
    event.SetInt(L"status", status);
    event.SetInt(L"weather", -1);
    event.Fire(kSwitchTableEvent);
    if (rz::StatusTableEffect(status).lookChanged) m_lookChanged = 1;
    KFloatTipMgr::Instance().SetBasePriority(static_cast<uint32_t>(rz::StatusTableEffect(status).baseAdmitPriority));
}

void KSmallGlidePad::UpdateAqiNum(int online) {
    FloatSkinInfo skin;
    SkinClient().GetCurrentSkin(skin);
    if (skin.id != kAirQualitySkin) return;
    if (!online) {
        rz::CallScriptString(GetVM(), L"svgUpdateAqiNum", L"offline");
        return;
    }
    std::wstring text;
    KDayWeather day;
    if (m_weatherMgr && m_weatherMgr->GetWeatherData(0, day)) text = day.airQuality.aqi;
    rz::CallScriptString(GetVM(), L"svgUpdateAqiNum", text);
}

void KSmallGlidePad::OnWeatherChanged() { UpdateAqiNum(1); }
