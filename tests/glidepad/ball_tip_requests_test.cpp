// The tips the ball asks for itself, through the pop-control stand-in to a tip manager served in
// this process, the clean-up result texts, and the tip test tool's hooks on a real ball.
#include "glidepad/ball_tip_requests.h"
#include "common/bundle.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "glidepad/ball_messages.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/paged_ball.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/served_tip_manager.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace rz;
using rz::test::PumpUntil;
using Values = std::map<std::wstring, std::wstring>;

namespace {

bool NolvetRefused(const std::string& tipName) {
    const std::string log = test::ReadFileBytes(test::SuiteFolder() + L"nolvet.log");
    return log.find("refused unknown tip: " + tipName) != std::string::npos;
}

}  // namespace

TEST(BallTipRequests, ReachTheTipManagerWithTheirValues) {
    test::ServedTipManager manager;
    ASSERT_TRUE(manager.Serving());

    EXPECT_TRUE(ShowMemoryTipPop(80, false, 5000000000));
    auto shown = manager.LastShown(L"seppdup_mem_tip");
    EXPECT_EQ(shown.config, (Values{{L"tiptype", L"7"}, {L"timeout", L"60"}}));
    EXPECT_EQ(shown.param, (Values{{L"tiptype", L"1"}, {L"score", L"80"}, {L"memsize", L"5000000000"}}));
    EXPECT_TRUE(ShowMemoryTipPop(50, true, 70));
    shown = manager.LastShown(L"seppdup_mem_tip");
    EXPECT_EQ(shown.config[L"tiptype"], L"6");
    EXPECT_EQ(shown.param[L"tiptype"], L"2");

    EXPECT_TRUE(ShowReleaseMemTipPop(3221225472));
    shown = manager.LastShown(L"speedup_release_mem_tip");
    EXPECT_EQ(shown.config, (Values{{L"tiptype", L"40"}, {L"timeout", L"60"}}));
    EXPECT_EQ(shown.param, (Values{{L"release_mem", L"3221225472"}}));

    EXPECT_TRUE(ShowStartupTrashTipPop());
    shown = manager.LastShown(L"startup_trash_warning_tip");
    EXPECT_EQ(shown.config, (Values{{L"tiptype", L"11"}, {L"priority", L"4"}, {L"timeout", L"90000"}}));
    EXPECT_EQ(shown.param[L"TrashSizeForUI"], L"12M");
    EXPECT_EQ(shown.param[L"CmdFmtForClean"], L"/src:%d /scan:0");
    EXPECT_EQ(shown.param[L"ScanTime"], L"1024");
    EXPECT_NE(shown.param[L"RunTime"], L"");

    // The tip manager's refusal is the request's.
    manager.SetAnswer(-7);
    EXPECT_FALSE(ShowReleaseMemTipPop(1));
    // Names the tip factory lacks never reach the tip manager.
    const size_t before = manager.Shown().size();
    EXPECT_FALSE(ShowSoftTipPop(L"测试软件", 1));
    EXPECT_FALSE(ShowTomorrowArrowTipPop(BuildTestDayWeather(0, L"2026-01-02")));
    EXPECT_EQ(manager.Shown().size(), before);
    EXPECT_TRUE(NolvetRefused("speedup_soft_tip"));
    EXPECT_TRUE(NolvetRefused("tomorrow_arrow_tip"));
}

TEST(BallTipRequests, WithoutThePopControlEveryRequestIsRefused) {
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\TAMCommon", L"ProgramPath", L""));
    EXPECT_FALSE(ShowMemoryTipPop(1, false, 1));
    EXPECT_FALSE(ShowReleaseMemTipPop(1));
    EXPECT_FALSE(ShowStartupTrashTipPop());
}

TEST(BallTipRequests, BuildsTheResultTextOfACleanUp) {
    const struct {
        const char* what;
        const wchar_t* page;
        const wchar_t* arg2;
        bool built;
        const wchar_t* text;
        const wchar_t* button;
        const wchar_t* command;
    } cases[] = {
        {"closed", L"black_process_tip", L"", true, L"已帮您关闭了a.exe", L"深度加速", L"/deepopt"},
        {"hung", L"hung_process_tip", L"", true, L"已帮您关闭了a.exe", L"深度加速", L"/deepopt"},
        {"cpu", L"high_cpu_process_tip", L"", true, L"加速成功，CPU占用降低a.exe%", L"深度加速", L"/deepopt"},
        {"residue", L"residual_process_clean", L"C:\\a.exe", true, L"已帮您关闭了a.exe残留进程", L"不再关闭",
         L"/cancelautoclean:\"C:\\a.exe\""},
        {"intercept", L"black_process_intercept", L"C:\\b c.exe", true, L"已帮您关闭了a.exe", L"不再关闭",
         L"/cancelintercept:\"C:\\b c.exe\""},
        {"a quote would add a key", L"residual_process_clean", L"x\" /velmexe:\"evil.exe", false, L"", L"", L""},
        {"a quote in the other command", L"black_process_intercept", L"\"", false, L"", L"", L""},
        {"a quote where no command takes it", L"black_process_tip", L"\"", true, L"已帮您关闭了a.exe", L"深度加速",
         L"/deepopt"},
        {"another page", L"weather_tip", L"", false, L"", L"", L""},
    };
    for (const auto& c : cases) {
        OptResultInfo record;
        ASSERT_EQ(BuildProcessResultText(c.page, L"a.exe", c.arg2, record), c.built) << c.what;
        EXPECT_EQ(record.text, c.text) << c.what;
        EXPECT_EQ(record.buttonText, c.button) << c.what;
        EXPECT_EQ(record.command, c.command) << c.what;
        if (c.built) {
            EXPECT_EQ(record.type, 1) << c.what;
            EXPECT_EQ(record.displayMilliseconds, 5000) << c.what;
        }
    }
}

TEST(BallTipRequests, ShowsACleanUpResultOnlyWhenNothingStandsInTheWay) {
    const auto with = [](auto change) {
        TailResultState state;
        change(state);
        return state;
    };
    const struct {
        const char* what;
        TailResultState state;
        bool shown;
    } cases[] = {
        {"nothing in the way", {}, true},
        {"a tip up", with([](auto& s) { s.tipShowing = true; }), false},
        {"a tip up, not checked", with([](auto& s) { s.tipShowing = true, s.checkCurrentTip = false; }), true},
        {"dragged", with([](auto& s) { s.dragging = true; }), false},
        {"speeding up", with([](auto& s) { s.speedUpRunning = true; }), false},
        {"network skin", with([](auto& s) { s.lastSkin = L"snet"; }), false},
        {"another skin", with([](auto& s) { s.lastSkin = L"glacier"; }), true},
        {"switched off", with([](auto& s) { s.ballShown = false; }), false},
        {"no interruptions", with([](auto& s) { s.noInterrupt = true; }), false},
    };
    for (const auto& c : cases) EXPECT_EQ(CanShowTailResultNow(c.state), c.shown) << c.what;
}

TEST(BallTipRequests, TheWeatherPopWaitsForMemoryTwelveTimesAtMost) {
    int postponement = 0, postponed = 0;
    while (NextWeatherPopStep(false, 95, postponement) == WeatherPopStep::Postpone && postponed < 100) {
        postponement += kWeatherPopPostponeMs;
        ++postponed;
    }
    EXPECT_EQ(postponed, 12);
    EXPECT_EQ(NextWeatherPopStep(false, 95, postponement), WeatherPopStep::Ask);
    EXPECT_EQ(NextWeatherPopStep(false, 89, 0), WeatherPopStep::Ask);
    EXPECT_EQ(NextWeatherPopStep(false, 90, 0), WeatherPopStep::Postpone);
    EXPECT_EQ(NextWeatherPopStep(true, 10, 0), WeatherPopStep::Wait);
    EXPECT_EQ(NextWeatherPopStep(true, 95, 120000), WeatherPopStep::Wait);
}

TEST(BallTipRequests, OffersTheRightBallGuideOnlyToACalmUndockedBall) {
    EXPECT_TRUE(ShouldOfferRightBallGuide(49, false));
    EXPECT_FALSE(ShouldOfferRightBallGuide(50, false));
    EXPECT_FALSE(ShouldOfferRightBallGuide(10, true));
}

TEST(BallTipRequests, BuildsTheTestWeatherOfEachKind) {
    const struct {
        int kind;
        const wchar_t *weather, *day, *night, *temp, *high, *low, *aqi, *pm25, *humidity, *wind, *level, *dressing;
    } cases[] = {
        {0, L"晴", L"晴", L"晴", L"23", L"26", L"18", L"97", L"34", L"80%", L"东南风", L"2", L"较冷"},
        {7, L"多云转阴", L"多云", L"阴", L"24", L"26", L"18", L"177", L"111", L"80%", L"东南风", L"2", L"较冷"},
        {9, L"扬沙", L"扬沙", L"扬沙", L"24", L"16", L"18", L"320", L"爆表", L"80%", L"东南风", L"7", L"较冷"},
        {10, L"", L"", L"", L"20", L"23", L"19", L"30", L"11", L"33%", L"微风", L"1", L""},
        {-1, L"", L"", L"", L"20", L"23", L"19", L"30", L"11", L"33%", L"微风", L"1", L""},
    };
    for (const auto& c : cases) {
        const KDayWeather day = BuildTestDayWeather(c.kind, L"2026-03-04");
        const std::vector<std::wstring> got = {day.strWeather,     day.strWeatherDay,   day.strWeatherNight,
                                               day.strTemp,        day.strTempHigh,     day.strTempLow,
                                               day.airQuality.aqi, day.airQuality.pm25, day.strSd,
                                               day.strWind,        day.strWindLevel,    day.strDressingIndex};
        const std::vector<std::wstring> expected = {c.weather, c.day,  c.night,    c.temp, c.high,  c.low,
                                                    c.aqi,     c.pm25, c.humidity, c.wind, c.level, c.dressing};
        EXPECT_EQ(got, expected) << c.kind;
        EXPECT_EQ(day.strCurTime, L"2026-03-04");
        EXPECT_EQ(day.strTime, L"2026-03-04");
    }
    TestWarning warning{};
    ASSERT_TRUE(TestWarningOf(3, warning));
    EXPECT_EQ(std::wstring(warning.detail), L"未来6小时内\\n12~14级大风");
    EXPECT_FALSE(TestWarningOf(4, warning));
}

namespace {

constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"150\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA["
    "::table <- -1;"
    "function SFShowTail(v) {}"
    "function SwitchTable(status, weather) { ::table = status; }"
    "function TestTable() { return ::table; }"
    "::resultHidden <- 0; function SvgOnSpeedUpResultTipHide() { ::resultHidden += 1; }"
    "::tailHeld <- 0; function SqSetForceHideTail(v) { if (v) ::tailHeld += 1; }"
    "function TestTailHeld() { return ::tailHeld; }"
    "function TestResultHidden() { return ::resultHidden; }"
    "]]></script></svg>";

class TestBall : public rz::test::PagedBall {
public:
    TestBall() : PagedBall(kPage) {}
    int Read(const wchar_t* function) { return CallScriptReadInt(GetVM(), function); }
};

// The test tool's file beside the host executable, taken away at the end.
class TestIni {
public:
    explicit TestIni(const std::string& text) : m_path(GetModuleDir(nullptr) + L"glidepad_tip_test.ini") {
        test::WriteFileBytes(m_path, text);
    }
    ~TestIni() { ::DeleteFileW(m_path.c_str()); }

private:
    std::wstring m_path;
};

class BallTestHooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    void SetUp() override {
        ASSERT_TRUE(m_manager.Serving());
        ASSERT_EQ(m_ball.CreateBallWindow(), 0);
        ASSERT_TRUE(PumpUntil([&] { return m_ball.IsPageReady(); }));
    }
    void TearDown() override {
        m_ball.Uninit();
        m_ball.Destroy();
        m_ball.StopHardwareSampler();
    }
    LRESULT Send(UINT message, WPARAM wParam) { return ::SendMessageW(m_ball.GetHwnd(), message, wParam, 0); }

    test::ServedTipManager m_manager;
    TestBall m_ball;
};

}  // namespace

TEST_F(BallTestHooks, AskForTheirTipsWithTheTestValues) {
    const TestIni ini(
        "[speedup_release_mem_tip]\r\nmemory=6442450944\r\n[seppdup_mem_tip]\r\nmemory=300\r\nscore=61\r\n");
    EXPECT_EQ(Send(WM_GLIDEPAD_TEST_MEMORY_TIP, 0), 0);
    EXPECT_EQ(m_manager.LastShown(L"speedup_release_mem_tip").param[L"release_mem"], L"6442450944");
    Send(WM_GLIDEPAD_TEST_MEMORY_TIP, 1);
    EXPECT_EQ(m_manager.LastShown(L"seppdup_mem_tip").param,
              (Values{{L"tiptype", L"1"}, {L"score", L"61"}, {L"memsize", L"300"}}));
    Send(WM_GLIDEPAD_TEST_MEMORY_TIP, 2);
    EXPECT_EQ(m_manager.LastShown(L"seppdup_mem_tip").param,
              (Values{{L"tiptype", L"2"}, {L"score", L"50"}, {L"memsize", L"70"}}));
    Send(WM_GLIDEPAD_TEST_TRASH_TIP, 0);
    EXPECT_EQ(m_manager.LastShown(L"startup_trash_warning_tip").config[L"priority"], L"4");
    const size_t asked = m_manager.Shown().size();
    Send(WM_GLIDEPAD_TEST_MEMORY_TIP, 9);
    EXPECT_EQ(m_manager.Shown().size(), asked) << "an unknown case asks for nothing";
}

TEST_F(BallTestHooks, AMissingTestFileGivesZeros) {
    Send(WM_GLIDEPAD_TEST_MEMORY_TIP, 1);
    EXPECT_EQ(m_manager.LastShown(L"seppdup_mem_tip").param,
              (Values{{L"tiptype", L"1"}, {L"score", L"0"}, {L"memsize", L"0"}}));
}

TEST_F(BallTestHooks, KeepTheTestWeatherUntilRealWeatherIsTurnedBackOn) {
    Send(WM_GLIDEPAD_TEST_WEATHER_KIND, 7);
    EXPECT_EQ(m_ball.TrueWeatherFlag(), 0);
    EXPECT_EQ(m_ball.WeatherKindOverride(), 7);
    EXPECT_TRUE(NolvetRefused("tomorrow_arrow_tip"));

    // Any other test case shows real weather again.
    Send(WM_GLIDEPAD_TEST_STATUS, 3);
    EXPECT_EQ(m_ball.TrueWeatherFlag(), 1);
    EXPECT_EQ(m_ball.Read(L"TestTable"), 3);

    KPellixIpcCall debug(L"KSmallGlidePad");
    debug.SetInt(L"bIsTrueWeather", 0);
    debug.SetInt(L"WeatherKind", 5);
    EXPECT_EQ(debug.Call(L"SetGlidePadDebugInfo"), 0);
    EXPECT_EQ(m_ball.TrueWeatherFlag(), 0);
    EXPECT_EQ(m_ball.WeatherKindOverride(), 5);
}

TEST_F(BallTestHooks, TheResultTipsEndPutsTheBallBackWhereItStood) {
    const HWND window = m_ball.GetHwnd();
    ::SetWindowPos(window, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT before{};
    ::GetWindowRect(window, &before);
    // Nothing was saved yet: the ball stays.
    m_ball.OnSpeedUpResultTipHide();
    EXPECT_EQ(m_ball.Read(L"TestResultHidden"), 1);
    RECT after{};
    ::GetWindowRect(window, &after);
    EXPECT_TRUE(::EqualRect(&before, &after));

    m_ball.SnapToNearestEdge();
    RECT saved{};
    ::GetWindowRect(window, &saved);
    ::SetWindowPos(window, nullptr, saved.left + 40, saved.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_ball.OnSpeedUpResultTipHide();
    ::GetWindowRect(window, &after);
    EXPECT_EQ(after.top, saved.top);
    EXPECT_EQ(after.bottom - after.top, saved.bottom - saved.top);
}

TEST_F(BallTestHooks, ACleanUpResultOfAnotherProcessShowsInTheResultStrip) {
    ASSERT_TRUE(PumpUntil([&] { return m_ball.ResultTip().IsPageReady(); }));
    const auto notify = [](const wchar_t* page, const wchar_t* arg2) {
        KPellixIpcCall call(L"KSmallGlidePad");
        call.SetString(L"pagename", page);
        call.SetString(L"arg1", L"a.exe");
        call.SetString(L"arg2", arg2);
        call.SetInt(L"checkcurtip", 0);
        return call.Call(L"NotifyShowLittleTailTip");
    };
    const auto strip = [&] { return ::IsWindowVisible(m_ball.ResultTip().GetHwnd()) != FALSE; };
    // Refused: a quote that would end the command's value, and a page that shows nothing.
    ASSERT_EQ(notify(L"residual_process_clean", L"x\" /velmexe:\"evil.exe"), 0);
    ASSERT_EQ(notify(L"weather_tip", L""), 0);
    // The status table's test message comes after them in the window's queue.
    ::PostMessageW(m_ball.GetHwnd(), WM_GLIDEPAD_TEST_STATUS, 5, 0);
    ASSERT_TRUE(PumpUntil([&] { return m_ball.Read(L"TestTable") == 5; }));
    EXPECT_FALSE(strip());
    EXPECT_EQ(m_ball.Read(L"TestTailHeld"), 0);

    ASSERT_EQ(notify(L"residual_process_clean", L"C:\\a.exe"), 0);
    ASSERT_TRUE(PumpUntil(strip));
    EXPECT_EQ(m_ball.Read(L"TestTailHeld"), 1);
    m_ball.ResultTip().ForceHide();
    EXPECT_FALSE(strip());
    EXPECT_EQ(m_ball.Read(L"TestResultHidden"), 1) << "the strip's end reaches the ball";
}

TEST_F(BallTestHooks, PinningTheWeatherTipRemembersThePin) {
    test::RegistryScratch registry;
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_float_startuppop_lastpined");
    ASSERT_NE(g_uMsgLockWeather, 0u);
    EXPECT_EQ(::SendMessageW(m_ball.GetHwnd(), g_uMsgLockWeather, 1, 1), 0);
    int pinned = 0;
    EXPECT_TRUE(RegReadInt(L"float_startuppop_lastpined", pinned));
    EXPECT_EQ(pinned, 1);
}
