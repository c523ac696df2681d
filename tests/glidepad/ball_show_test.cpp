// The ball's real window shown and hidden by the show setting, full-screen and no-interrupt
// notices over the messaging library, its status table, its hide lock and its one-second tick.
#include "common/ball_commands.h"
#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_tick.h"
#include "glidepad/ball_visibility.h"
#include "glidepad/k_no_interrupt.h"
#include "glidepad/k_no_interrupt_def.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/child_process.h"
#include "support/page_pump.h"
#include "support/paged_ball.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"
#include "weather/city_number.h"
#include "weather/weather_cache.h"
#include "weather/weather_mgr_ex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

// The page records what the ball tells it; the test reads the records back through functions.
constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"150\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA["
    "::shown <- 0; ::table <- -1; ::hardInfo <- 0; ::tail <- -1;"
    "function SFShowTail(v) {}"
    "function SFShowGlidePad() { ::shown += 1; }"
    "function SwitchTable(status, weather) { ::table = status; }"
    "function SqSetHardInfo(cpu, mem, up, down) { ::hardInfo += 1; }"
    "function ShowTailAnim(on) { ::tail = on ? 1 : 0; }"
    "::weatherCalls <- 0; ::temperature <- \"\";"
    "function SqOnWeatherUpdata(weather, temperature) { ::weatherCalls += 1; ::temperature = temperature; }"
    "function TestWeatherCalls() { return ::weatherCalls; }"
    "function TestTemperature() { return ::temperature.tointeger(); }"
    "function TestShown() { return ::shown; }"
    "function TestTable() { return ::table; }"
    "function TestHardInfo() { return ::hardInfo; }"
    "function TestTail() { return ::tail; }"
    "::status <- -1; function SqSetStatus(s) { ::status = s; } function TestStatus() { return ::status; }"
    "::gameLook <- 0; function SqRestoreCore() { ::gameLook += 10; } function SvgInGameMode() { ::gameLook += 1; }"
    "function TestGameLook() { return ::gameLook; }"
    "]]></script></svg>";

// The test plays the tray's part by creating this event itself; the ball finds it by name.
constexpr wchar_t kTrayBusyEvent[] = L"ombrel{8ABB6B8B-C08D-4cb4-B289-4626AD20F5C9}";
constexpr wchar_t kSwitchTableEvent[] = L"SwitchTable_{FBA7C0DD-F5CE-47cf-9C6A-778EC98C5BA4}";

// The real ball with the page above. The page's functions merely count or store what they are
// told, so a test sees the calls that actually arrived in the script.
class TestBall : public rz::test::PagedBall {
public:
    explicit TestBall(KWeatherMgrEx* weather = nullptr) : PagedBall(kPage, weather) {}
    // Runs the function in the page's own script machine and gives its integer result, so the page
    // has to be loaded first.
    int Read(const wchar_t* function) { return CallScriptReadInt(GetVM(), function); }
};

// Hears the status the ball announces.
class TableListener {
public:
    // Stores what the event carried and counts it. A missing value is kept as -100, which cannot
    // be mistaken for the -1 that the tests send as weather.
    int32_t OnEvent(const wchar_t*, pellix::IParamBag* params, int32_t) {
        m_status = KPellixParams(params).GetInt(L"status", -100);
        m_weather = KPellixParams(params).GetInt(L"weather", -100);
        ++m_count;
        return 0;
    }
    // Atomic, so that the callback may arrive on another thread than the one that polls these
    // values while pumping.
    std::atomic<int> m_status = -100;
    std::atomic<int> m_weather = -100;
    std::atomic<int> m_count = 0;
};

// Publishes the notice through the messaging library, so it reaches a ball that has subscribed.
// The assertion ends this helper but not the calling test.
void FireNotice(int noint, int fullscreen, int playgame) {
    KPellixIpcCall event(nullptr);
    event.SetInt(L"noint", noint);
    event.SetInt(L"fullscreen", fullscreen);
    event.SetInt(L"playgame", playgame);
    ASSERT_EQ(event.Fire(KNoInterruptDef::kNoInterruptNotice), 0);
}

// True when `upper` lies above `lower` in the z-order.
bool IsAbove(HWND upper, HWND lower) {
    // Walks the top-level windows from the top down, so whichever of the two is met first lies
    // higher. If neither is found the answer is false.
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (window == upper) return true;
        if (window == lower) return false;
    }
    return false;
}

BOOL CALLBACK DestroyIfOwnedBy(HWND window, LPARAM owner) {
    if (::GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner)) ::DestroyWindow(window);
    // TRUE keeps the enumeration going, since the ball may own more than one popup.
    return TRUE;
}

// The tray host's part in turning the ball on and off: it answers the show setting's load check
// with the setting-changed broadcast, code 2.
LRESULT CALLBACK RelayShowSetting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kShowSettingWritten = 0x40000;
    // Registering a message yields 0 on failure, and 0 is also WM_NULL; without the second
    // condition the relay could answer ordinary null messages.
    if (message == g_uMsgGlidePadCheckLoad && message != 0 && wParam == kShowSettingWritten)
        ::PostMessageW(HWND_BROADCAST, g_uMsgGlidePadCommand, 2, 0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool TopMost(HWND window) { return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Gives each test a real ball window with its page loaded and visible. Much of what the tests
// trigger arrives through posted messages or the messaging library, so they pump messages until
// the effect shows instead of checking at once.
class BallShow : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The messaging library, the engine and this thread's
    // engine state have to be in place before a ball can create its page.
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }

    // A ball whose settings live in a folder of the test's own, up with its page and shown.
    void SetUp() override {
        // Set before the window is created, so that the ball takes its files from the scratch
        // folder from the start.
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        ASSERT_TRUE(::CreateDirectoryW((m_suite / L"data").c_str(), nullptr));
        // The commands under test write settings through the suite's own functions rather than
        // through m_registry, so it has to be told their names.
        m_registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_ombrel_glidepad_show");
        m_registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_ombrel_glidepad_closetemporarily");
        m_registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_use_speedup_ball");
        ASSERT_EQ(m_ball.CreateBallWindow(), 0);
        m_window = m_ball.GetHwnd();
        // The page loads while messages are pumped. Showing the ball or reading from the script
        // before this point would find no page to call.
        ASSERT_TRUE(PumpUntil([&] { return m_ball.IsPageReady(); }));
        m_ball.ShowGlidePad(TRUE, L"test");
        ASSERT_TRUE(::IsWindowVisible(m_window));
    }
    // Under Wine a hidden top-most popup that a window owns, as the page's tooltip is, holds that
    // window below other top-most windows and keeps it from becoming top-most again, whatever
    // it asks; tests of the z-order take the tooltip away first.
    void DropOwnedPopups() {
        ::EnumThreadWindows(::GetCurrentThreadId(), &DestroyIfOwnedBy, reinterpret_cast<LPARAM>(m_window));
    }
    // Also runs after a failed SetUp, so these calls can meet a ball that has no window yet. The
    // ball is hidden and wound down before its window is destroyed.
    void TearDown() override {
        m_ball.ShowWindow(FALSE);
        m_ball.Uninit();
        m_ball.Destroy();
        m_ball.StopHardwareSampler();
    }

    // Members are destroyed in reverse order: the ball goes first, while its settings and folder
    // still exist.
    test::RegistryScratch m_registry;
    test::ScratchFolder m_suite;
    TestBall m_ball;
    HWND m_window = nullptr;
};

TEST_F(BallShow, AFullScreenProgramHidesTheBallAndItsEndBringsItBack) {
    m_ball.SubscribeNoInterrupt();
    // Manual reset, so the event stays set however often the ball looks at it. It is set before
    // the notice goes out and reset before the end is announced, so event and notice agree at both
    // moments.
    const UniqueHandle busy(::CreateEventW(nullptr, TRUE, FALSE, kTrayBusyEvent));
    ASSERT_TRUE(busy);
    ::SetEvent(busy.get());
    FireNotice(0, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(m_window); }));
    EXPECT_TRUE(m_ball.IsFullScreenState());

    // Read while the ball is hidden; the page must then hear of exactly one further showing.
    const int shown = m_ball.Read(L"TestShown");
    ::ResetEvent(busy.get());
    FireNotice(0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_window) != FALSE; }));
    EXPECT_FALSE(m_ball.IsFullScreenState());
    EXPECT_EQ(m_ball.Read(L"TestShown"), shown + 1);
}

TEST_F(BallShow, TheRecheckBringsTheBallBackOnceTheFullScreenProgramIsGone) {
    const UniqueHandle busy(::CreateEventW(nullptr, TRUE, FALSE, kTrayBusyEvent));
    ASSERT_TRUE(busy);
    ::SetEvent(busy.get());
    // Called directly, without a subscription, because this test is about what follows when the
    // closing notice fails to come.
    m_ball.OnNoInterruptNotify(0, 1, 0, {});
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(m_window); }));
    ::ResetEvent(busy.get());
    // No notice comes: the 5-second recheck sees the busy event gone.
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_window) != FALSE; }, 20000));
}

TEST_F(BallShow, NoInterruptDropsTopMostUntilItEnds) {
    DropOwnedPopups();
    m_ball.SetTopMost(TRUE, L"test");
    ASSERT_TRUE(TopMost(m_window));
    KNoInterrupt mode;
    // The mode is switched before the notice is delivered, here and at the end, so that a ball
    // which checks the mode finds the state it is being told about.
    ASSERT_EQ(mode.SetAuto(), 1);
    m_ball.OnNoInterruptNotify(1, 0, 0, {});
    ASSERT_TRUE(PumpUntil([&] { return !TopMost(m_window); }));
    EXPECT_TRUE(m_ball.IsNoInterruptState());
    // This mode takes away the top-most place and nothing else; hiding is left to the full-screen
    // case.
    EXPECT_TRUE(::IsWindowVisible(m_window));

    ASSERT_EQ(mode.ResetAuto(), 1);
    m_ball.OnNoInterruptNotify(0, 0, 0, {});
    ASSERT_TRUE(PumpUntil([&] { return TopMost(m_window); }));
    EXPECT_FALSE(m_ball.IsNoInterruptState());
}

TEST_F(BallShow, AnotherProgramsWindowOverTheBallRaisesItAtItsOwnSize) {
    DropOwnedPopups();
    ::SetWindowPos(m_window, nullptr, 100, 100, 320, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_ball.SetTopMost(TRUE, L"test");
    // Over the probe point, 125 right and 100 down of the ball's corner.
    test::ChildProcess cover(L"\"" + test::TestProgramFolder() + L"cover_window.exe\" 200 150 500 350");
    ASSERT_TRUE(cover.WaitForOutput("ready", 30000)) << cover.Output();
    const HWND other = ::FindWindowW(L"CoverWindow", L"cover");
    ASSERT_TRUE(other);
    ASSERT_TRUE(PumpUntil([&] { return IsAbove(other, m_window); }));

    ::SendMessageW(m_window, WM_TIMER, kKeepOnTopTimer, 0);
    // The timer message was sent, not posted, so the ball has already dealt with it and no pumping
    // is needed.
    EXPECT_TRUE(IsAbove(m_window, other));
    // The window was set to a width of 320 above. Raising it brings back the 300 x 200 of the page
    // and leaves the left edge where it was.
    RECT rect{};
    ::GetWindowRect(m_window, &rect);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    EXPECT_EQ(rect.left, 100);

    // Created without being shown: a window with this title is enough to make the ball hold back.
    const HWND lock = ::CreateWindowExW(0, L"STATIC", kLockScreenWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr);
    ASSERT_TRUE(lock);
    ::SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The other window has to be on top again first, or the check after the timer would say
    // nothing about the lock screen.
    ASSERT_TRUE(PumpUntil([&] { return IsAbove(other, m_window); }));
    ::SendMessageW(m_window, WM_TIMER, kKeepOnTopTimer, 0);
    EXPECT_TRUE(IsAbove(other, m_window)) << "not raised over the lock screen";
    ::DestroyWindow(lock);
}

TEST_F(BallShow, TheDailyReportsAreWrittenOnceACalendarDay) {
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    // Clears the time of the last report, so the first timer message counts as the first of the
    // day.
    m_registry.Remove(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_ombrel_glidepad_active_report_time");
    m_registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_ombrel_glidepad_active_report_time");
    // Counts the daily records in the whole file. Earlier ones may be there, so the test compares
    // with the count at its start.
    const auto records = [] {
        const std::string file = test::ReadFileBytes(telvo::RecordFilePath());
        int count = 0;
        for (size_t at = file.find(" velm_ball_menu:4930 "); at != std::string::npos;
             at = file.find(" velm_ball_menu:4930 ", at + 1))
            ++count;
        return count;
    };
    const int before = records();
    ::SendMessageW(m_window, WM_TIMER, kDailyReportTimer, 0);
    ASSERT_TRUE(PumpUntil([&] { return records() == before + 1; }));
    int stored = 0;
    ASSERT_TRUE(RegReadInt(kActiveReportTimeSetting, stored));
    // Widened to 64 bits before the subtraction, to match the type of _time64.
    EXPECT_TRUE(std::abs(int64_t(stored) - _time64(nullptr)) < 60);

    ::SendMessageW(m_window, WM_TIMER, kDailyReportTimer, 0);
    // Two days back, 172800 seconds, is a different calendar day whatever the time of day, so the
    // next timer message reports again.
    ASSERT_TRUE(WriteOperationInt(kActiveReportTimeSetting, stored - 2 * 86400));
    ::SendMessageW(m_window, WM_TIMER, kDailyReportTimer, 0);
    ASSERT_TRUE(PumpUntil([&] { return records() == before + 2; }));
    // Three timer messages gave two records. A record is waited for rather than expected at once,
    // so the silent second run is judged here, after the third one's record has arrived.
    EXPECT_EQ(records(), before + 2) << "the second run of the day wrote nothing";
}

TEST_F(BallShow, TheShowSettingHidesAndShowsTheBall) {
    WriteBallShowSetting(0);
    // Code 2 tells the ball that a setting has changed; it then reads the show setting and follows
    // it. SendMessageW returns when that is done, so visibility can be checked directly.
    EXPECT_EQ(::SendMessageW(m_window, g_uMsgGlidePadCommand, 2, 0), 1);
    EXPECT_FALSE(::IsWindowVisible(m_window));

    WriteBallShowSetting(1);
    EXPECT_EQ(::SendMessageW(m_window, g_uMsgGlidePadCommand, 2, 0), 1);
    EXPECT_TRUE(::IsWindowVisible(m_window));
}

// The commands do not hide or show the window by themselves here. They write the show setting and
// ask for a load check, the relay window answers with the broadcast, and the ball follows the
// setting it then reads.
TEST_F(BallShow, TheCloseCommandHidesTheBallAndTheGameModeAndSpeedUpBallCommandsShowIt) {
    WNDCLASSW relayClass{};
    relayClass.lpfnWndProc = &RelayShowSetting;
    relayClass.hInstance = ::GetModuleHandleW(nullptr);
    relayClass.lpszClassName = L"BallShowRelay";
    ::RegisterClassW(&relayClass);
    // An ordinary top-level window, though it stays hidden: broadcasts reach those, but not
    // message-only windows.
    const HWND relay = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"BallShowRelay", L"relay", WS_POPUP, 0, 0, 1, 1, nullptr,
                                         nullptr, relayClass.hInstance, nullptr);
    ASSERT_TRUE(relay);
    // Sends the command through the messaging library, as another process would. A result of 0
    // means the call was delivered; the effect follows later and is pumped for.
    const auto navigate = [](const wchar_t* command) {
        KPellixIpcCall call(L"KSmallGlidePad");
        call.SetString(L"cmd", command);
        return call.Call(L"Navigate");
    };

    ASSERT_EQ(navigate(L"closeglidepad"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(m_window); }));
    // The setting is changed along with the window, so the ball would stay away at its next start
    // too.
    EXPECT_EQ(IsBallShowSetting(), 0);

    ASSERT_EQ(navigate(L"gamemodeopt"), 0);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_window) != FALSE; }));
    EXPECT_EQ(IsBallShowSetting(), 1);

    // The speed-up ball request brings a ball that was switched off back.
    ASSERT_EQ(navigate(L"closeglidepad"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(m_window); }));
    ASSERT_EQ(navigate(L"OpenSpeedupBall"), 0);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_window) != FALSE; }));
    EXPECT_EQ(IsBallShowSetting(), 1);
    ::DestroyWindow(relay);
}

TEST_F(BallShow, AGameMarkShowsAndTheUsualTableReturns) {
    TableListener listener;
    ASSERT_TRUE(SubscribeIpcEvent(kSwitchTableEvent, &listener, &TableListener::OnEvent));
    // As game mode marks the ball over the messaging library.
    const auto modify = [](int add, int remove, int game) {
        KPellixIpcCall call(L"KSmallGlidePad");
        // add and remove are single statuses, and 0 stands for none. A weather of -1 is passed on
        // to listeners as it is.
        call.SetInt(L"add", add);
        call.SetInt(L"remove", remove);
        call.SetInt(L"weather", -1);
        call.SetInt(L"gameid", game);
        return call.Call(L"ModifyGlidePadStatus");
    };

    ASSERT_EQ(modify(4, 0, 7), 0);
    // The page and the event's listeners are told separately, so the wait is for both.
    ASSERT_TRUE(PumpUntil([&] { return m_ball.Read(L"TestTable") == 4 && listener.m_status == 4; }));
    EXPECT_EQ(m_ball.GetShownStatus(), 4);
    EXPECT_EQ(m_ball.CurrentGameId(), 7);
    EXPECT_EQ(listener.m_weather, -1);

    ASSERT_EQ(modify(0, 4, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_ball.Read(L"TestTable") == 0 && listener.m_status == 0; }));

    // Status 5 is never removed again, so nobody may add it; a status that does not change the
    // current one switches nothing.
    const int count = listener.m_count;
    ASSERT_EQ(modify(5, 0, 0), 0);
    ASSERT_EQ(modify(16, 0, 0), 0);
    ASSERT_EQ(modify(0, 0, 9), 0);
    // The last call changes nothing but the game id. Its arrival shows that the two calls before
    // it have been handled, so the checks below do not pass just because nothing has come in yet.
    ASSERT_TRUE(PumpUntil([&] { return m_ball.CurrentGameId() == 9; }));
    EXPECT_EQ(m_ball.Read(L"TestTable"), 0);
    EXPECT_EQ(m_ball.GetCurrentStatus(), 16) << "16 becomes current, but its table is never shown";
    EXPECT_EQ(listener.m_count, count);
    // The listener lives on this test's stack, so the library has to let go of it before the
    // function ends.
    UnsubscribeIpcEvent(kSwitchTableEvent, &listener, &TableListener::OnEvent);
}

// The game-mode command puts the ball in its game look once, and only while a game runs.
TEST_F(BallShow, TheGameModeCommandGivesTheBallItsGameLookOnceInAGame) {
    // Hands the command to the ball directly, without the messaging library, so the page's count
    // can be read right after it.
    const auto gameModeOpt = [&] {
        KPellixParams bag;
        bag.Bag()->SetString(L"cmd", L"GameModeOpt");
        m_ball.Navigate(bag.Bag());
    };
    gameModeOpt();
    EXPECT_EQ(m_ball.Read(L"TestGameLook"), 0) << "no game runs";
    // The game detector holds this event set while a game runs.
    const UniqueHandle game(::CreateEventW(nullptr, TRUE, TRUE, KNoInterruptDef::kGameEvent));
    ASSERT_TRUE(game);
    ASSERT_TRUE(KSmallGlidePad::IsInGameModeLook()) << "the look's switch is on unless the game-mode file says 0";
    gameModeOpt();
    // The page adds 10 for the restored core and 1 for the game look, so 11 means one of each. A
    // second round would give 22.
    EXPECT_EQ(m_ball.Read(L"TestGameLook"), 11) << "the core comes back, then the game look";
    gameModeOpt();
    EXPECT_EQ(m_ball.Read(L"TestGameLook"), 11) << "once a run";
}

TEST_F(BallShow, GameModeMarksTheBallWithTheRunningGameUntilItEnds) {
    KSpdGameModelMgr games;
    GameWindowRecord game;
    // Three different numbers, so that the check on 77 proves the ball received tid and not one of
    // the others.
    game.pid = 10;
    game.gid = 70;
    game.tid = 77;
    games.OnGameNotify(1, {game});
    ASSERT_TRUE(games.InGameMode());
    ASSERT_TRUE(PumpUntil([&] { return m_ball.Read(L"TestTable") == 4; }));
    EXPECT_EQ(m_ball.GetShownStatus(), 4);
    EXPECT_EQ(m_ball.CurrentGameId(), 77);

    // An empty list ends game mode: the usual table returns and the game id falls back to 0, not
    // to the last game.
    games.OnGameNotify(0, {});
    ASSERT_TRUE(PumpUntil([&] { return m_ball.Read(L"TestTable") == 0; }));
    EXPECT_EQ(m_ball.CurrentGameId(), 0);
}

TEST_F(BallShow, AnotherWindowsCloseRequestOpensTheConfirmationUntilTheBallHides) {
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetInt(L"MenuX", 500);
    call.SetInt(L"MenuY", 300);
    // Tells the centre who asked. The name is kept as FromType, and a later test shows that it is
    // also the object to be told the outcome.
    call.SetString(L"FromType", L"KFloatSubMenuWin");
    call.SetInt(L"FromInt", 3);
    ASSERT_EQ(call.Call(L"ShowConfirmDlg"), 0);
    // The centre belongs to the ball and outlives its own window, so the reference stays valid
    // while GetHwnd goes from null to a window and back.
    KFloatSettingCenter& center = m_ball.SettingCenter();
    ASSERT_TRUE(PumpUntil([&] { return center.GetHwnd() && ::IsWindowVisible(center.GetHwnd()); }));
    EXPECT_EQ(center.FromType(), L"KFloatSubMenuWin");
    EXPECT_TRUE(center.ContactEdit().IsVisible());

    m_ball.ShowWindow(FALSE);
    ASSERT_TRUE(PumpUntil([&] { return !center.GetHwnd(); }));
    // The edit field has a window of its own, which has to go together with the centre's.
    EXPECT_FALSE(center.ContactEdit().GetHwnd());
}

TEST_F(BallShow, HidingTheBallClosesTheCentresBesideIt) {
    // Called without a position or requester, which the ball accepts as well.
    ASSERT_EQ(KPellixIpcCall(L"KSmallGlidePad").Call(L"ShowConfirmDlg"), 0);
    KFloatSettingCenter& center = m_ball.SettingCenter();
    ASSERT_TRUE(PumpUntil([&] { return center.GetHwnd() && ::IsWindowVisible(center.GetHwnd()); }));
    m_ball.ShowSkinCenter();
    ASSERT_TRUE(PumpUntil([&] { return m_ball.SkinCenter().GetHwnd() != nullptr; }));

    // The previous test hid the bare window; this one takes the ball's regular way of hiding and
    // expects both centres to close.
    m_ball.ShowGlidePad(FALSE, L"test");
    EXPECT_TRUE(PumpUntil([&] { return !center.GetHwnd(); })) << "the settings centre";
    EXPECT_TRUE(PumpUntil([&] { return !m_ball.SkinCenter().GetHwnd(); })) << "the skin centre";
}

// A window that asked for the close confirmation and hears whether the ball was closed.
class Requester {
public:
    explicit Requester(const wchar_t* object) : m_object(object) {
        pellix::IServer* server = GetIpcInterface();
        // The method is registered before serving starts, so a notice cannot arrive at an object
        // without a handler.
        server->RegisterMethod(object, L"OnFloatSettingNotify",
                               PellixExecWrap<Requester>::Create(this, &Requester::OnNotify));
        started = server->StartServing(object) == pellix::kOk;
    }
    // The registered method holds a pointer to this object, so the name has to be removed before
    // the object goes. Copying is ruled out for the same reason.
    ~Requester() { GetIpcInterface()->RemoveObject(m_object); }
    Requester(const Requester&) = delete;
    Requester& operator=(const Requester&) = delete;

    int32_t OnNotify(pellix::IParamBag* in, pellix::IParamBag*) {
        // Anything but an explicit 1 counts as kept, including a call without parameters.
        const int closed = in ? in->GetInt(L"IsCloseSmartBall", -1) : -1;
        (closed == 1 ? closedCount : keptCount) += 1;
        return 0;
    }
    std::atomic<int> keptCount = 0;
    std::atomic<int> closedCount = 0;
    bool started = false;

private:
    // The pointer is stored, not the text, so the name has to outlive the object; the test passes
    // literals.
    const wchar_t* m_object;
};

TEST_F(BallShow, ANewRequesterOfTheConfirmationRelievesTheOldOne) {
    Requester first(L"KTestRequesterOne");
    Requester second(L"KTestRequesterTwo");
    ASSERT_TRUE(first.started && second.started);
    const auto ask = [](const wchar_t* from) {
        KPellixIpcCall call(L"KSmallGlidePad");
        call.SetInt(L"MenuX", 500);
        call.SetInt(L"MenuY", 300);
        call.SetString(L"FromType", from);
        call.SetInt(L"FromInt", 3);
        return call.Call(L"ShowConfirmDlg");
    };
    KFloatSettingCenter& center = m_ball.SettingCenter();
    ASSERT_EQ(ask(L"KTestRequesterOne"), 0);
    ASSERT_TRUE(PumpUntil([&] { return center.FromType() == L"KTestRequesterOne"; }));
    ASSERT_EQ(ask(L"KTestRequesterTwo"), 0);
    // The first requester learns that the ball was kept as soon as the second takes its place, so
    // it is not left waiting for an answer that would go to someone else.
    ASSERT_TRUE(PumpUntil([&] { return first.keptCount == 1; }));
    EXPECT_EQ(center.FromType(), L"KTestRequesterTwo");

    // Closing for good tells the current requester, closes the window and writes the show setting
    // as 0. The relieved requester must not hear of it.
    center.OnCloseForever();
    ASSERT_TRUE(PumpUntil([&] { return second.closedCount == 1 && !center.GetHwnd(); }));
    EXPECT_EQ(first.closedCount, 0);
    EXPECT_EQ(IsBallShowSetting(), 0);
}

TEST_F(BallShow, TheOpenPanelMessageShowsTheSettingsPage) {
    ::PostMessageW(m_window, WM_GLIDEPAD_OPEN_PANEL, 0, 0);
    KFloatSettingCenter& center = m_ball.SettingCenter();
    ASSERT_TRUE(PumpUntil([&] { return center.GetHwnd() && ::IsWindowVisible(center.GetHwnd()); }));
    // The same window serves the close confirmation and the settings; the tab and the source
    // number show that it opened as settings, without the question field.
    EXPECT_EQ(center.CurTab(), 2);
    EXPECT_EQ(center.FromInt(), 1);
    EXPECT_FALSE(center.QuestionEdit().IsVisible());
    center.Close();
    ASSERT_TRUE(PumpUntil([&] { return !center.GetHwnd(); }));
}

TEST_F(BallShow, TheHideLockKeepsTheBallClearAndTheLastUnlockPutsItBack) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The window is 200 high, so from 220 above the work area's bottom it leaves 20 free. The lock
    // below asks for 40, which forces a move.
    const POINT home{work.left + 200, work.bottom - 220};
    ::SetWindowPos(m_window, nullptr, home.x, home.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const auto at = [&](LONG x, LONG y) {
        RECT rect{};
        ::GetWindowRect(m_window, &rect);
        return rect.left == x && rect.top == y;
    };

    // The rectangle gives the margin wanted on each side. For 40 at the bottom the top has to be
    // 40 + 200 = 240 above the work area's end; the left edge already fits and stays.
    NotifyBallHideLock(1, {0, 0, 0, 40}, L"first");
    ASSERT_TRUE(PumpUntil([&] { return at(home.x, work.bottom - 240); }));
    EXPECT_TRUE(m_ball.IsHideLocked());
    // Locks are kept by name. The second one is taken before the first is released, so the ball
    // stays locked and does not jump back in between.
    NotifyBallHideLock(1, {0, 0, 0, 0}, L"second");
    NotifyBallHideLock(0, {0, 0, 0, 0}, L"first");
    NotifyBallHideLock(1, {0, 0, 0, 0}, L"");
    ASSERT_TRUE(PumpUntil([&] { return m_ball.IsHideLocked() && at(home.x, work.bottom - 240); }));
    NotifyBallHideLock(0, {0, 0, 0, 0}, L"second");
    // With the last lock gone the ball returns to where it stood before the first, not to a
    // position computed from the margins.
    ASSERT_TRUE(PumpUntil([&] { return at(home.x, home.y); }));
    EXPECT_FALSE(m_ball.IsHideLocked());
}

TEST_F(BallShow, TheTickFeedsOnlyAVisibleBallsPage) {
    // Taken as a starting value, because the ball's own timer may already have fed the page while
    // the fixture was pumping.
    const int before = m_ball.Read(L"TestHardInfo");
    m_ball.OnSecondTick();
    EXPECT_EQ(m_ball.Read(L"TestHardInfo"), before + 1) << "the first tick sends its figures";

    m_ball.ShowGlidePad(FALSE, L"test");
    ASSERT_FALSE(::IsWindowVisible(m_window));
    m_ball.OnSecondTick();
    EXPECT_EQ(m_ball.Read(L"TestHardInfo"), before + 1) << "a hidden ball's page is not fed";
}

// The weather manager's cache, with today's weather at `temperature` for the current city.
void WriteTodaysWeather(const std::wstring& cachePath, const wchar_t* temperature) {
    const time::KTime now = time::KTime::GetCurrentTime();
    KCityNumber noNumbers;
    KWeatherCache cache(cachePath, &noNumbers);
    KWeatherData data;
    KDayWeather day;
    // Zero-padded year, month and day. The entry has to bear today's date, or the ball would have
    // no weather for today to show.
    day.strCurTime = Format(L"%04d-%02d-%02d", now.GetYear(), now.GetMonth(), now.GetDay());
    day.strCity = L"北京";
    day.strTemp = temperature;
    day.strWeather = L"晴";
    data.days.push_back(day);
    data.timeCurrent = now;
    cache.Merge(L"北京", data);
    ASSERT_TRUE(cache.Write());
}

// Outside the fixture, because this ball needs a weather manager from its construction on. The
// library and engine steps of the fixture are therefore repeated here.
TEST(BallWeather, TheTickShowsTodaysTemperatureClampedAndOnlyWhenItChanged) {
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
    ASSERT_TRUE(LoadXrEngine());
    KXrEngineApi::Instance().XrInitThread();
    test::ScratchFolder folder;
    // CreateDirectoryW makes one level at a time, so the parent folder comes first.
    ASSERT_TRUE(::CreateDirectoryW((folder / L"ressrc").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((folder / L"ressrc\\chs").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((folder / L"data").c_str(), nullptr));
    // Written before the manager starts, so that its Init finds the entry. 120 lies beyond what
    // the ball displays.
    WriteTodaysWeather(folder / L"ressrc\\chs\\weathercache.ini", L"120");
    KWeatherMgrEx weather(folder.path());
    weather.Init();
    {
        // The ball holds a pointer to the manager. This block ends its life before the manager is
        // shut down.
        TestBall ball(&weather);
        ASSERT_EQ(ball.CreateBallWindow(), 0);
        ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
        ball.ShowGlidePad(TRUE, L"test");
        ball.OnSecondTick();
        EXPECT_EQ(ball.Read(L"TestWeatherCalls"), 1);
        // 120 is cut to 99 before the page is told.
        EXPECT_EQ(ball.Read(L"TestTemperature"), 99);
        ball.OnSecondTick();
        // The ball remembers what it sent, so an unchanged reading costs the page no call, unlike
        // the hardware figures.
        EXPECT_EQ(ball.Read(L"TestWeatherCalls"), 1) << "the same weather is not sent again";
        ball.ShowWindow(FALSE);
        ball.Uninit();
        ball.Destroy();
        ball.StopHardwareSampler();
    }
    weather.Uninit();
}

TEST_F(BallShow, AFileTransferShowsItsStatusAndOpensThePanelOnItsTab) {
    ::SendMessageW(m_window, WM_TIMER, kFileTransferTimer, 0);
    EXPECT_EQ(m_ball.Read(L"TestStatus"), 3);
    // The timer has also prepared the panel, whose command line names the tab to open.
    EXPECT_NE(m_ball.FloatPanel().CommandLine().find(L"transferfiletab"), std::wstring::npos)
        << WideToUtf8(m_ball.FloatPanel().CommandLine());
}

TEST_F(BallShow, TheTailAnimationShowsTheBall) {
    m_ball.ShowGlidePad(FALSE, L"test");
    // Works on a hidden ball: showing the animation shows the window first, then tells the page.
    EXPECT_EQ(::SendMessageW(m_window, WM_GLIDEPAD_SHOW_TAIL_ANIM, 1, 0), 1);
    EXPECT_TRUE(::IsWindowVisible(m_window));
    EXPECT_EQ(m_ball.Read(L"TestTail"), 1);
    // Clicks wait for the tail until the page shows it or three seconds pass.
    EXPECT_FALSE(m_ball.IsTailShown());
    // The test page records the call but does not confirm that the tail is out, so the wait ends
    // here through the time limit.
    EXPECT_TRUE(PumpUntil([&] { return m_ball.IsTailShown(); }));
    // Starts the wait afresh: the tail counts as not shown again until the time limit has passed
    // once more.
    EXPECT_EQ(::SendMessageW(m_window, WM_GLIDEPAD_TAIL_TIMER, 0, 0), 1);
    EXPECT_FALSE(m_ball.IsTailShown());
    EXPECT_TRUE(PumpUntil([&] { return m_ball.IsTailShown(); }));
}

}  // namespace
