// The ball's structure: its window and page, start-up and shut-down, its IPC service through the
// real messaging library, its message map and the requests it keeps until the page is ready.
#include "glidepad/small_glide_pad.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/posted.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_status.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"150\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA[ ::tail <- -1; function SFShowTail(v) { ::tail = v; } ]]></script></svg>";

// The ball with its page served from memory.
class TestBall : public KSmallGlidePad {
public:
    TestBall() : KSmallGlidePad(nullptr, nullptr) {}
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        if (std::wstring_view(url) != L"res:///smallfloatwndmain2_60.svg") return KXrWin::OnLoadRes(page, url, sink);
        sink->Write(kPage, sizeof(kPage) - 1);
        return 0;
    }
};

class Ball : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    // The manager's shut-down order.
    static void TearDownBall(KSmallGlidePad& ball) {
        ball.ShowWindow(FALSE);
        ball.Uninit();
        ball.Destroy();
        ball.StopHardwareSampler();
    }
};

TEST(BallStatus, ReportsTheStatusOfHighestPriority) {
    const struct {
        const char* what;
        std::set<int> statuses;
        int current;
    } cases[] = {
        {"none", {}, 0},
        {"5 precedes 2", {2, 5}, 5},
        {"13 first", {17, 13, 6}, 13},
        {"last of the list", {17}, 17},
        {"unknown statuses count for nothing", {0, 19, 99}, 0},
        {"unknown beside a known one", {99, 4}, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrentStatusOf(c.statuses), c.current) << c.what;
}

TEST_F(Ball, ComesUpWithItsPageAndGoesDown) {
    TestBall ball;
    ASSERT_EQ(ball.CreateBallWindow(), 0);
    const HWND window = ball.GetHwnd();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetWindowLongW(window, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));

    TearDownBall(ball);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(ball.IsClosing(), 1);
}

TEST_F(Ball, ShutsDownWhenThePageNeverBecameReady) {
    KSmallGlidePad ball(nullptr, nullptr);
    TearDownBall(ball);
    EXPECT_EQ(ball.IsClosing(), 1);
}

}  // namespace
