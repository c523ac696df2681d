// The card that offers the skin centre, on its real page: each button and what it asks of the ball.
#include "glidepad/k_skin_tip.h"

#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/page_shot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rz::test::PumpUntil;

namespace {

class FakeBall : public ISkinTipBall {
public:
    void ShowSkinCenter() override { calls.push_back(L"center"); }
    void EnableShrink(int enable, const wchar_t* reason, int checkNow) override {
        calls.push_back(std::to_wstring(enable) + L" " + reason + L" " + std::to_wstring(checkNow));
    }
    std::vector<std::wstring> calls;
};

// The exit code the card posted for its loop; -1 when it posted none.
int TakeQuitCode() {
    MSG msg;
    return ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? int(msg.wParam) : -1;
}

class SkinTip : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine());
        rz::KXrEngineApi::Instance().XrInitThread();
    }

    void Open(KSkinTip& tip) {
        const RECT rect{200, 200, 200 + KSkinTip::kWidth, 200 + KSkinTip::kHeight};
        ASSERT_EQ(tip.Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, rect, 0, 0), 0);
        ASSERT_EQ(tip.LoadPage(KSkinTip::kPage), 0);
        tip.ShowWindow(TRUE);
        ASSERT_TRUE(PumpUntil([&] { return tip.IsPageReady(); }));
        PumpUntil([] { return true; });
    }
    static void Click(KSkinTip& tip, int x, int y) {
        HWND window = tip.GetHwnd();
        ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

TEST_F(SkinTip, LookOpensTheSkinCentreAndEndsTheTip) {
    FakeBall ball;
    KSkinTip tip(&ball);
    Open(tip);
    rz::test::SavePageShot(tip.GetPage(), KSkinTip::kWidth, KSkinTip::kHeight, L"skin_tip");
    Click(tip, 140, 81);
    EXPECT_EQ(ball.calls, (std::vector<std::wstring>{L"center", L"1 skintipwnd 1"}));
    EXPECT_FALSE(::IsWindowVisible(tip.GetHwnd()));
    EXPECT_EQ(TakeQuitCode(), KSkinTip::kEndedExitCode);
    tip.Destroy();
}

TEST_F(SkinTip, TheCrossOnlyEndsTheTipAndLookWithoutABallToo) {
    FakeBall ball;
    KSkinTip tip(&ball);
    Open(tip);
    Click(tip, 259, 20);
    EXPECT_EQ(ball.calls, (std::vector<std::wstring>{L"1 skintipwnd 1"}));
    EXPECT_EQ(TakeQuitCode(), KSkinTip::kEndedExitCode);
    tip.Destroy();

    KSkinTip alone;
    Open(alone);
    alone.OnClick(L"other");
    EXPECT_EQ(TakeQuitCode(), -1) << "another word does nothing";
    EXPECT_TRUE(::IsWindowVisible(alone.GetHwnd()));
    Click(alone, 140, 81);
    EXPECT_EQ(TakeQuitCode(), KSkinTip::kEndedExitCode);
    EXPECT_FALSE(::IsWindowVisible(alone.GetHwnd()));
    alone.Destroy();
}

}  // namespace
