#include "floattip/k_glide_pad_tip_base.h"
#include "lmui/lm_font_pool.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

namespace {

class TestTailTip final : public KGlidePadTipBase {
public:
    explicit TestTailTip(const std::wstring& page) : KGlidePadTipBase(page, 20) {}
    const char* GetNameA() override { return "test_tail_tip"; }
    const wchar_t* GetNameW() override { return L"test_tail_tip"; }
};

std::wstring FixturePage(const wchar_t* name) {
    return L"file:///" + rz::test::TestProgramFolder() + L"fixtures\\" + name;
}

class TailTipWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    TestTailTip* Open(const wchar_t* page) {
        auto* tip = new TestTailTip(FixturePage(page));
        EXPECT_EQ(tip->Create(nullptr), 0);
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
        tip->Show(100, 100, 1);
        return tip;
    }
};

TEST_F(TailTipWindow, ATimeOutFadesThroughThePageAndEndsOnce) {
    TestTailTip* tip = Open(L"tail_tip_page.svg");
    EXPECT_EQ(tip->GetState(), kTipShown);
    EXPECT_EQ(rz::CallScriptReadInt(tip->GetVM(), L"Sq_GetTipWidth"), 260);
    tip->RequestClose(kCloseReasonTimeout);
    EXPECT_EQ(tip->Close(), 0);
    EXPECT_EQ(tip->GetState(), kTipShown) << "the page's fade runs first";
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    EXPECT_EQ(tip->Close(), 0) << "a second close is nothing";
    static_cast<IKFloatTip*>(tip)->Destroy();
}

TEST_F(TailTipWindow, ThePageLearnsTheFaceOfTheUiLibrary) {
    TestTailTip* tip = Open(L"tail_tip_page.svg");
    EXPECT_EQ(rz::CallScriptReadInt(tip->GetVM(), L"Sq_FontFace"), LmFontPool::Instance().IsYaHeiFace() ? 2 : 1);
    static_cast<IKFloatTip*>(tip)->Destroy();
}

TEST_F(TailTipWindow, AClosedWindowMessageEndsTheTipAtOnce) {
    TestTailTip* tip = Open(L"tail_tip_page.svg");
    ::SendMessageW(tip->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(tip->GetState(), kTipClosed);
    EXPECT_TRUE(::IsWindow(tip->GetHwnd())) << "the window stays for the manager to destroy";
    static_cast<IKFloatTip*>(tip)->Destroy();
}

TEST_F(TailTipWindow, APageThatNeverEndsTheTipDoesNotKeepIt) {
    TestTailTip* tip = Open(L"silent_tip_page.svg");
    tip->RequestClose(kCloseReasonTimeout);
    // The manager's close pass calls Close again on every pass until the tip is closed.
    EXPECT_TRUE(rz::test::PumpUntil([&] {
        tip->Close();
        return tip->GetState() == kTipClosed;
    }));
    static_cast<IKFloatTip*>(tip)->Destroy();
}

}  // namespace
