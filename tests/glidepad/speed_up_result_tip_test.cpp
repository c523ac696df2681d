// The speed-up result strip in a real window with its own page: it holds the tip manager's other
// tips back while it shows and lets them come afterwards, hovering holds it, and its button runs
// the record's command.
#include "glidepad/k_speed_up_result_tip.h"

#include "common/glidepad_settings.h"
#include "common/handle.h"
#include "common/pellix/k_pellix_params.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/fake_tip.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/page_shot.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <vector>

using rz::test::PumpUntil;

namespace {

using floattip_test::FakeTip;
using floattip_test::TipRecord;

class FakeBall final : public ISpeedUpResultTipBall {
public:
    std::optional<RECT> BallRect() override { return rect; }
    void EnableShrink(int enable, const wchar_t* reason, int) override { shrinks.emplace_back(enable, reason); }
    void OnSpeedUpResultTipHide() override { ++hides; }
    void ShowSpeedTab(int from) override { speedTabs.push_back(from); }

    RECT rect{300, 300, 360, 360};
    std::vector<std::pair<int, std::wstring>> shrinks;
    std::vector<int> speedTabs;
    int hides = 0;
};

void Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

void MoveCursor(POINT at) {
    ::SetCursorPos(at.x, at.y);
    Button(MOUSEEVENTF_MOVE);
}

class ResultTip : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    ResultTip()
        : manager([this](const std::wstring& name) -> IKFloatTip* { return new FakeTip(name, 20, record, &manager); }) {
    }
    void SetUp() override {
        MoveCursor({0, 0});
        ASSERT_TRUE(manager.Init());
    }
    void TearDown() override {
        tip.Destroy();
        manager.Uninit();
    }
    int AskForTip(const wchar_t* name) {
        KPellixParams request;
        KPellixParams response;
        request.Bag()->SetString(L"tipname", name);
        request.Bag()->SetString(L"param", L"");
        request.Bag()->SetString(L"config", L"");
        return manager.ShowTip(request.Bag(), response.Bag());
    }
    static OptResultInfo Record(int milliseconds) {
        OptResultInfo info;
        info.text = L"加速成功！#释放了XXX内存哦！";
        info.buttonText = L"深度加速";
        info.command = L"/deepopt";
        info.freedMegabytes = 0;
        info.displayMilliseconds = milliseconds;
        return info;
    }
    RECT TipRect() const {
        RECT rect{};
        ::GetWindowRect(tip.GetHwnd(), &rect);
        return rect;
    }
    bool Shows() { return tip.GetHwnd() && ::IsWindowVisible(tip.GetHwnd()); }

    // With KGP_BALL_SHOTS naming a folder, the strip over a desktop colour goes there as NAME.png.
    void Shot(const char* name) {
        const RECT rect = TipRect();
        rz::test::SavePageShot(tip.GetPage(), rect.right - rect.left, rect.bottom - rect.top, rz::Utf8ToWide(name));
    }

    std::shared_ptr<TipRecord> record = std::make_shared<TipRecord>();
    KFloatTipMgr manager;
    FakeBall ball;
    KSpeedUpResultTip tip{&manager};
};

TEST_F(ResultTip, HoldsOtherTipsBackWhileItShowsAndLetsThemComeAfterwards) {
    ASSERT_EQ(tip.Create(nullptr, &ball), 0);
    // Still loading: nothing shows, and nothing holds the other tips back.
    if (!tip.IsPageReady()) {
        EXPECT_EQ(tip.ShowResult(L"normaltxt", Record(1000)), 0);
        ASSERT_EQ(AskForTip(L"early"), 0);
        EXPECT_TRUE(PumpUntil([&] { return record->shows == 1; }));
    }
    ASSERT_TRUE(PumpUntil([&] { return tip.IsPageReady(); }));
    const int before = record->shows;

    ASSERT_EQ(tip.ShowResult(L"normaltxt", Record(1500)), 1);
    EXPECT_TRUE(Shows());
    EXPECT_EQ(tip.ShowResult(L"normaltxt", Record(1500)), 0) << "already showing";
    const RECT rect = TipRect();
    EXPECT_EQ(rect.left, ball.rect.right - 15) << "right of the ball, tucked in";
    EXPECT_EQ((rect.top + rect.bottom) / 2, (ball.rect.top + ball.rect.bottom) / 2) << "centred on the ball";
    ASSERT_TRUE(PumpUntil([&] { return tip.IsAnimOver(); })) << "slid in";
    Shot("result_strip_button");

    ASSERT_EQ(AskForTip(L"meanwhile"), 0);
    bool shownMeanwhile = false;
    ASSERT_TRUE(PumpUntil([&] {
        if (Shows() && record->shows != before) shownMeanwhile = true;
        return !Shows();
    })) << "its time is up";
    EXPECT_FALSE(shownMeanwhile) << "held back while the strip showed";
    EXPECT_TRUE(PumpUntil([&] { return record->shows == before + 1; })) << "and shown afterwards";
    EXPECT_EQ(ball.hides, 1) << "the ball heard once that the strip has gone";
}

TEST_F(ResultTip, HoveringHoldsItAndLeavingGivesItItsTimeAgain) {
    ASSERT_EQ(tip.Create(nullptr, &ball), 0);
    ASSERT_TRUE(PumpUntil([&] { return tip.IsPageReady(); }));
    OptResultInfo info = Record(1200);
    info.buttonText.clear();
    info.command.clear();
    info.text = L"咻~咻~咻~#电脑变快啦！";
    ASSERT_EQ(tip.ShowResult(L"normaltxt", info), 1);
    ASSERT_TRUE(PumpUntil([&] { return tip.IsAnimOver(); }));
    Shot("result_strip_text");
    const RECT rect = TipRect();
    MoveCursor({rect.left + 60, (rect.top + rect.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return tip.IsHovered(); }));
    // Three times its time, and it is still there.
    EXPECT_FALSE(PumpUntil([&] { return !Shows(); }, 3600)) << "hovering holds the strip";
    MoveCursor({0, 0});
    EXPECT_TRUE(PumpUntil([&] { return !Shows(); })) << "gone after its time once the cursor left";
    EXPECT_TRUE(tip.IsHiddenByTimer());
    EXPECT_EQ(ball.hides, 1) << "the ball hears of its end once";
}

// A strip whose window goes another way than its slide out, hidden or destroyed while it holds
// the other tips back, lets them come all the same.
TEST_F(ResultTip, LetsTheOtherTipsComeWhenItsWindowGoesAnotherWay) {
    const struct {
        const char* way;
        const wchar_t* tipName;
        void (*go)(HWND);
    } kWays[] = {
        {"hidden", L"after_hidden", [](HWND window) { ::ShowWindow(window, SW_HIDE); }},
        {"closed", L"after_closed", [](HWND window) { ::SendMessageW(window, WM_CLOSE, 0, 0); }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.way);
        KSpeedUpResultTip strip{&manager};
        ASSERT_EQ(strip.Create(nullptr, &ball), 0);
        ASSERT_TRUE(PumpUntil([&] { return strip.IsPageReady(); }));
        ASSERT_EQ(strip.ShowResult(L"normaltxt", Record(60000)), 1);
        const int before = record->shows;
        ASSERT_EQ(AskForTip(way.tipName), 0);
        way.go(strip.GetHwnd());
        EXPECT_TRUE(PumpUntil([&] { return record->shows == before + 1; })) << "shown once the strip has gone";
        strip.Destroy();
    }
}

TEST_F(ResultTip, ItsButtonRunsTheCommandAndCountsTheClick) {
    ASSERT_EQ(tip.Create(nullptr, &ball), 0);
    ASSERT_TRUE(PumpUntil([&] { return tip.IsPageReady(); }));
    int clicks = 0;
    rz::RegReadInt(rz::ball_setting::kOptResultTipClicks, clicks);
    ASSERT_EQ(tip.ShowResult(L"deepopttxt", Record(10000)), 1);
    ASSERT_TRUE(PumpUntil([&] { return tip.IsAnimOver(); }));
    // The page calls the native as the button's click does.
    rz::CallScriptWith(tip.GetVM(), L"Cpp", 3, [&] {
        rz::xr::PushString(tip.GetVM(), L"CppOnTextLinkClicked");
        rz::xr::PushInteger(tip.GetVM(), 2);
        rz::xr::PushString(tip.GetVM(), L"btn");
    });
    EXPECT_FALSE(Shows()) << "a click hides it at once";
    EXPECT_EQ(ball.hides, 1);
    EXPECT_EQ(ball.speedTabs, std::vector<int>{31}) << "the deep speed-up opens the panel's speed tab";
    int deepOpt = 0;
    EXPECT_TRUE(rz::RegReadInt(rz::ball_setting::kDeepOptTime, deepOpt));
    EXPECT_LE(std::abs(deepOpt - static_cast<int>(_time64(nullptr))), 60);
    int after = 0;
    rz::RegReadInt(rz::ball_setting::kOptResultTipClicks, after);
    EXPECT_EQ(after, clicks + 1);
    EXPECT_EQ(tip.ClickKindValue(), KSpeedUpResultTip::kButton);
    ASSERT_EQ(ball.shrinks.size(), 2u);
    EXPECT_EQ(ball.shrinks[0], (std::pair<int, std::wstring>{0, L"SpeedUpResultTipHide"}));
    EXPECT_EQ(ball.shrinks[1], (std::pair<int, std::wstring>{1, L"SpeedUpResultTipHide"}));
}

}  // namespace
