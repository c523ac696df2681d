#include "glidepad/lunvara_ipc_wrap.h"

#include "common/base64.h"
#include "common/handle.h"
#include "common/text.h"
#include "suite/lunvara.h"
#include "support/recorded_programs.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const HWND kBall = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));

bool Recorded(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

}  // namespace

TEST(LunvaraIpcWrap, EveryCommandEndsWithTheBallTheAnimationSwitchesAndTheClickTime) {
    EXPECT_EQ(LunvaraCommandLine(L"/panel_func:Show /tabName:floatmain#speedtab /nFrom:43", kBall, 0, 1, 98765),
              L"/panel_func:Show /tabName:floatmain#speedtab /nFrom:43 /floatwnd:4660 /EnableAllAnimate:0 "
              L"/EnableLowPriorityAnimate:1 /click_time:98765");
    EXPECT_EQ(LunvaraCommandLine(L"/panel_func:PreLoad ", nullptr, 5, 0, 0),
              L"/panel_func:PreLoad  /floatwnd:0 /EnableAllAnimate:1 /EnableLowPriorityAnimate:0 /click_time:0");
}

TEST(LunvaraIpcWrap, StartsThePanelProgramOnceForEachCommand) {
    rz::test::ScratchFolder folder;
    const std::wstring program = folder / L"lunvara.exe";
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(program));
    LunvaraIpcWrap wrap(program);
    wrap.SetBallWindow(kBall);
    wrap.SetLowPriorityAnimate(1);

    rz::KBundle bundle;
    bundle.PutString(L"to", L"floatmain#speedtab");
    bundle.PutInt(L"show", 1);
    uint32_t size = 0;
    const uint8_t* bytes = bundle.Serialize(&size);
    const std::string param = "/panel_func:Navigate /param:" + rz::Base64Encode(bytes, size) + " ";
    const HWND other = reinterpret_cast<HWND>(static_cast<intptr_t>(0x777));

    wrap.ShowTab(L"floatmain#nettab", 1);
    EXPECT_EQ(wrap.Navigate(&bundle, nullptr, other), 0);
    wrap.CloseFloatMain();
    wrap.NotifyAutoOpt();
    wrap.NotifyGameDeepOpt();
    wrap.PreLoad();
    wrap.EnableLowPriorityAnimate(false);
    const std::wstring last = wrap.CommandLine();
    EXPECT_EQ(wrap.NavigateText(L"QUJD /floatwnd:1", LunvaraIpcWrap::BallWindow()), 0);
    EXPECT_EQ(wrap.CommandLine(), last) << "text that is not Base64 starts nothing";

    const auto lines = rz::test::WaitForRecordedLines(folder.path(), 7);
    ASSERT_EQ(lines.size(), 7u);
    const struct {
        std::string part;
    } expected[] = {
        {"/panel_func:Show /tabName:floatmain#nettab /nFrom:1 /floatwnd:4660 /EnableAllAnimate:0 "
         "/EnableLowPriorityAnimate:1 /click_time:"},
        {param + " /floatwnd:1911 /EnableAllAnimate:0"},
        {"/panel_func:CloseFloatMain  /floatwnd:4660"},
        {"/panel_func:NotifyAutoOpt  /floatwnd:4660"},
        {"/panel_func:NotifyGameDeepOpt  /floatwnd:4660"},
        {"/panel_func:PreLoad  /floatwnd:4660"},
        {"/panel_func:EnableLowPriorityAnimate /bEnable:0  /floatwnd:4660"},
    };
    for (const auto& e : expected) EXPECT_TRUE(Recorded(lines, e.part)) << e.part;
}

TEST(LunvaraIpcWrap, SpeedsReachThePanelsSpeedChildOnlyWhileItShows) {
    EXPECT_FALSE(IsFloatMainVisible()) << "no panel window yet";
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    rz::UniqueWindow panel(::CreateWindowExW(0, L"STATIC", lunvara::kMainWindowTitle, WS_POPUP, 0, 0, 50, 50, nullptr,
                                             nullptr, instance, nullptr));
    ASSERT_TRUE(panel);
    rz::UniqueWindow speeds(::CreateWindowExW(0, L"STATIC", lunvara::kSpeedWindowTitle, WS_CHILD | WS_VISIBLE, 0, 0, 10,
                                              10, panel.get(), nullptr, instance, nullptr));
    ASSERT_TRUE(speeds);
    const auto posted = [&] {
        MSG msg;
        const bool got = ::PeekMessageW(&msg, speeds.get(), lunvara::kNetSpeedMessage, lunvara::kNetSpeedMessage,
                                        PM_REMOVE) != FALSE;
        return got && msg.wParam == 100 && msg.lParam == 200;
    };

    PostNetSpeedToFloatMain(100, 200);
    EXPECT_FALSE(IsFloatMainVisible());
    EXPECT_FALSE(posted()) << "a hidden panel gets no speeds";

    ::ShowWindow(panel.get(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsFloatMainVisible());
    PostNetSpeedToFloatMain(100, 200);
    EXPECT_TRUE(posted());
}
