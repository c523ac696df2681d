// The tips the ball asks for itself, and the tip test tool's hooks. Everything here runs on the
// ball's window thread.
#include "common/glidepad_settings.h"
#include "common/log_queue.h"
#include "common/module_path.h"
#include "common/monotonic_clock.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_params.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_record.h"
#include "glidepad/ball_startup_tips.h"
#include "glidepad/ball_tip_requests.h"
#include "glidepad/ball_usage_reports.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "weather/warning_auto_hide_tip_clt.h"
#include "weather/weather_mgr_ex.h"
#include "weather/weather_tip_settings.h"

#include <climits>

namespace {

constexpr UINT kRightBallGuideMs = 1000;
constexpr UINT kWeatherPopSoonMs = 1000;
constexpr UINT kWeatherPopLaterMs = 10000;
constexpr int kBusyMemoryLoad = 90;
constexpr wchar_t kSpeedUpBlocker[] = L"speedup";
// No timeout: the new-feature weather tip stays until it is closed.
constexpr int kNoTimeout = -1;

constexpr wchar_t kTestIni[] = L"glidepad_tip_test.ini";
constexpr wchar_t kTestSoftName[] = L"测试软件";
constexpr int kForcedTestScore = 50;
constexpr int64_t kForcedTestMemory = 70;
constexpr wchar_t kTestCity[] = L"测试城市";
constexpr uint32_t kTestPublishTime = 1407979333;
constexpr wchar_t kTestWarningUrl[] = L"https://example.com/weather/warning.html";

enum MemoryTest : WPARAM { kReleaseMemory = 0, kMemoryOffer = 1, kStrongMemoryOffer = 2, kProgramMemory = 3 };

// A value of the test file; 0 when it or the file is missing.
int64_t TestValue(const wchar_t* section, const wchar_t* key) {
    wchar_t text[32] = {};
    ::GetPrivateProfileStringW(section, key, L"", text, 32, (rz::GetModuleDir(nullptr) + kTestIni).c_str());
    return _wcstoi64(text, nullptr, 10);
}

}  // namespace

LRESULT KSmallGlidePad::OnTestTipMessage(UINT message, WPARAM wParam) {
    m_trueWeather = 1;
    switch (message) {
        case WM_GLIDEPAD_TEST_TRASH_TIP:
            rz::ShowStartupTrashTipPop();
            break;
        case WM_GLIDEPAD_TEST_WEATHER_KIND: {
            m_trueWeather = 0;
            const KDayWeather day = rz::BuildTestDayWeather(static_cast<int>(wParam), rz::TodayDateText());
            m_weatherKindOverride = static_cast<int>(wParam);
            rz::ShowTomorrowArrowTipPop(day);
            break;
        }
        case WM_GLIDEPAD_TEST_WEATHER_TIP: {
            KDayWeather day;
            if (wParam == 0 && m_weatherMgr && m_weatherMgr->GetWeatherData(1, day)) {
                m_trueWeather = 0;
                m_weatherKindOverride = 0;
                rz::ShowTomorrowArrowTipPop(day);
            } else if (wParam == 1 && TodayWeather(day)) {
                KBallPops::ShowStartupWeatherTip(day, {}, 0, 0, GetStartupWeatherShowTime(), 0, 1,
                                                 static_cast<int>(_time64(nullptr)), 1);
            }
            break;
        }
        case WM_GLIDEPAD_TEST_WARNING_TIP:
            RunWarningTipTest(wParam);
            break;
        case WM_GLIDEPAD_TEST_MEMORY_TIP:
            RunMemoryTipTest(wParam);
            break;
        case WM_GLIDEPAD_TEST_STATUS:
            SwitchTable(static_cast<int>(wParam));
            break;
        default:
            break;
    }
    return 0;
}

void KSmallGlidePad::RunMemoryTipTest(WPARAM which) {
    switch (which) {
        case kReleaseMemory:
            rz::ShowReleaseMemTipPop(TestValue(L"speedup_release_mem_tip", L"memory"));
            break;
        case kMemoryOffer:
            rz::ShowMemoryTipPop(static_cast<int>(TestValue(L"seppdup_mem_tip", L"score")), false,
                                 TestValue(L"seppdup_mem_tip", L"memory"));
            break;
        case kStrongMemoryOffer:
            rz::ShowMemoryTipPop(kForcedTestScore, true, kForcedTestMemory);
            break;
        case kProgramMemory:
            rz::ShowSoftTipPop(kTestSoftName, TestValue(L"speedup_soft_tip", L"memory"));
            break;
        default:
            break;
    }
}

void KSmallGlidePad::RunWarningTipTest(WPARAM which) {
    rz::TestWarning warning{};
    if (which > INT_MAX || !rz::TestWarningOf(static_cast<int>(which), warning)) return;
    WarningTipRequest request;
    request.city = kTestCity;
    request.publishTime = kTestPublishTime;
    request.warn = warning.type;
    request.warnLevel = warning.level;
    request.warnTip = warning.detail;
    request.warnUrl = kTestWarningUrl;
    request.temp = L"26";
    request.aqi = L"20";
    request.showTimeSeconds = GetWarningAutoHideShowTime();
    KWarningAutoHideTipClt::ShowAlarmWeatherTip(request);
}

void KSmallGlidePad::StartRightBallGuideTimer() {
    SetMemberTimer(&KSmallGlidePad::OnRightBallGuideTimer, kRightBallGuideMs);
}

void KSmallGlidePad::OnRightBallGuideTimer() {
    if (rz::ShouldOfferRightBallGuide(m_cpuLoad, IsShrunk())) rz::CallScript(GetVM(), L"SqShowRightBallGuide");
}

void KSmallGlidePad::OnSpeedUpResultTipHide() {
    rz::CallScript(GetVM(), L"SvgOnSpeedUpResultTipHide");
    EnableShrink(TRUE, L"speedup", TRUE);
    // A rectangle never saved would put the ball at the screen's corner with no size.
    if (!::IsRectEmpty(&m_savedRect)) {
        ::SetWindowPos(GetHwnd(), HWND_TOP, m_savedRect.left, m_savedRect.top, m_savedRect.right - m_savedRect.left,
                       m_savedRect.bottom - m_savedRect.top, SWP_NOACTIVATE);
    }
    UpdateComboInsets();
    RefreshCombo();
    m_edgeShrinker.CheckShrink();
}

void KSmallGlidePad::OnTailTipMessage(const KPellixParams* bag) {
    if (!bag) return;
    const std::wstring page = bag->GetString(L"pagename");
    const int checkCurrentTip = bag->GetInt(L"checkcurtip", 1);
    OptResultInfo record;
    if (!rz::BuildProcessResultText(page, bag->GetString(L"arg1"), bag->GetString(L"arg2"), record)) return;
    if (!CanShowTailResult(page, record, checkCurrentTip)) return;
    m_edgeShrinker.Restore();
    rz::CallScriptBool(GetVM(), L"SqSetForceHideTail", true);
    rz::CallScriptBool(GetVM(), L"SFShowTail", false);
    EnableShrink(FALSE, kSpeedUpBlocker, TRUE);
    ::GetWindowRect(GetHwnd(), &m_savedRect);
}

bool KSmallGlidePad::CanShowTailResult(const std::wstring& pageName, const OptResultInfo& record, int checkCurrentTip) {
    rz::TailResultState state;
    state.checkCurrentTip = checkCurrentTip != 0;
    state.tipShowing = state.checkCurrentTip && KFloatTipMgr::Instance().GetShowingTipWindow() != nullptr;
    state.dragging = IsDragging();
    state.speedUpRunning = IsOptimizing();
    state.lastSkin = rz::GetLastSkinName();
    state.ballShown = rz::IsBallShowSetting() != 0;
    state.noInterrupt = IsNoInterrupt();
    if (!rz::CanShowTailResultNow(state)) return false;
    return m_resultTip.ShowResult(pageName, record) != 0;
}

bool KSmallGlidePad::TodayWeather(KDayWeather& day, int64_t* updated) {
    return m_weatherMgr && m_weatherMgr->GetWeatherData(0, day, updated);
}

LRESULT KSmallGlidePad::OnLockWeather(WPARAM wParam, LPARAM lParam) {
    PopControlNotifyAll();
    rz::WriteOperationInt(rz::ball_setting::kStartupPopPinned, 1);
    KDayWeather today;
    if (TodayWeather(today)) {
        KBallPops::ShowStartupWeatherTip(today, {}, 0, 0, GetStartupWeatherShowTime(), static_cast<int>(lParam),
                                         static_cast<int>(wParam), 0, 1);
    }
    return 0;
}

void KSmallGlidePad::StartWeatherPopTimer() {
    const bool soon = m_delayWeatherPop == 0 && m_memLoad < kBusyMemoryLoad;
    SetMemberTimer(&KSmallGlidePad::OnWeatherPopTimer, soon ? kWeatherPopSoonMs : kWeatherPopLaterMs);
}

void KSmallGlidePad::OnWeatherPopTimer() {
    switch (rz::NextWeatherPopStep(m_delayWeatherPop != 0, m_memLoad, m_weatherPopPostponement)) {
        case rz::WeatherPopStep::Wait:
            return;
        case rz::WeatherPopStep::Postpone:
            m_weatherPopPostponement += rz::kWeatherPopPostponeMs;
            return;
        case rz::WeatherPopStep::Ask:
            break;
    }
    KDayWeather today;
    int64_t updated = 0;
    bool shown = false;
    if (TodayWeather(today, &updated)) {
        shown = KBallPops::ShowStartupWeatherTip(today, {}, 0, 0, GetStartupWeatherShowTime(), 0, 0,
                                                 static_cast<int>(updated), 1);
    }
    rz::KLogQueue::Instance().Write(L"WeatherTab::GetFurtherWeatherItem %s", FormatDayWeatherDebug(today).c_str());
    if (m_weatherPopPostponement != 0) {
        rz::BallRecord()
            .Int(L"show_", shown ? 1 : 0)
            .Int(L"ram", m_memLoad)
            .Int(L"showtime", static_cast<int>(::GetTickCount() / 1000))
            .Int(L"number", m_weatherPopPostponement / rz::kWeatherPopPostponeMs)
            .Int(L"ver", 1)
            .WriteText(L"velm_ball_slowly");
    }
    KillMemberTimer(&KSmallGlidePad::OnWeatherPopTimer);
}

void KSmallGlidePad::NavigateShowWeatherPop() {
    KDayWeather today;
    int64_t updated = 0;
    if (!TodayWeather(today, &updated)) return;
    KBallPops::ShowStartupWeatherTip(today, {}, 0, 0, GetStartupWeatherShowTime(), 0, 0, static_cast<int>(updated), 1);
}

void KSmallGlidePad::OpenNewFeature(int from) {
    KDayWeather today;
    if (TodayWeather(today)) {
        if (KBallPops::ShowStartupWeatherTip(today, {}, 0, 0, kNoTimeout, 0, 0, 0, 1))
            rz::SetGlidePadStartupTipTime(rz::GetMonotonicNow().GetTime());
    } else {
        KDayWeather placeholder;
        rz::FillNewFeaturePlaceholder(placeholder);
        KBallPops::ShowStartupWeatherTip(placeholder, {}, 0, 1, kNoTimeout, 0, 0, 0, 1);
    }
    rz::ReportBallOpen(from);
}
