#include "common/registered_messages.h"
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

// The ball's window as far as a moved tip is concerned: it records the move that it is told of.
struct BallStandIn {
    static inline int moves = 0;
    static inline WPARAM first = 0;
    static inline LPARAM second = -1;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == g_uMsgTipMove && message != 0) {
            ++moves;
            first = wParam;
            second = lParam;
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
};

TEST_F(TailTipWindow, AMovedTipTellsTheBallItsPlaceAsTheBallReadsIt) {
    WNDCLASSW type{};
    type.lpfnWndProc = &BallStandIn::Proc;
    type.lpszClassName = L"tail_tip_test_ball";
    ::RegisterClassW(&type);
    const HWND ball =
        ::CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(ball);
    auto* tip = new TestTailTip(FixturePage(L"tail_tip_page.svg"));
    ASSERT_EQ(tip->Create(ball), 0);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
    tip->Show(100, 100, 1);
    ::SetWindowPos(tip->GetHwnd(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(tip->GetHwnd(), WM_LBUTTONUP, 0, 0);
    RECT window{};
    ::GetWindowRect(tip->GetHwnd(), &window);
    EXPECT_EQ(BallStandIn::moves, 1);
    // The ball takes the place from the first parameter; the second asks it to check its dock.
    EXPECT_EQ(BallStandIn::first, static_cast<WPARAM>(PackTipOffset(window, {0, 0}, {0, 0})));
    EXPECT_EQ(static_cast<short>(LOWORD(BallStandIn::first)), 300);
    EXPECT_EQ(BallStandIn::second, 0);
    static_cast<IKFloatTip*>(tip)->Destroy();
    ::DestroyWindow(ball);
}

}  // namespace
