// The ball's plain tips above it, on their real pages: where they go, what each button tells the
// ball and what they record.
#include "common/pellix/k_pellix_params.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_action_notify.h"
#include "floattip/tip_factory.h"
#include "floattip/tips/above_ball_placement.h"
#include "floattip/tips/k_new_style_warn_tip.h"
#include "floattip/tips/k_olympic_mode_tip.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/page_shot.h"
#include "support/recording_tip_notify.h"
#include "support/registry_scratch.h"
#include "support/report_records.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rz::test::PumpUntil;

namespace {

TEST(BallTips, StandCentredAboveTheBallOrBelowItWithoutRoom) {
    const RECT work{0, 0, 1000, 700};
    const struct {
        const char* what;
        RECT ball;
        RECT rect;
        bool tailUp;
        int tailX;
    } cases[] = {
        {"free", {500, 400, 560, 460}, {430, 272, 630, 392}, false, 92},
        {"near the left", {10, 400, 70, 460}, {0, 272, 200, 392}, false, 32},
        {"near the right", {960, 400, 1020, 460}, {800, 272, 1000, 392}, false, 182},
        {"no room above", {500, 60, 560, 120}, {430, 120, 630, 240}, true, 92},
    };
    for (const auto& c : cases) {
        const AboveBallPlacement p = PlaceAboveBall(c.ball, 200, 120, 8, work);
        EXPECT_EQ(p.rect.left, c.rect.left) << c.what;
        EXPECT_EQ(p.rect.top, c.rect.top) << c.what;
        EXPECT_EQ(p.rect.right, c.rect.right) << c.what;
        EXPECT_EQ(p.rect.bottom, c.rect.bottom) << c.what;
        EXPECT_EQ(p.tailUp, c.tailUp) << c.what;
        EXPECT_EQ(p.tailX, c.tailX) << c.what;
    }
}

TEST(BallTips, TheFactoryMakesBoth) {
    for (const wchar_t* name : {KOlympicModeTip::kName, KNewStyleWarnTip::kName}) {
        IKFloatTip* tip = CreateTipByName(name);
        ASSERT_NE(tip, nullptr) << rz::WideToUtf8(name);
        EXPECT_STREQ(tip->GetNameW(), name);
        static_cast<IKFloatTip*>(tip)->Destroy();
    }
}

using Ball = rz::test::RecordingTipNotify;
using rz::test::CountRecordLines;

class BallTipWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    }
    void SetUp() override {
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        m_registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"operation_newtrovil_2016glidepad");
        rz::SetBallTipActionNotify(&m_ball);
    }
    void TearDown() override { rz::SetBallTipActionNotify(nullptr); }

    // The tip as the manager makes it: the request's config first, then the window.
    template <typename Tip>
    Tip* Open(ITipActionNotify* notify) {
        auto* tip = new Tip;
        pellix::IParamBag* config = CreatePellixParamBag();
        EXPECT_NE(config, nullptr);
        if (notify) rz::PutActionNotify(config, notify);
        config->SetInt(L"timeout", 30);
        tip->SetConfig(config);
        EXPECT_EQ(tip->Create(nullptr), 0);
        EXPECT_TRUE(PumpUntil([&] { return tip->IsPageReady(); }));
        tip->Show(100, 100, 1);
        PumpUntil([] { return true; });
        return tip;
    }
    static void Click(KGlidePadBase* tip, int x, int y) {
        HWND window = tip->GetHwnd();
        ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    rz::test::RegistryScratch m_registry;
    rz::test::ScratchFolder m_suite;
    Ball m_ball;
};

// Without a ball the tips stand below the top of the screen, so their cards are 10 pixels lower.
constexpr int kBelow = 10;

TEST_F(BallTipWindow, TheOlympicTipGivesThePreviousSkinBackAndRecordsEachEnd) {
    const std::string shown = " velm_ball_skinguide:4458 display=1&click=1\n";
    const std::string restored = " velm_ball_skinguide:4458 display=1&click=5\n";
    const std::string replaced = " velm_ball_skinguide:4458 display=1&click=4\n";
    const size_t shownBefore = CountRecordLines(shown), restoredBefore = CountRecordLines(restored);
    const size_t replacedBefore = CountRecordLines(replaced);

    KOlympicModeTip* tip = Open<KOlympicModeTip>(&m_ball);
    rz::test::SavePageShot(tip->GetPage(), 400, 120, L"olympic_tip");
    EXPECT_EQ(CountRecordLines(shown), shownBefore + 1);
    EXPECT_EQ(tip->NotifyTarget(), &m_ball);
    Click(tip, 230, 79 + kBelow);
    EXPECT_EQ(m_ball.calls, (std::vector<std::wstring>{L"olympic_tip no_need"}));
    EXPECT_EQ(tip->GetState(), kTipClosed) << "the page closes the tip after its button";
    EXPECT_EQ(CountRecordLines(restored), restoredBefore + 1);
    static_cast<IKFloatTip*>(tip)->Destroy();

    // Another tip took its place; a forged notify pointer is never called.
    Ball stranger;
    tip = Open<KOlympicModeTip>(&stranger);
    EXPECT_EQ(tip->NotifyTarget(), nullptr);
    tip->RequestClose(3);
    tip->Close();
    EXPECT_EQ(CountRecordLines(replaced), replacedBefore + 1);
    EXPECT_TRUE(stranger.calls.empty());
    static_cast<IKFloatTip*>(tip)->Destroy();
}

TEST_F(BallTipWindow, TheNewStyleTipAsksForASpeedUpAndMarksItsShow) {
    KNewStyleWarnTip* tip = Open<KNewStyleWarnTip>(&m_ball);
    rz::test::SavePageShot(tip->GetPage(), 180, 260, L"newstyle_tip");
    int shown = 0;
    EXPECT_TRUE(rz::RegReadInt(L"newtrovil_2016glidepad", shown));
    EXPECT_EQ(shown, 3) << "written when it shows, before any click";
    EXPECT_EQ(tip->Records().c.type, KNewStyleWarnTip::kAllTipsType);
    Click(tip, 90, 212 + kBelow);
    EXPECT_EQ(m_ball.calls, (std::vector<std::wstring>{L"newstyle_tip speedup"}));
    EXPECT_EQ(tip->Records().c.click, KNewStyleWarnTip::kClickSpeedUp);
    EXPECT_EQ(tip->GetState(), kTipClosed);
    static_cast<IKFloatTip*>(tip)->Destroy();

    tip = Open<KNewStyleWarnTip>(nullptr);
    tip->OnClick(L"speedup");
    EXPECT_EQ(m_ball.calls.size(), 1u) << "no notify target: only the record";
    EXPECT_EQ(tip->Records().c.click, KNewStyleWarnTip::kClickSpeedUp);
    static_cast<IKFloatTip*>(tip)->Destroy();

    tip = Open<KNewStyleWarnTip>(nullptr);
    tip->RequestClose(kCloseReasonTimeout);
    EXPECT_EQ(tip->Records().c.click, KNewStyleWarnTip::kClickTimeout);
    tip->Close();
    static_cast<IKFloatTip*>(tip)->Destroy();
}

}  // namespace
