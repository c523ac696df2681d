// The host's detection service and the commands of other processes, seen on the running ball: a
// full-screen window hides it and its end brings it back, no-interrupt mode drops it from the top,
// the game service follows a game, and the ball is switched off and on again.
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "support/child_process.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace {

using rz::test::ChildProcess;
using rz::test::WaitFor;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;

// Runs suitectl with `arguments`; its exit code.
int Suitectl(const std::wstring& arguments) {
    ChildProcess ctl(L"\"" + rz::test::SuiteFolder() + L"suitectl.exe\" " + arguments);
    return ctl.Started() ? ctl.WaitForExit(kHostEndMs) : -1;
}

// The host's one visible window, once it shows: the ball.
HWND ShownBall(DWORD host) {
    const std::vector<HWND> windows = e2e::VisibleWindowsOf(host);
    return windows.size() == 1 ? windows.front() : nullptr;
}

// The game service's answer; -1 when it does not answer.
int InGameMode() {
    KPellixIpcCall call(L"KSpdGameModelMgr");
    return call.Call(L"GetGameModelStatus") == 0 ? call.GetInt(L"is_game_model", -1) : -1;
}

void PumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
}

// Serves this thread's window messages while waiting.
template <typename Condition>
bool PumpFor(Condition condition) {
    return WaitFor([&] {
        PumpMessages();
        return condition();
    });
}

// Waits with `window` in the foreground, as a full-screen program stays there: a window that a
// busy host shows late may take the foreground for a moment, and the detector looks only there.
template <typename Condition>
bool InFrontFor(HWND window, Condition condition) {
    return WaitFor([&] {
        PumpMessages();
        if (::GetForegroundWindow() != window) ::SetForegroundWindow(window);
        return condition();
    });
}

}  // namespace

TEST(HostDetection, FullScreenNoInterruptGameAndTheShowSettingReachTheBall) {
    // A copy of its own: the ball writes its show setting into its folder, and other test
    // programs read and write the installed one meanwhile.
    rz::test::ScratchFolder copy;
    ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), copy.path(), {}));
    const std::wstring& suite = copy.path();
    ASSERT_NE(::LoadLibraryW((suite + L"pellix.dll").c_str()), nullptr);
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", suite));
    ChildProcess host(L"\"" + suite + L"ombrel.exe\"");
    ASSERT_TRUE(host.WaitForOutput("ombrel: module started", kHostStartMs)) << host.Output();
    const DWORD hostId = ::GetProcessId(host.Handle());
    HWND ball = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (ball = ShownBall(hostId)) != nullptr; })) << "the ball's window did not show";
    const auto ballShown = [&] { return ::IsWindowVisible(ball) != FALSE; };

    // A window of this process that covers the monitor, in front.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& m = monitor.rcMonitor;
    HWND cover = ::CreateWindowExW(0, L"STATIC", L"full screen", WS_POPUP | WS_VISIBLE, m.left, m.top, m.right - m.left,
                                   m.bottom - m.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(InFrontFor(cover, [&] { return !ballShown(); })) << "a full-screen window did not hide the ball";
    ::DestroyWindow(cover);
    EXPECT_TRUE(PumpFor(ballShown)) << "the end of full screen did not bring it back";

    const auto topMost = [&] { return (::GetWindowLongW(ball, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    ASSERT_TRUE(topMost());
    ASSERT_EQ(Suitectl(L"noint start"), 0);
    EXPECT_TRUE(WaitFor([&] { return !topMost(); })) << "no-interrupt kept the ball on top";
    ASSERT_EQ(Suitectl(L"noint end"), 0);
    EXPECT_TRUE(WaitFor(topMost)) << "the ball did not come back to the top";

    ASSERT_EQ(Suitectl(L"game start gid=3 tid=5 dispname:s=Chess"), 0);
    EXPECT_TRUE(WaitFor([] { return InGameMode() == 1; })) << "the game service did not enter game mode";
    KPellixIpcCall info(L"KSpdGameModelMgr");
    ASSERT_EQ(info.Call(L"GetGameInfo"), 0);
    EXPECT_EQ(info.GetInt(L"gameID", 0), 3);
    EXPECT_EQ(info.GetInt(L"softID", 0), 5);
    ASSERT_EQ(Suitectl(L"game end"), 0);
    EXPECT_TRUE(WaitFor([] { return InGameMode() == 0; })) << "game mode stayed";

    ASSERT_EQ(Suitectl(L"call KSmallGlidePad Navigate cmd:s=closeglidepad"), 0);
    EXPECT_TRUE(WaitFor([&] { return !ballShown(); })) << "closeglidepad left the ball shown";
    ::PostMessageW(HWND_BROADCAST, g_uMsgLahuoGlidePad, 0, 0);
    EXPECT_TRUE(WaitFor(ballShown)) << "the wake-up message did not show the ball";

    EXPECT_EQ(Suitectl(L"stop"), 0);
    EXPECT_EQ(host.WaitForExit(kHostEndMs), 0) << host.Output();
}
