// The host's detection service: a full-screen foreground window, game mode and no-interrupt mode
// each keep their named event signalled while they last and are announced; the module's readers
// understand what it sends.
#include "detect/full_screen_detect.h"
#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "glidepad/game_window_record.h"
#include "glidepad/k_no_interrupt.h"
#include "glidepad/k_no_interrupt_def.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "support/child_process.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace game_detect;
using rz::test::WaitFor;

namespace {

bool Signalled(const wchar_t* name) {
    rz::UniqueHandle event(::OpenEventW(SYNCHRONIZE, FALSE, name));
    return event && ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

// What a subscriber heard, as the module reads it.
struct Heard {
    int noint = -1, fullscreen = -1, playgame = -1, gameMode = -1;
    std::vector<rz::GameWindowRecord> windows;
};

class Ear {
public:
    Ear() {
        SubscribeIpcEvent(kNoInterruptNotice, this, &Ear::OnNotice);
        SubscribeIpcEvent(kGameEvent, this, &Ear::OnGame);
    }
    ~Ear() {
        UnsubscribeIpcEvent(kNoInterruptNotice, this, &Ear::OnNotice);
        UnsubscribeIpcEvent(kGameEvent, this, &Ear::OnGame);
    }
    int32_t OnNotice(const wchar_t*, pellix::IParamBag* bag, int32_t) {
        const std::lock_guard lock(m_lock);
        m_notice = {bag->GetInt(L"noint", -1), bag->GetInt(L"fullscreen", -1), bag->GetInt(L"playgame", -1), -1,
                    rz::ParseGameWindowList(bag)};
        ++m_notices;
        return 0;
    }
    int32_t OnGame(const wchar_t*, pellix::IParamBag* bag, int32_t) {
        const std::lock_guard lock(m_lock);
        m_game = {-1, -1, -1, bag->GetInt(L"game_mode", -1), rz::ParseGameWindowList(bag)};
        ++m_games;
        return 0;
    }
    Heard Notice() {
        const std::lock_guard lock(m_lock);
        return m_notice;
    }
    Heard Game() {
        const std::lock_guard lock(m_lock);
        return m_game;
    }
    int Notices() {
        const std::lock_guard lock(m_lock);
        return m_notices;
    }

private:
    std::mutex m_lock;
    Heard m_notice, m_game;
    int m_notices = 0, m_games = 0;
};

class Detection : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_NE(GetIpcInterface(), nullptr);
        ASSERT_TRUE(detect.Start());
    }
    static int Call(const wchar_t* object, const wchar_t* method,
                    std::initializer_list<std::pair<const wchar_t*, int>> ints) {
        KPellixIpcCall call(object);
        for (const auto& [name, value] : ints) call.SetInt(name, value);
        return call.Call(method);
    }
    KFullScreenDetect detect;
};

}  // namespace

TEST(FullScreenWindow, CoversAllOfItsMonitor) {
    const RECT monitor{0, 0, 1920, 1080};
    const struct {
        const char* what;
        RECT window;
        bool visible, minimised, desktop;
        bool full;
    } cases[] = {
        {"exactly the monitor", {0, 0, 1920, 1080}, true, false, false, true},
        {"beyond it", {-8, -8, 1928, 1088}, true, false, false, true},
        {"one pixel short", {0, 0, 1920, 1079}, true, false, false, false},
        {"maximised below a taskbar", {0, 0, 1920, 1040}, true, false, false, false},
        {"hidden", {0, 0, 1920, 1080}, false, false, false, false},
        {"minimised", {0, 0, 1920, 1080}, true, true, false, false},
        {"the desktop", {0, 0, 1920, 1080}, true, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFullScreenWindow(c.window, monitor, c.visible, c.minimised, c.desktop), c.full) << c.what;
    }
    EXPECT_FALSE(IsFullScreenWindow({0, 0, 10, 10}, {0, 0, 0, 0}, true, false, false)) << "empty monitor";
}

TEST_F(Detection, AFullScreenWindowSignalsTheHostBusyWhileItIsInFront) {
    Ear ear;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& m = monitor.rcMonitor;
    rz::UniqueWindow window(::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"full", WS_POPUP | WS_VISIBLE, m.left, m.top,
                                              m.right - m.left, m.bottom - m.top, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    ::SetForegroundWindow(window.get());
    ASSERT_TRUE(WaitFor([&] { return detect.State().fullScreen; }));
    EXPECT_TRUE(Signalled(kHostBusyEvent));
    ASSERT_TRUE(WaitFor([&] { return ear.Notice().fullscreen == 1; }));
    const Heard heard = ear.Notice();
    EXPECT_EQ(heard.noint, 0);
    EXPECT_EQ(heard.playgame, 0);
    ASSERT_EQ(heard.windows.size(), 1u);
    EXPECT_EQ(heard.windows[0].pid, int(::GetCurrentProcessId()));

    // Shrunk below its monitor it no longer counts.
    ::SetWindowPos(window.get(), nullptr, m.left, m.top, (m.right - m.left) / 2, (m.bottom - m.top) / 2,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return !detect.State().fullScreen; }));
    EXPECT_FALSE(Signalled(kHostBusyEvent));
    ASSERT_TRUE(WaitFor([&] { return ear.Notice().fullscreen == 0; }));
    EXPECT_TRUE(ear.Notice().windows.empty());
}

TEST_F(Detection, GameModeByHandIsSignalledAndAnnouncedUntilItIsLeft) {
    Ear ear;
    ASSERT_EQ(Call(kGameDetectObject, L"EnterGameModeManually", {{L"from", 1}, {L"gid", 77}, {L"tid", 5}}), 0);
    EXPECT_TRUE(rz::IsGameSceneOn());
    ASSERT_TRUE(WaitFor([&] { return ear.Game().gameMode == 1; }));
    ASSERT_EQ(ear.Game().windows.size(), 1u);
    EXPECT_EQ(ear.Game().windows[0].gid, 77);
    EXPECT_EQ(ear.Game().windows[0].tid, 5);
    ASSERT_TRUE(WaitFor([&] { return ear.Notice().playgame == 1; }));

    // The module's game-mode manager reads the present state from the service.
    const rz::NoInterruptState state = rz::KSpdGameModelMgr::QueryNoInterruptState();
    EXPECT_EQ(state.playgame, 1);
    ASSERT_EQ(state.windows.size(), 1u);
    EXPECT_EQ(state.windows[0].gid, 77);

    // A second request changes nothing and announces nothing.
    const int notices = ear.Notices();
    ASSERT_EQ(Call(kGameDetectObject, L"EnterGameModeManually", {{L"gid", 78}}), 0);
    EXPECT_EQ(ear.Notices(), notices);

    ASSERT_EQ(Call(kGameDetectObject, L"LeaveGameModeManually", {}), 0);
    EXPECT_FALSE(rz::IsGameSceneOn());
    ASSERT_TRUE(WaitFor([&] { return ear.Game().gameMode == 0; }));
    EXPECT_TRUE(ear.Game().windows.empty());
}

TEST_F(Detection, NoInterruptIsTheAutomaticEventWhileItLasts) {
    Ear ear;
    rz::KNoInterrupt mode;
    ASSERT_EQ(Call(kGameDetectObject, L"SetNoInterrupt", {{L"on", 1}}), 0);
    EXPECT_TRUE(mode.IsNoInterrupt());
    ASSERT_TRUE(WaitFor([&] { return ear.Notice().noint == 1; }));
    EXPECT_EQ(ear.Notice().fullscreen, 0);

    ASSERT_EQ(Call(kGameDetectObject, L"SetNoInterrupt", {{L"on", 0}}), 0);
    EXPECT_FALSE(mode.IsNoInterrupt());
    ASSERT_TRUE(WaitFor([&] { return ear.Notice().noint == 0; }));

    // Requests of the wrong shape change nothing.
    EXPECT_EQ(Call(kGameDetectObject, L"SetNoInterrupt", {}), 0);
    EXPECT_FALSE(mode.IsNoInterrupt());
    KPellixIpcCall text(kGameDetectObject);
    text.SetString(L"on", L"1");
    EXPECT_EQ(text.Call(L"SetNoInterrupt"), 0);
    EXPECT_FALSE(mode.IsNoInterrupt());
    EXPECT_EQ(detect.SetNoInterrupt(nullptr, nullptr), -1);
    EXPECT_EQ(detect.QueryNoInterruptState(nullptr, nullptr), -1);
}

TEST_F(Detection, StoppingLeavesEveryState) {
    ASSERT_EQ(Call(kGameDetectObject, L"EnterGameModeManually", {}), 0);
    ASSERT_EQ(Call(kGameDetectObject, L"SetNoInterrupt", {{L"on", 1}}), 0);
    detect.Stop();
    EXPECT_FALSE(rz::IsGameSceneOn());
    EXPECT_FALSE(rz::KNoInterrupt().IsNoInterrupt());
    EXPECT_EQ(Call(kGameDetectObject, L"SetNoInterrupt", {{L"on", 1}}), pellix::kNotServed);
}

TEST_F(Detection, SuitectlStartsAndEndsEachMode) {
    const auto run = [](const std::wstring& arguments) {
        rz::test::ChildProcess suitectl(L"\"" + rz::test::SuiteFolder() + L"suitectl.exe\" " + arguments);
        return suitectl.Started() ? suitectl.WaitForExit(60000) : -1;
    };
    ASSERT_EQ(run(L"game start gid=9 dispname:s=Chess"), 0);
    EXPECT_TRUE(rz::IsGameSceneOn());
    ASSERT_EQ(detect.State().windows.size(), 1u);
    EXPECT_EQ(detect.State().windows[0].gid, 9);
    EXPECT_EQ(detect.State().windows[0].displayName, L"Chess");
    ASSERT_EQ(run(L"noint start"), 0);
    EXPECT_TRUE(rz::KNoInterrupt().IsNoInterrupt());
    ASSERT_EQ(run(L"game end"), 0);
    ASSERT_EQ(run(L"noint end"), 0);
    EXPECT_FALSE(rz::IsGameSceneOn());
    EXPECT_FALSE(rz::KNoInterrupt().IsNoInterrupt());
    EXPECT_EQ(run(L"noint sideways"), 2);
    EXPECT_EQ(run(L"noint start on=1"), 2);
}
