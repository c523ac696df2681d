#include "common/pellix/k_pellix_params.h"
#include "floattip/k_sys_opt_tip_base.h"
#include "floattip/tips/k_high_cpu_process_tip.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/param_bag.h"
#include "support/served_component.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SysOptTip, MapsCloseReasonsToThePopCentresCodes) {
    const struct {
        int reason, code;
        bool optimise;
    } cases[] = {
        {kSysOptClosedOther, 3, false},
        {kSysOptClosedByButton, 2, false},
        {kSysOptClosedByMainButton, 1, true},
        {kSysOptClosedByBall, 1, true},
        {kSysOptClosedForever, 4, false},
        {7, 0, false},
        {-1, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SysOptPopCloseCode(c.reason), c.code) << c.reason;
        EXPECT_EQ(IsSysOptOptimiseChoice(c.reason), c.optimise) << c.reason;
    }
}

TEST(SysOptTip, DecidesTheOnceOnlyStepsOfAClose) {
    const struct {
        const char* what;
        bool shown;
        int reason, click;
        bool remember;
        SysOptCloseSteps steps;
    } cases[] = {
        {"time-out of a shown tip", true, 0, 0, false, {true, 3, true, 0, 1}},
        {"main button, remembered", true, 5, 0, true, {true, 1, false, 5, 2}},
        {"the picture", true, 13, 0, false, {true, 1, false, 13, 1}},
        {"never remind", true, 15, 0, false, {true, 4, true, 15, 1}},
        {"a click already recorded stays", true, 1, 2, false, {true, 2, true, 2, 1}},
        {"closed before it was shown", false, -1, 0, false, {false, 0, true, 0, 1}},
    };
    for (const auto& c : cases) {
        const SysOptCloseSteps steps = DecideSysOptClose(c.shown, c.reason, c.click, c.remember);
        EXPECT_EQ(steps.notifyPopCentre, c.steps.notifyPopCentre) << c.what;
        EXPECT_EQ(steps.popCloseCode, c.steps.popCloseCode) << c.what;
        EXPECT_EQ(steps.decline, c.steps.decline) << c.what;
        EXPECT_EQ(steps.recordClick, c.steps.recordClick) << c.what;
        EXPECT_EQ(steps.recordCheckbox, c.steps.recordCheckbox) << c.what;
    }
}

TEST(SysOptTip, KeepsTheTipOnTheScreenAndTurnsTheTailNearTheRightEdge) {
    const RECT workArea{0, 0, 1024, 728};
    const struct {
        const char* what;
        POINT asked;
        int height;
        POINT placed;
    } cases[] = {
        {"inside", {300, 200}, 120, {300, 200}},
        {"left of the screen", {-40, -3}, 120, {0, 0}},
        {"past the right", {900, 200}, 120, {1024 - 344, 200}},
        {"its card past the bottom", {100, 650}, 120, {100, 608}},
        {"a page without a height", {100, 800}, 0, {100, 723}},
    };
    for (const auto& c : cases) {
        const POINT p = ClampSysOptTipPos(c.asked, workArea, 344, c.height);
        EXPECT_EQ(p.x, c.placed.x) << c.what;
        EXPECT_EQ(p.y, c.placed.y) << c.what;
    }
    EXPECT_FALSE(TipTailPointsLeft(704, workArea));
    EXPECT_TRUE(TipTailPointsLeft(705, workArea));
}

using rz::test::Bag;

class SysOptTipWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    void SetUp() override {
        ASSERT_TRUE(m_component.Serving());
        ASSERT_TRUE(m_popCentre.Serving());
    }
    // The close codes the pop centre heard, in their order.
    std::vector<int> PopCloseCodes() { return m_popCentre.Values(L"reason"); }

    // A high-CPU tip for program 7, shown as the manager shows it, its page ready.
    KHighCpuProcessTip* Open(int softId, int timeout) {
        auto* tip = new KHighCpuProcessTip();
        tip->SetParam(Bag({{L"softid", softId}, {L"cpuusage", 87}}, {{L"softname", L"视频转换器"}}));
        tip->SetConfig(Bag({{L"timeout", timeout}}));
        EXPECT_EQ(tip->Create(nullptr), 0);
        tip->Show(0, 0, 1);
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
        return tip;
    }
    static void Destroy(KHighCpuProcessTip* tip) { static_cast<IKFloatTip*>(tip)->Destroy(); }

    // The speed-up component the tip tells what the user chose, and the pop centre.
    rz::test::ServedComponent m_component{L"KSpeedUpFloatBgt", {L"NotifyDealHighCpuProcess"}, {L"soft", L"opt"}};
    rz::test::ServedComponent m_popCentre{L"IPopCenterIpcServer", {L"OnIpcServer"}, {L"funtype", L"popid", L"reason"}};
};

TEST_F(SysOptTipWindow, ATipWithoutAProgramClosesItselfThroughThePageAndOnlyDeclines) {
    KHighCpuProcessTip* tip = Open(0, 5);
    EXPECT_FALSE(tip->AreParamsValid());
    // The page was never shown, and still ends the tip.
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    EXPECT_FALSE(tip->IsTipShown());
    EXPECT_EQ(tip->UserCloseReason(), kSysOptClosedOther);
    EXPECT_EQ(m_component.Values(L"opt"), std::vector<int>{2});
    EXPECT_TRUE(PopCloseCodes().empty()) << "a tip never shown tells the pop centre nothing";
    Destroy(tip);
}

TEST_F(SysOptTipWindow, TheMainButtonOptimisesClosesAndNeverDeclines) {
    KHighCpuProcessTip* tip = Open(7, 5);
    ASSERT_TRUE(tip->IsTipShown());
    EXPECT_TRUE(tip->IconFilePath().empty()) << "no icon ships beside the test program";
    EXPECT_EQ(tip->Records().c.type, 111);
    EXPECT_EQ(tip->Records().c.softCpu, 87);
    rz::CallScriptBool(tip->GetVM(), L"DealWithIt", false);
    EXPECT_EQ(tip->UserCloseReason(), kSysOptClosedByMainButton);
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; })) << "the card fades, then ends";
    EXPECT_EQ(m_component.Values(L"opt"), std::vector<int>{1});
    EXPECT_EQ(PopCloseCodes(), std::vector<int>{1});
    EXPECT_EQ(tip->Records().c.click, kSysOptClosedByMainButton);
    Destroy(tip);
}

TEST_F(SysOptTipWindow, TheCrossDeclinesAndTheRememberedChoiceIsRecorded) {
    KHighCpuProcessTip* tip = Open(7, 5);
    rz::CallScriptBool(tip->GetVM(), L"CppClickRememberOperationCheckBox", true);
    rz::CallScript(tip->GetVM(), L"CppClickCloseBtn");
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    EXPECT_EQ(m_component.Values(L"opt"), std::vector<int>{2});
    EXPECT_EQ(tip->Records().c.click, kSysOptClosedByButton);
    EXPECT_EQ(tip->Records().c.checkbox, 2);
    EXPECT_EQ(PopCloseCodes(), std::vector<int>{2});
    Destroy(tip);
}

TEST_F(SysOptTipWindow, NeverRemindIsStoredUnderTheTipsNameAndReportsCodeFour) {
    KHighCpuProcessTip* tip = Open(7, 5);
    const std::wstring popData = rz::test::TestProgramFolder() + L"data\\popdata.ini";
    ::CreateDirectoryW((rz::test::TestProgramFolder() + L"data").c_str(), nullptr);
    ::WritePrivateProfileStringW(L"no_show_anymore", L"high_cpu_process_tip", nullptr, popData.c_str());
    rz::CallScript(tip->GetVM(), L"CppClickCloseForever");
    EXPECT_EQ(::GetPrivateProfileIntW(L"no_show_anymore", L"high_cpu_process_tip", 0, popData.c_str()), 1);
    EXPECT_EQ(PopCloseCodes(), std::vector<int>{4});
    EXPECT_EQ(m_component.Values(L"opt"), std::vector<int>{2});
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    Destroy(tip);
}

TEST_F(SysOptTipWindow, TheTimeOutWaitsUntilTheMouseMoves) {
    KHighCpuProcessTip* tip = Open(7, 0);
    POINT placed{};
    ::GetCursorPos(&placed);
    EXPECT_FALSE(tip->IsCloseDue()) << "the mouse stands where it stood when the tip was placed";
    ::SetCursorPos(placed.x + 40, placed.y + 40);
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->IsCloseDue(); }));
    ::SetCursorPos(placed.x, placed.y);
    Destroy(tip);
}

// A tip whose page never answers a close.
class SilentSysOptTip final : public KSysOptTipBase {
public:
    SilentSysOptTip()
        : KSysOptTipBase(L"file:///" + rz::test::TestProgramFolder() + L"fixtures\\silent_tip_page.svg") {}
    const char* GetNameA() override { return "silent_sys_opt_tip"; }
    const wchar_t* GetNameW() override { return L"silent_sys_opt_tip"; }
    bool LoadTipParam() override { return true; }
    void DoOptimise() override {}
    void DeclineOptimise() override { ++declines; }
    void FillConfigureData(HSQUIRRELVM vm) override { rz::xr::NewTable(vm); }
    void OnAfterClickAction() override {}
    int GetPopId() override { return 0; }
    int declines = 0;
};

TEST_F(SysOptTipWindow, AStrongerTipStillEndsATipThatTheUserClosedAndWhosePageIsSilent) {
    auto* tip = new SilentSysOptTip();
    ASSERT_EQ(tip->Create(nullptr), 0);
    tip->Show(0, 0, 1);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
    tip->ClickWithReason(kSysOptClosedByButton, false);
    EXPECT_EQ(tip->GetState(), kTipShown) << "the page is asked to animate, and never answers";
    // A stronger tip: the manager forces the close.
    tip->RequestClose(kCloseReasonOther);
    tip->Close();
    EXPECT_EQ(tip->GetState(), kTipClosed);
    EXPECT_EQ(tip->declines, 1) << "the close's reports ran once";
    static_cast<IKFloatTip*>(tip)->Destroy();
}

}  // namespace
