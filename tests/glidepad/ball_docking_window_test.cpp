// The ball's docking on its real window: the edge it finds where it stands, the blockers, the
// auto-shrink's step out of the edge and back, a saved position on no monitor, the end of a tip
// and the layered redraw's handles. The page is a small one that records what it is told.
#include "common/reg_key.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/paged_ball.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

// The circle covers x 140 to 200 and y 50 to 110 of the 300 x 200 page. The value -2 stands for
// "never told to shrink", as 0 is already the left edge and -1 means no edge.
constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"170\" cy=\"80\" r=\"30\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA["
    " ::shrunkTo <- -2; ::restores <- 0; ::level <- -2; ::imageShown <- false;"
    " function SqShrink(e) { ::shrunkTo = e; }"
    " function SqRestore() { ::restores += 1; }"
    " function SqLevel(e) { ::level = e; }"
    " function SqLevelCheck(e, d) {}"
    " function SqIsShrinkImgShow() { return ::imageShown; }"
    " function TestShrunkTo() { return ::shrunkTo; }"
    " function TestRestores() { return ::restores; }"
    " function TestForget() { ::shrunkTo = -2; ::restores = 0; }"
    "]]></script></svg>";

constexpr wchar_t kPetsKey[] = L"Software\\Halvora\\assistant\\pets";

// The ball with its page served from memory. At page ready only docking is set up, as the ball's
// own start does it, so that these tests see no other feature.
class TestBall : public rz::test::PagedBall {
public:
    TestBall() : PagedBall(kPage) {}
    // The flag is set last because SetUp pumps messages until it sees it; by then docking must be
    // fully bound.
    void OnPageReady() override {
        BindEdgeShrinker();
        JoinComboWithContentPaddings();
        ready = true;
    }
    bool ready = false;
    int ShrunkTo() { return CallScriptReadInt(GetVM(), L"TestShrunkTo"); }
    int Restores() { return CallScriptReadInt(GetVM(), L"TestRestores"); }
    // Puts back the starting values, so that what is read next was caused by the step under test
    // and not by an earlier docking.
    void Forget() { CallScript(GetVM(), L"TestForget"); }
    // Puts the drawn ball's top-left at (x, y).
    void PutBallAt(LONG x, LONG y) {
        // The paddings are asked of the ball itself, so (x, y) means the drawn ball under whatever
        // look is in force.
        const Paddings p = GetShrinkPaddings();
        ::SetWindowPos(GetHwnd(), nullptr, x - p.left, y - p.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    [[nodiscard]] POINT TopLeft() {
        const RECT r = GetWindowRect();
        return {r.left, r.top};
    }
};

// Gives each test a ball on a real window with a pretended taskbar. The work area is a system
// setting, so SetUp saves it first and TearDown puts it back; the test framework runs TearDown
// even when an assertion in SetUp fails.
class BallDockingWindow : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any ball exists, since the ball's page needs the
    // engine loaded and this thread initialised.
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    void SetUp() override {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_savedWorkArea, 0);
        m_screen = {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        // A 40-pixel taskbar at the bottom.
        m_workArea = {0, 0, m_screen.cx, m_screen.cy - 40};
        ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &m_workArea, 0));
        // Handed over before the ball is created, and so before any docking can write the value.
        m_registry.AdoptValue(HKEY_CURRENT_USER, kPetsKey, L"margin_sate");
        ASSERT_EQ(m_ball.CreateBallWindow(), 0);
        // The page becomes ready through the message loop, so messages are pumped here; the tests
        // call into its script and need it loaded.
        ASSERT_TRUE(PumpUntil([&] { return m_ball.ready; }));
        m_ball.ShowWindow(TRUE);
        m_ball.UpdateComboInsets();
    }
    void TearDown() override {
        m_ball.LeaveCombo();
        m_ball.ShowWindow(FALSE);
        m_ball.Uninit();
        m_ball.Destroy();
        m_ball.StopHardwareSampler();
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &m_savedWorkArea, 0);
    }

    // A missing key or value reads as 0, which no docked edge records, so 0 means that nothing was
    // written.
    static DWORD MarginState() {
        KRegKey key;
        DWORD value = 0;
        if (!key.Open(HKEY_CURRENT_USER, kPetsKey, true) || !key.QueryDWORD(L"margin_sate", value)) return 0;
        return value;
    }

    // Declared before the ball, so it is destroyed after it, when the ball can no longer write to
    // the registry.
    test::RegistryScratch m_registry;
    TestBall m_ball;
    RECT m_savedWorkArea{};
    RECT m_workArea{};
    SIZE m_screen{};
};

TEST_F(BallDockingWindow, DocksAtTheEdgeItStandsAtButNeverTheTaskbars) {
    // The drawn ball is 60 pixels wide and high, so these positions make it just touch the right
    // side and the taskbar.
    const LONG right = m_workArea.right - 60;
    const LONG bottom = m_workArea.bottom - 60;
    const struct {
        const char* what;
        LONG x, y;
        int edge;
        DWORD marginState;
    } cases[] = {
        {"left", 0, 300, 0, 1},
        {"top", 400, 0, 1, 3},
        {"right", right, 300, 2, 2},
        {"left and top: top", 0, 0, 1, 3},
        {"top and right: right", right, 0, 2, 2},
        {"on the taskbar's edge", 400, bottom, -1, 0},
        {"free", 400, 300, -1, 0},
    };
    for (const auto& c : cases) {
        // Clears what the row before recorded. Without this the taskbar row, which expects 0,
        // would still read the 2 written for the right edge.
        m_registry.Remove(HKEY_CURRENT_USER, kPetsKey, L"margin_sate");
        m_registry.AdoptValue(HKEY_CURRENT_USER, kPetsKey, L"margin_sate");
        m_ball.Forget();
        m_ball.PutBallAt(c.x, c.y);
        m_ball.EdgeShrinker().CheckShrink();
        EXPECT_EQ(m_ball.EdgeShrinker().GetCurrentEdge(), c.edge) << c.what;
        // With no edge the page is not told to shrink but to restore, so its -2 stays and the
        // restore count becomes 1.
        EXPECT_EQ(m_ball.ShrunkTo(), c.edge == -1 ? -2 : c.edge) << c.what;
        EXPECT_EQ(m_ball.Restores(), c.edge == -1 ? 1 : 0) << c.what;
        EXPECT_EQ(MarginState(), c.marginState) << c.what;
    }
}

TEST_F(BallDockingWindow, SnapsToTheNearestEdgeButNotTheTaskbarsAndDocksThere) {
    const Paddings p = m_ball.GetShrinkPaddings();
    const struct {
        const char* what;
        LONG x, y;
        int edge;
        POINT window;
    } cases[] = {
        {"nearest left", 100, 400, 0, {-p.left, 400 - p.top}},
        {"nearest right", m_workArea.right - 160, 400, 2, {m_workArea.right - 300 + p.right, 400 - p.top}},
        // 20 pixels above the taskbar and 50 from the left edge: left is next.
        {"nearest the taskbar", 50, m_workArea.bottom - 80, 0, {-p.left, m_workArea.bottom - 80 - p.top}},
    };
    for (const auto& c : cases) {
        m_ball.Forget();
        m_ball.PutBallAt(c.x, c.y);
        m_ball.SnapToNearestEdge();
        EXPECT_EQ(m_ball.TopLeft().x, c.window.x) << c.what;
        EXPECT_EQ(m_ball.TopLeft().y, c.window.y) << c.what;
        // No CheckShrink is called here: the snap has to dock the ball by itself.
        EXPECT_EQ(m_ball.ShrunkTo(), c.edge) << c.what;
    }
}

TEST_F(BallDockingWindow, DocksOnlyOnceEveryBlockerIsLifted) {
    m_ball.PutBallAt(0, 300);
    // The repeated reason is lifted by a single call further down, so reasons must be held by name
    // and not counted.
    m_ball.EnableShrink(FALSE, L"speedup", TRUE);
    m_ball.EnableShrink(FALSE, L"speedup", TRUE);
    m_ball.EnableShrink(FALSE, L"change_skin", TRUE);
    m_ball.EdgeShrinker().CheckShrink();
    EXPECT_EQ(m_ball.ShrunkTo(), -2) << "held off";

    m_ball.EnableShrink(TRUE, L"speedup", TRUE);
    EXPECT_EQ(m_ball.ShrunkTo(), -2) << "one reason is left";
    m_ball.EnableShrink(TRUE, L"change_skin", FALSE);
    EXPECT_EQ(m_ball.ShrunkTo(), -2) << "no check asked";
    // Nothing blocks any more, so this lift only serves to ask for the check, which then docks the
    // ball at the left edge it has stood at all along.
    m_ball.EnableShrink(TRUE, L"change_skin", TRUE);
    EXPECT_EQ(m_ball.ShrunkTo(), 0);
}

TEST_F(BallDockingWindow, TheAutoShrinkStepsOutOfTheEdgeAndDocksAgain) {
    m_ball.PutBallAt(0, 300);
    m_ball.EdgeShrinker().CheckShrink();
    ASSERT_EQ(m_ball.EdgeShrinker().GetCurrentEdge(), 0);
    const POINT docked = m_ball.TopLeft();
    // The first docking already reported 0, so it has to be forgotten, or the wait below would end
    // at once.
    m_ball.Forget();

    // The page restored the ball and asks for the auto-shrink.
    m_ball.StartAutoShrink();
    EXPECT_EQ(m_ball.TopLeft().x, docked.x + 14);
    const ULONGLONG started = ::GetTickCount64();
    ASSERT_TRUE(PumpUntil([&] { return m_ball.ShrunkTo() == 0; }));
    // The wait is 900 ms. The limit is a little lower because the tick count advances in coarse
    // steps and is first read after the wait has begun.
    EXPECT_GE(::GetTickCount64() - started, 850u) << "it waits for the cursor to stay away";
    EXPECT_EQ(m_ball.TopLeft().x, docked.x);
    EXPECT_TRUE(m_ball.IsAutoShrinking());
}

TEST_F(BallDockingWindow, AMouseMoveStartsTheAutoShrinksWaitAgain) {
    m_ball.PutBallAt(0, 300);
    m_ball.EdgeShrinker().CheckShrink();
    m_ball.Forget();
    m_ball.StartAutoShrink();
    const ULONGLONG started = ::GetTickCount64();
    ULONGLONG lastMove = started;
    // Moves over the ball for 600 ms keep cancelling the wait.
    ASSERT_TRUE(PumpUntil([&] {
        // Without the cancelling, docking would come 900 ms after the start, only about 300 after
        // the last move. Measuring from the last move shows that the full wait began anew.
        if (::GetTickCount64() - started < 600) {
            m_ball.CancelAutoShrinkFire();
            lastMove = ::GetTickCount64();
        }
        return m_ball.ShrunkTo() == 0;
    }));
    EXPECT_GE(::GetTickCount64() - lastMove, 850u);
}

TEST_F(BallDockingWindow, ABallOnNoMonitorComesBackToItsCorner) {
    // As a damaged saved position creates it: no glued-window group keeps it inside.
    ::SetWindowPos(m_ball.GetHwnd(), nullptr, 30000, 30000, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
    m_ball.KeepInView();
    // The corner position leaves 50 pixels to the right of the 300-pixel window and 95 below its
    // 200.
    EXPECT_EQ(m_ball.TopLeft().x, m_workArea.right - 350);
    EXPECT_EQ(m_ball.TopLeft().y, m_workArea.bottom - 295);

    // The window's left is -20 less the left padding, far outside the screen, yet part of the ball
    // still shows. A check that wanted the whole window inside would pull docked balls off their
    // edge.
    m_ball.PutBallAt(-20, 300);
    const POINT docked = m_ball.TopLeft();
    m_ball.KeepInView();
    EXPECT_EQ(m_ball.TopLeft().x, docked.x) << "a ball over the edge is in view";
}

TEST_F(BallDockingWindow, AnEndedTipHidesADockedBallAndRestoresIt) {
    m_ball.Forget();
    EXPECT_EQ(m_ball.OnTipEnded(), 0);
    EXPECT_TRUE(::IsWindowVisible(m_ball.GetHwnd())) << "a ball that is out plays its tail";
    EXPECT_EQ(m_ball.Restores(), 1);

    // Sets the docked state directly, so where the ball stands plays no part. The restore count is
    // not reset in between, hence 2 below.
    m_ball.SetPageShrunk(1);
    m_ball.OnTipEnded();
    EXPECT_FALSE(::IsWindowVisible(m_ball.GetHwnd()));
    EXPECT_EQ(m_ball.Restores(), 2);
}

// GDI objects and device contexts this process holds, counted by handle value as the platform
// offers no count of its own.
int GdiObjectCount() {
    int count = 0;
    // GetObjectType returns 0 for a value that is no live object. The total is meant for comparing
    // two moments, not as an exact figure.
    for (uintptr_t value = 4; value < 0x10000; value += 4)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0) ++count;
    return count;
}

TEST_F(BallDockingWindow, TheLayeredRedrawGivesBackEveryHandle) {
    // One redraw comes before the first count, so anything created once and then kept is already
    // included. Fifty more make even a single handle lost per redraw stand out.
    m_ball.RedrawLayered();
    const int before = GdiObjectCount();
    for (int i = 0; i < 50; ++i) m_ball.RedrawLayered();
    EXPECT_LE(GdiObjectCount(), before);
}

}  // namespace
