/*
 * Checks the arithmetic that places the floating ball and judges its state, with plain rectangles
 * and flags going in and verdicts coming out, so no window is opened here. The window is larger
 * than the ball drawn in it: BallAt turns a ball position into a window rectangle, and the
 * geometry functions have to take the same margins off again before they compare with a work area,
 * taskbar or monitor. The docking steps run against one state object, so their order is part of
 * the test. The corner test goes through the registry instead, by way of the suite's own setting
 * functions.
 */
#include "glidepad/ball_placement.h"
#include "common/glidepad_settings.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "glidepad/taskbar_metrics.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

#include <utility>

using namespace rz;

namespace {

// Margins left, top, right and bottom. In the 300 x 200 window of BallAt they leave a drawn ball
// of 60 x 60: 300 - 140 - 100 and 200 - 50 - 90. The 60 in the expected values below is this size.
constexpr Paddings kBall{140, 50, 100, 90};

// The window whose drawn ball has its top-left at (x, y).
RECT BallAt(LONG x, LONG y) { return {x - kBall.left, y - kBall.top, x - kBall.left + 300, y - kBall.top + 200}; }

// POINT has no equality operator, so EXPECT_EQ needs a type that has one.
std::pair<LONG, LONG> TopLeft(POINT p) { return {p.x, p.y}; }

}  // namespace

TEST(BallPlacement, ADisplayChangeRestoresTheSizesPositionOrPushesTheBallIn) {
    const RECT wide{0, 0, 1920, 1040};
    const RECT small{0, 0, 1280, 984};
    const RECT leftBar{60, 0, 1280, 1024};
    WorkAreaPositions positions;
    positions.Store(wide, BallAt(1700, 800));
    positions.Store(wide, BallAt(1800, 900));  // the last position of a size wins

    // Expected values are window corners, hence the 140 and 50 taken off. A ball at x 1700 would
    // reach 1760 on a screen that ends at 1280, so its left goes to 1280 - 60 = 1220 and the
    // window's to 1080. An axis that already fits keeps its value.
    const struct {
        const char* what;
        RECT window;
        RECT workArea;
        std::pair<LONG, LONG> at;
    } cases[] = {
        {"a size seen before", BallAt(10, 10), wide, {1800 - 140, 900 - 50}},
        {"inside: stays", BallAt(600, 500), small, {600 - 140, 500 - 50}},
        {"past the right: the ball's right on the edge", BallAt(1700, 500), small, {1280 - 60 - 140, 450}},
        {"past the bottom, left kept", BallAt(600, 1000), small, {460, 984 - 60 - 50}},
        {"behind a left taskbar, top kept", BallAt(30, 500), leftBar, {60 - 140, 450}},
        {"past the bottom-right corner", BallAt(1900, 1000), small, {1280 - 60 - 140, 984 - 60 - 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopLeft(DisplayChangePosition(positions, c.window, kBall, c.workArea)), c.at) << c.what;

    EXPECT_EQ(WorkAreaKey(wide), L"1920:1040");
    // The small work area was used by the cases above, yet no position was stored for it: working
    // out a position does not remember it.
    EXPECT_EQ(positions.Find(small), std::nullopt);
}

TEST(BallPlacement, OnTheDesktopWhileClearOfTheTaskbar) {
    // The bottom taskbar of a 1920 x 1080 screen, inflated: (0, 1039, 3840, 1119).
    const RECT taskbar = TaskbarRectInflatedOf({0, 0, 1920, 1040}, 1920, 1080);
    // The work area fills the whole screen, so there is no bar to touch, and even a ball drawn
    // from 1060 to 1120 counts as on the desktop.
    const RECT none = TaskbarRectInflatedOf({0, 0, 1920, 1080}, 1920, 1080);
    // Edges are exclusive. A ball at 979 ends at 1039, exactly where the bar begins, and is clear;
    // at 980 it overlaps by one row.
    const struct {
        const char* what;
        RECT window;
        RECT taskbar;
        bool onDesktop;
    } cases[] = {
        {"free", BallAt(600, 500), taskbar, true},
        {"ball just above the taskbar", BallAt(600, 979), taskbar, true},
        {"ball touches the taskbar", BallAt(600, 980), taskbar, false},
        {"window over the taskbar, ball not", {460, 1000, 760, 1200}, taskbar, false},
        {"dragged past the screen's left edge", BallAt(-200, 500), taskbar, true},
        {"no taskbar", BallAt(600, 1060), none, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOnDesktop(c.window, kBall, c.taskbar), c.onDesktop) << c.what;
}

TEST(BallPlacement, EachDockingIsReportedOnce) {
    PageShrunkState docked;
    const struct {
        int value;
        // A report is due when the value changes to something other than 0. Going from 2 to 1
        // therefore reports again, while a repeated 1 or a return to 0 does not.
        bool report;
    } steps[] = {{1, true}, {1, false}, {0, false}, {2, true}, {1, true}, {0, false}};
    for (const auto& s : steps) EXPECT_EQ(docked.Set(s.value), s.report) << s.value;

    PageShrunkState startedDocked;
    // Swallows the first docking, which was there before the run began. The state still becomes
    // shrunk, and after an undocking the next docking is reported as usual.
    startedDocked.MarkStartDocked();
    EXPECT_FALSE(startedDocked.Set(1)) << "the docking found at start";
    EXPECT_TRUE(startedDocked.Shrunk());
    EXPECT_FALSE(startedDocked.Set(0));
    EXPECT_TRUE(startedDocked.Set(1));
}

TEST(BallPlacement, AnEndedTipPlaysTheTailOnlyForABallThatIsOut) {
    // The four calls cover both flags completely: a single true flag is enough to skip the tail.
    EXPECT_EQ(TipEnded(false, false), TipEndAction::PlayTail);
    EXPECT_EQ(TipEnded(true, false), TipEndAction::HideAndForward);
    EXPECT_EQ(TipEnded(false, true), TipEndAction::HideAndForward);
    EXPECT_EQ(TipEnded(true, true), TipEndAction::HideAndForward);
}

TEST(BallPlacement, TheCornerIsAskedByTheTipFlag) {
    test::RegistryScratch registry;
    registry.Remove(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_avoid_xp_protect_dlg_tip");
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_avoid_xp_protect_dlg_tip");
    EXPECT_FALSE(IsCornerPlacementAsked());
    // The same flag goes by three spellings: with the operation_ prefix in the registry, without
    // it here, and without the _tip ending for the reset below.
    ASSERT_TRUE(WriteOperationValue(L"avoid_xp_protect_dlg_tip", L"1"));
    EXPECT_TRUE(IsCornerPlacementAsked());
    ASSERT_TRUE(ResetTipSetting(L"avoid_xp_protect_dlg"));
    EXPECT_FALSE(IsCornerPlacementAsked());
}

TEST(BallPlacement, ABallOnNoMonitorIsOutOfView) {
    const std::vector<RECT> one{{0, 0, 1920, 1080}};
    // A second screen to the right, lower and shorter, leaves a gap below the first one's right.
    const std::vector<RECT> two{{0, 0, 1920, 1080}, {1920, 200, 3200, 920}};
    // Close to the largest LONG, 2147483647, but the left margin still fits: 2147483000 + 140 does
    // not overflow.
    const RECT damaged{2147483000, 2147483000, 2147483300, 2147483200};
    // The drawn ball decides, not its window. At x -30 the ball covers -30 to 30 and 30 columns
    // show; at -60 it ends at 0, so nothing shows although the window reaches to 100. With two
    // screens each rectangle is tested by itself, because the gap lies inside their common bounds.
    const struct {
        const char* what;
        RECT window;
        std::vector<RECT> monitors;
        bool inView;
    } cases[] = {
        {"on the screen", BallAt(600, 500), one, true},
        {"docked: overhangs the left edge", BallAt(-30, 500), one, true},
        {"only the window's margin on the screen", BallAt(-60, 500), one, false},
        {"far right", BallAt(5000, 500), one, false},
        {"above the screen", BallAt(600, -400), one, false},
        {"on the second screen", BallAt(2500, 500), two, true},
        {"in the gap below the second screen", BallAt(2500, 1000), two, false},
        {"damaged position", damaged, one, false},
        {"no monitor", BallAt(600, 500), {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsInView(c.window, kBall, c.monitors), c.inView) << c.what;
}
