// The ball's natives and its command entry points, on a real ball whose page only probes them.
#include "common/bundle.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/paged_ball.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

// The page keeps what the natives answer and what the ball tells it.
constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"170\" cy=\"80\" r=\"30\" fill=\"#3BA0F2\"/><script><![CDATA[\n"
    "::told <- [];\n"
    "function SqNotifyStatus(what) { ::told.append(what); }\n"
    "function SqSetGameModeAutoStopFlag(flag) { ::told.append(\"stop\" + flag); }\n"
    "function SqSpeedUp() { ::told.append(\"speedup\"); }\n"
    "function SvgCombineAnimate() { ::told.append(\"combine\"); }\n"
    "function ToldAt(i) { return ::told[i] == \"stop1\" ? 1 : ::told[i] == \"speedup\" ? 2 : ::told[i] == \"stop0\" ? "
    "3 : 0; }\n"
    "function Has(name) { return name in getroottable() ? 1 : 0; }\n"
    "function Told() { return ::told.len(); }\n"
    "function TailLeft() { return CppGetTailDir() == \"left\" ? 1 : 0; }\n"
    "function Command(word) { CppNotifyStatus(word); return 1; }\n"
    "function Collided() { return (cppiscollided(0, 0, 10, 10, 5, 5, 20, 20) ? 1 : 0) +\n"
    "    (cppiscollided(0, 0, 10, 10, 10, 0, 20, 10) ? 2 : 0); }\n"
    "function Colour() { return CppGetGlidePadColor(); }\n"
    "function RestoreMs() { return CppGetRestoreElapseMS().nTimeMS; }\n"
    "function CanClick() { return cppiscanclick() ? 1 : 0; }\n"
    "function Shrunk() { return CppGetIsShrink() ? 1 : 0; }\n"
    "function Side(side, offset) { CppChangeSide(side, offset); return 1; }\n"
    "function TopShift() { return CppCheckWindowsPos(); }\n"
    "function Scene() { CppGenerateRandomAccelerateScene(); return CppGetRandomAccelerateScene(); }\n"
    "function SkinChanged() { return CppHasChangeSkin() ? 1 : 0; }\n"
    "]]></script></svg>";

class ProbedBall : public rz::test::PagedBall {
public:
    ProbedBall() : PagedBall(kPage) {}
};

class BallNatives : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    void SetUp() override {
        ASSERT_EQ(ball.CreateBallWindow(), 0);
        ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    }
    void TearDown() override {
        ball.ShowWindow(FALSE);
        ball.Uninit();
        ball.Destroy();
        ball.StopHardwareSampler();
    }
    int Ask(const wchar_t* function) { return CallScriptReadInt(ball.GetVM(), function); }
    int AskWith(const wchar_t* function, const wchar_t* word) {
        const SQInteger top = xr::GetTop(ball.GetVM());
        xr::PushRootTable(ball.GetVM());
        xr::PushString(ball.GetVM(), function);
        int answer = -1;
        if (SQ_SUCCEEDED(xr::SqGetFromTop(ball.GetVM()))) {
            xr::PushRootTable(ball.GetVM());
            xr::PushString(ball.GetVM(), word);
            if (SQ_SUCCEEDED(xr::SqCall(ball.GetVM(), 2, true))) {
                SQInteger i = -1;
                KXrEngineApi::Instance().sq_getinteger(ball.GetVM(), -1, &i);
                answer = int(i);
            }
        }
        xr::SetTop(ball.GetVM(), top);
        return answer;
    }
    void MoveTo(int x, int y) {
        ::SetWindowPos(ball.GetHwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ProbedBall ball;
};

TEST_F(BallNatives, RegistersEachOfItsNatives) {
    const std::vector<std::wstring> names = KSmallGlidePad::NativeNames();
    ASSERT_GT(names.size(), 20u);
    for (const auto& name : names) EXPECT_EQ(AskWith(L"Has", name.c_str()), 1) << WideToUtf8(name);
    EXPECT_EQ(AskWith(L"Has", L"MoveWindow"), 1) << "the base natives come first";
    for (const wchar_t* name : {L"CppGetSkinScript", L"CppGetSkinControl", L"CppGetSkinConfig"})
        EXPECT_EQ(AskWith(L"Has", name), 1) << WideToUtf8(name) << ": the skin natives come next";
    EXPECT_EQ(Ask(L"Collided"), 1) << "overlap, and edges that only touch";
    EXPECT_GT(Ask(L"RestoreMs"), 0) << "the restore wait comes in a table";
    const int colour = Ask(L"Colour");
    EXPECT_TRUE(colour >= 1 && colour <= 3) << colour;
    EXPECT_GE(Ask(L"Scene"), 1) << "a scene is picked, the first without weights";
    EXPECT_EQ(Ask(L"SkinChanged"), 0) << "nobody picked a skin";
}

TEST_F(BallNatives, PutsTheTailLeftOnlyWhileTheWindowHangsOverTheRightEdge) {
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const struct {
        int x;
        int left;
    } cases[] = {{int(work.right) - 300, 0}, {int(work.right) - 299, 1}, {int(work.left) + 10, 0}};
    for (const auto& c : cases) {
        MoveTo(c.x, 100);
        EXPECT_EQ(Ask(L"TailLeft"), c.left) << c.x;
        KBundle in, out;
        in.PutString(L"#func#", L"GetTailDir");
        ball.OnNavigate(&in, &out);
        EXPECT_EQ(out.GetInt(L"dir", -1), c.left ? 1 : 2) << c.x;
    }
}

TEST_F(BallNatives, StartsAndEndsASpeedUpOnThePagesWords) {
    EXPECT_FALSE(ball.IsOptimizing());
    EXPECT_EQ(AskWith(L"Command", L"beginoptimizeex"), 1);
    EXPECT_TRUE(ball.IsOptimizing()) << "in any letter case";
    AskWith(L"Command", L"BeginClear");
    EXPECT_TRUE(ball.IsOptimizing());
    AskWith(L"Command", L"EndOptimize");
    EXPECT_FALSE(ball.IsOptimizing());
    AskWith(L"Command", L"BeginOptimize");
    AskWith(L"Command", L"GameModeEndOptimize");
    EXPECT_FALSE(ball.IsOptimizing());
}

TEST_F(BallNatives, TellsThePageThePanelsResultOnlyForTheExactFunction) {
    const struct {
        const wchar_t* to;
        const wchar_t* func;
        int told;
    } cases[] = {
        {L"", L"notifyoptimizeend", 0},
        {L"floatmain#speedtab", L"NotifyOptimizeEnd", 0},
        {L"", L"NotifyOptimizeEnd", 1},
    };
    int told = 0;
    for (const auto& c : cases) {
        KBundle in, out;
        in.PutString(L"to", c.to);
        in.PutString(L"#func#", c.func);
        // A size of 3 GB in 64 bits.
        in.PutInt64(L"ulOptSize", int64_t(3) << 30);
        EXPECT_EQ(ball.OnNavigate(&in, &out), 0);
        told += c.told;
        EXPECT_EQ(Ask(L"Told"), told) << WideToUtf8(c.func) << " to " << WideToUtf8(c.to);
    }
}

TEST_F(BallNatives, SpeedsUpThroughThePageWhenTheGameWindowsButtonClosedIt) {
    KBundle in, out;
    in.PutString(L"#func#", L"NotifyGameDeepOptWndHide");
    in.PutInt(L"pagetype", 1);
    in.PutInt(L"optbtnclicked", 0);
    ball.OnNavigate(&in, &out);
    EXPECT_EQ(Ask(L"Told"), 0);
    in.PutInt(L"optbtnclicked", 1);
    ball.OnNavigate(&in, &out);
    ASSERT_EQ(Ask(L"Told"), 3);
    for (int i = 0; i < 3; ++i) {
        const SQInteger top = xr::GetTop(ball.GetVM());
        xr::PushRootTable(ball.GetVM());
        xr::PushString(ball.GetVM(), L"ToldAt");
        ASSERT_TRUE(SQ_SUCCEEDED(xr::SqGetFromTop(ball.GetVM())));
        xr::PushRootTable(ball.GetVM());
        xr::PushInteger(ball.GetVM(), i);
        ASSERT_TRUE(SQ_SUCCEEDED(xr::SqCall(ball.GetVM(), 2, true)));
        SQInteger which = 0;
        KXrEngineApi::Instance().sq_getinteger(ball.GetVM(), -1, &which);
        xr::SetTop(ball.GetVM(), top);
        EXPECT_EQ(which, i + 1) << "stop flag on, speed-up, stop flag off";
    }
}

TEST_F(BallNatives, TellsThePageOfTheSpeedUpsEndHalfASecondAfterItsStart) {
    const ULONGLONG start = ::GetTickCount64();
    AskWith(L"Command", L"BeginOptimizeEx");
    EXPECT_EQ(Ask(L"Told"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Ask(L"Told") >= 1; }));
    EXPECT_GE(::GetTickCount64() - start, 450u);
    EXPECT_EQ(Ask(L"Told"), 1);
    AskWith(L"Command", L"EndOptimize");
}

}  // namespace

TEST_F(BallNatives, DockingNativesAnswerAndMoveTheBall) {
    EXPECT_EQ(Ask(L"CanClick"), 1) << "no level preview runs";
    EXPECT_EQ(Ask(L"Shrunk"), 0);
    MoveTo(400, 300);
    EXPECT_EQ(Ask(L"TopShift"), 0) << "the drawn ball is well below the screen's top";
    const int xBefore = ball.GetWindowRect().left;
    const SQInteger top = xr::GetTop(ball.GetVM());
    xr::PushRootTable(ball.GetVM());
    xr::PushString(ball.GetVM(), L"Side");
    ASSERT_TRUE(SQ_SUCCEEDED(xr::SqGetFromTop(ball.GetVM())));
    xr::PushRootTable(ball.GetVM());
    xr::PushInteger(ball.GetVM(), 2);
    xr::PushInteger(ball.GetVM(), 14);
    ASSERT_TRUE(SQ_SUCCEEDED(xr::SqCall(ball.GetVM(), 3, true)));
    xr::SetTop(ball.GetVM(), top);
    EXPECT_EQ(ball.GetWindowRect().left, xBefore - 14) << "side 2 moves the ball left by the offset";
}
