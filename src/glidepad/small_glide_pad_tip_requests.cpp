// The tips the ball asks for itself, and the tip test tool's hooks. Everything here runs on the
// ball's window thread.
#include "common/module_path.h"
#include "common/text.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_tip_requests.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "weather/warning_auto_hide_tip_clt.h"
#include "weather/weather_mgr_ex.h"
#include "weather/weather_tip_settings.h"

#include <climits>

namespace {

constexpr UINT kRightBallGuideMs = 1000;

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
            KDayWeather tomorrow;
            if (wParam == 0 && m_weatherMgr && m_weatherMgr->GetWeatherData(1, tomorrow)) {
                m_trueWeather = 0;
                m_weatherKindOverride = 0;
                rz::ShowTomorrowArrowTipPop(tomorrow);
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
