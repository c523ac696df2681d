/*
 * Checks the ball's docking rules as plain calculations, with no window created. A scene bundles
 * the window rectangle, the work area, whether the ball is placed on one monitor, the taskbar's
 * edge and the cursor of a drag, if there is one. The helpers build it from the position of the
 * drawn ball, since the window is larger than what it draws. Tables of scenes then go through edge
 * finding, the shrink decision and the snap. The auto-shrink schedule is handed its tick counts,
 * so its waits are tested without sleeping, while the docked edge is written to the registry and
 * read back.
 */
#include "glidepad/ball_docking.h"
#include "common/reg_key.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

// A 1920 x 1080 screen with a 40-pixel taskbar at the bottom, and the same screen without one.
constexpr RECT kWorkArea{0, 0, 1920, 1040};
// A work area equal to the screen is what TaskbarEdgeOf and SnapToNearestEdge take to mean that no
// edge belongs to a taskbar.
constexpr RECT kFullScreen{0, 0, 1920, 1080};
// The ball's 300 x 200 window draws its 60 x 60 ball at (140, 50).
constexpr Paddings kBall{140, 50, 100, 90};
// The network skin's slim bar reaches further left and down than the ball.
constexpr Paddings kNetBar{94, 113, 55, 68};

// The window whose drawn ball has its top-left at (x, y).
RECT BallAt(LONG x, LONG y) { return {x - kBall.left, y - kBall.top, x - kBall.left + 300, y - kBall.top + 200}; }

// Edge::Bottom is passed by hand and has to agree with kWorkArea ending at 1040 instead of 1080;
// change both together.
BallScene Scene(RECT window, std::optional<POINT> drag = std::nullopt) {
    return {window, kWorkArea, true, Edge::Bottom, drag};
}

BallScene SceneWithoutTaskbar(RECT window, std::optional<POINT> drag = std::nullopt) {
    return {window, kFullScreen, true, Edge::None, drag};
}

// The work area stays valid here, so a differing result comes from the false flag alone and not
// from the rectangles.
BallScene Unplaced(RECT window) { return {window, kWorkArea, false, Edge::Bottom, std::nullopt}; }

using Position = std::optional<std::pair<LONG, LONG>>;

// POINT has no equality operator, so positions are compared as pairs. An absent point stays
// nullopt and cannot be mistaken for (0, 0).
Position PositionOf(const std::optional<POINT>& p) { return p ? Position(std::pair(p->x, p->y)) : std::nullopt; }

}  // namespace

// The overhang is measured on the drawn ball: at x 1890 it ends at 1950, 30 past 1920. During a
// drag the overhang must be at least the cursor's distance from that edge: with the cursor at x
// 10, an overhang of 9 finds nothing and one of 10 finds the left edge.
TEST(BallDocking, FindsTheEdgeAndHowFarPastItTheBallIs) {
    const struct {
        const char* what;
        BallScene scene;
        // The edge held before the call. It matters for an unplaced ball, which keeps it with a
        // distance of 0 whatever its coordinates say.
        Edge current;
        EdgeHit hit;
    } cases[] = {
        {"free", Scene(BallAt(640, 450)), Edge::None, {Edge::None, 0}},
        {"touches left", Scene(BallAt(0, 450)), Edge::None, {Edge::Left, 0}},
        {"overhangs left", Scene(BallAt(-20, 450)), Edge::None, {Edge::Left, 20}},
        {"overhangs right", Scene(BallAt(1890, 450)), Edge::None, {Edge::Right, 30}},
        {"left and top: top wins", Scene(BallAt(0, 0)), Edge::None, {Edge::Top, 0}},
        {"top and right: right wins", Scene(BallAt(1860, 0)), Edge::None, {Edge::Right, 0}},
        {"never the taskbar's edge", Scene(BallAt(640, 1100)), Edge::None, {Edge::None, 0}},
        {"bottom without a taskbar", SceneWithoutTaskbar(BallAt(640, 1030)), Edge::None, {Edge::Bottom, 10}},
        {"bottom-left corner over the taskbar", Scene(BallAt(-5, 1100)), Edge::None, {Edge::Left, 5}},
        {"drag not yet past by the cursor's distance",
         Scene(BallAt(-9, 450), POINT{10, 500}),
         Edge::None,
         {Edge::None, 0}},
        {"drag past by the cursor's distance", Scene(BallAt(-10, 450), POINT{10, 500}), Edge::None, {Edge::Left, 10}},
        {"drag with the cursor on the edge", Scene(BallAt(0, 450), POINT{0, 500}), Edge::None, {Edge::Left, 0}},
        {"spanning monitors keeps the edge", Unplaced(BallAt(-20, 450)), Edge::Right, {Edge::Right, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(FindEdge(c.scene, kBall, c.current), c.hit) << c.what;
}

TEST(BallDocking, StartAndNearEdgeTestsNeedAPlacedBall) {
    EXPECT_EQ(StartEdge(Scene(BallAt(0, 0)), kBall), Edge::Top);
    EXPECT_EQ(StartEdge(Scene(BallAt(640, 450)), kBall), Edge::None);
    // A drag's strictness does not apply at start.
    EXPECT_EQ(StartEdge(Scene(BallAt(0, 450), POINT{100, 500}), kBall), Edge::Left);
    // An unplaced ball gives nullopt, meaning nothing can be said, which callers must keep apart
    // from Edge::None for a ball that is placed but free.
    EXPECT_EQ(StartEdge(Unplaced(BallAt(0, 0)), kBall), std::nullopt);

    // The limit of 5 pixels is inclusive. On the right, a ball at 1855 ends at 1915, again 5 short
    // of 1920.
    EXPECT_TRUE(IsNearEdge(Scene(BallAt(5, 450)), kBall));
    EXPECT_FALSE(IsNearEdge(Scene(BallAt(6, 450)), kBall));
    EXPECT_TRUE(IsNearEdge(Scene(BallAt(1855, 450)), kBall));
    EXPECT_FALSE(IsNearEdge(Scene(BallAt(640, 1040)), kBall)) << "the taskbar's edge";
    EXPECT_FALSE(IsNearEdge(Unplaced(BallAt(0, 450)), kBall));
}

// The bar can touch where the ball does not. With the ball at x 40 the window starts at -100, so
// the bar starts at -100 + 94 = -6. With the ball at y 1015 the window ends at 1165: the ball ends
// at 1075, short of 1080, but the bar at 1097.
TEST(BallDocking, TouchedEdgeTriesTheBallThenTheSkin) {
    const struct {
        const char* what;
        BallScene scene;
        Edge edge;
    } cases[] = {
        {"free", Scene(BallAt(640, 450)), Edge::None},
        {"ball at the left", Scene(BallAt(0, 450)), Edge::Left},
        {"only the bar reaches left", Scene(BallAt(40, 450)), Edge::Left},
        {"only the bar reaches the bottom", SceneWithoutTaskbar(BallAt(640, 1015)), Edge::Bottom},
        {"the bar's bottom is kept during a drag", SceneWithoutTaskbar(BallAt(640, 1015), POINT{700, 1070}),
         Edge::Bottom},
        {"a drag re-tests the ball, not the bar", Scene(BallAt(40, 450), POINT{45, 500}), Edge::None},
        {"a drag well past the edge", Scene(BallAt(-50, 450), POINT{20, 500}), Edge::Left},
        {"spanning monitors", Unplaced(BallAt(-20, 450)), Edge::None},
    };
    for (const auto& c : cases) EXPECT_EQ(TouchedEdge(c.scene, kBall, kNetBar), c.edge) << c.what;
}

// The flags run left, top, right, bottom, with 1 for touched and -1 for not. Unlike FindEdge, no
// edge wins over another, so a corner sets two, and ball and bar may add one each: in the
// 80-pixel-high area the ball touches the top while the bar ends at 150 - 68 = 82.
TEST(BallDocking, TouchedEdgesFlagEveryEdge) {
    using Flags = std::array<int, 4>;
    const struct {
        const char* what;
        BallScene scene;
        Flags flags;
    } cases[] = {
        {"free", Scene(BallAt(640, 450)), {-1, -1, -1, -1}},
        {"corner", Scene(BallAt(0, 0)), {1, 1, -1, -1}},
        {"only the bar at the left", Scene(BallAt(40, 450)), {1, -1, -1, -1}},
        {"ball at top, bar at the bottom too",
         {BallAt(640, 0), {0, 0, 1920, 80}, true, Edge::None, std::nullopt},
         {-1, 1, -1, 1}},
        {"a drag not past the edge clears them", Scene(BallAt(0, 450), POINT{10, 500}), {-1, -1, -1, -1}},
        {"spanning monitors", Unplaced(BallAt(0, 0)), {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(TouchedEdges(c.scene, kBall, kNetBar), c.flags) << c.what;
}

TEST(BallDocking, CheckShrinkDocksRestoresOrWaits) {
    const BallScene atLeft = Scene(BallAt(-20, 450));
    const BallScene free = Scene(BallAt(640, 450));
    const struct {
        const char* what;
        // In order: a drag has just ended, a preview is shown, the network skin is on, docking is
        // allowed. The last one being false stops everything, even for a ball at an edge.
        DockGate gate;
        BallScene scene;
        bool reset;
        DockAction action;
        Edge edge;
    } cases[] = {
        {"docks", {false, false, false, true}, atLeft, false, DockAction::ShrinkTo, Edge::Left},
        {"restores a free ball", {false, false, false, true}, free, false, DockAction::Restore, Edge::None},
        {"blocked", {false, false, false, false}, atLeft, false, DockAction::Nothing, Edge::Top},
        {"after a drag only re-sets", {true, false, false, true}, atLeft, true, DockAction::Nothing, Edge::Top},
        {"after a drag with a preview", {true, true, false, true}, atLeft, false, DockAction::ShrinkTo, Edge::Left},
        {"after a drag on the network skin", {true, false, true, true}, atLeft, true, DockAction::ShrinkTo, Edge::Left},
        {"spanning monitors restores",
         {false, false, false, true},
         Unplaced(BallAt(-20, 450)),
         false,
         DockAction::Restore,
         Edge::Top},
    };
    for (const auto& c : cases) {
        // Top is passed as the current edge because no scene here touches the top. A row that
        // expects Top therefore shows that the old edge was kept, not found.
        const DockDecision d = CheckShrink(c.gate, c.scene, kBall, Edge::Top);
        EXPECT_EQ(d.resetPosition, c.reset) << c.what;
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(d.edge, c.edge) << c.what;
    }
}

// Gaps are measured from the drawn ball to the work area, and only the coordinate across the
// chosen edge changes. At (1500, 960) the gap to the taskbar's edge is 1040 - 1020 = 20, but that
// edge is excluded, so the right one at 360 is taken and the window goes to 1920 - 300 + 100 =
// 1720. In the last row all four gaps are 30 and no move is made.
TEST(BallDocking, SnapGoesToTheNearestEdgeButNotTheTaskbars) {
    const struct {
        const char* what;
        RECT window;
        RECT workArea;
        std::optional<POINT> at;
    } cases[] = {
        {"left", BallAt(100, 500), kFullScreen, POINT{-140, 450}},
        {"top", BallAt(500, 30), kFullScreen, POINT{360, -50}},
        {"right", BallAt(1800, 500), kFullScreen, POINT{1720, 450}},
        {"bottom", BallAt(500, 1000), kFullScreen, POINT{360, 970}},
        {"left and bottom tie: left", BallAt(100, 920), kFullScreen, POINT{-140, 870}},
        {"bottom is the taskbar's: the next", BallAt(1500, 960), kWorkArea, POINT{1720, 910}},
        {"left is the taskbar's: the next", BallAt(70, 200), {60, 0, 1920, 1080}, POINT{-70, -50}},
        {"one distance on the taskbar's side", BallAt(130, 30), {100, 0, 220, 120}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionOf(SnapToNearestEdge(c.window, kBall, c.workArea, 1920, 1080)), PositionOf(c.at)) << c.what;
    }
}

TEST(BallDocking, ABlockerCountsOnceAndEveryReasonHoldsDockingOff) {
    ShrinkBlockers blockers;
    // The result tells the caller whether to run a dock check now: it is true only if the check
    // was asked for and no reason is left.
    EXPECT_FALSE(blockers.Enable(false, L"speedup", true));
    EXPECT_FALSE(blockers.Enable(false, L"speedup", true));
    EXPECT_FALSE(blockers.Enable(false, L"change_skin", true));
    // Adding a reason twice needs just one lift. If it were counted, Empty() would still be false
    // after change_skin goes.
    EXPECT_FALSE(blockers.Enable(true, L"speedup", true)) << "change_skin still holds it";
    EXPECT_FALSE(blockers.Empty());
    EXPECT_FALSE(blockers.Enable(true, L"change_skin", false)) << "no check asked";
    EXPECT_TRUE(blockers.Empty());
    // Lifting a reason that was never added is harmless and still asks for the check when nothing
    // blocks.
    EXPECT_TRUE(blockers.Enable(true, L"never added", true));
}

TEST(BallDocking, AutoShrinkFiresAFullWaitAfterTheCursorLeft) {
    AutoShrinkSchedule s;
    EXPECT_EQ(s.FireIn(0), std::nullopt);
    s.Start(1000);
    EXPECT_EQ(s.FireIn(1000), 900u);
    EXPECT_EQ(s.FireIn(1899), 1u);
    EXPECT_EQ(s.FireIn(1900), 0u);

    s.Start(1000);
    // CancelFire drops the pending deadline but leaves the schedule running, so a later Poll
    // without hover can arm it again. Nullopt means no deadline, while 0 means due now.
    s.CancelFire();  // the cursor moves over the ball
    EXPECT_EQ(s.FireIn(5000), std::nullopt);
    s.Poll(5000, true);  // still hovered
    EXPECT_EQ(s.FireIn(5200), std::nullopt);
    s.Poll(5200, false);  // the cursor left
    EXPECT_EQ(s.FireIn(5200), 900u);
    s.Poll(5400, false);  // an armed wait is not restarted
    EXPECT_EQ(s.FireIn(5400), 700u);
    s.Poll(5600, true);  // the float panel opened
    EXPECT_EQ(s.FireIn(5600), std::nullopt);

    // After Stop a Poll must not arm anything, which is what separates it from CancelFire.
    s.Stop();
    s.Poll(6000, false);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.FireIn(6000), std::nullopt);

    // Elapsed time is an unsigned difference, so it survives the wrap: 0x100 - 0xFFFFFF00 is
    // 0x200, or 512 ms, leaving 388 of the 900.
    s.Start(0xFFFFFF00u);  // the tick count wraps
    EXPECT_EQ(s.FireIn(0x100u), 900u - 0x200u);
}

TEST(BallDocking, EdgeTables) {
    const struct {
        Edge edge;
        Position offset;
        // The recorded number follows its own order, left 1, right 2, top 3, bottom 4, and is not
        // the Edge value plus one.
        DWORD marginState;
    } cases[] = {
        {Edge::Left, std::pair(14, 0), 1},    {Edge::Top, std::pair(0, 14), 3}, {Edge::Right, std::pair(-14, 0), 2},
        {Edge::Bottom, std::pair(0, -14), 4}, {Edge::None, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionOf(AutoShrinkOffset(c.edge)), c.offset);
        EXPECT_EQ(MarginStateOf(c.edge), c.marginState);
    }

    EXPECT_EQ(TaskbarEdgeOf({0, 0, 1920, 1040}, 1920, 1080), Edge::Bottom);
    EXPECT_EQ(TaskbarEdgeOf({60, 0, 1920, 1080}, 1920, 1080), Edge::Left);
    EXPECT_EQ(TaskbarEdgeOf({0, 0, 1920, 1080}, 1920, 1080), Edge::None);
}

TEST(BallDocking, PaddingsFollowTheLookAndTheBallSize) {
    EXPECT_EQ(BasePaddings(false), kBall);
    EXPECT_EQ(BasePaddings(true), (Paddings{135, 45, 95, 85}));
    EXPECT_EQ(ShrinkPaddings(kBall, 60, 60), kBall);
    // Half the size difference goes to each side. A width of 40 adds 10 left and right; a height
    // of 71 gives -11 / 2, cut to -5, so the paddings leave 70 pixels.
    EXPECT_EQ(ShrinkPaddings(kBall, 40, 71), (Paddings{150, 45, 110, 85}));
    EXPECT_TRUE(IsNetSkin({L"网速", L"snet", 1, L""}));
    EXPECT_FALSE(IsNetSkin({L"snet", L"default", 1, L""})) << "the display name is not the skin";
    EXPECT_EQ(ContentPaddings(true, kNetBar, kBall), kNetBar);
    EXPECT_EQ(ContentPaddings(false, kNetBar, kBall), kBall);
    EXPECT_EQ(SkinPaddingOrDefault(std::nullopt), kNetBar);
    EXPECT_EQ(SkinPaddingOrDefault(Paddings{0, 0, 0, 0}), kNetBar) << "a page that gives none";
    EXPECT_EQ(SkinPaddingOrDefault(Paddings{90, 110, 50, 60}), (Paddings{90, 110, 50, 60}));
}

TEST(BallDocking, NativeOffsetsAndMoves) {
    // Each value is how far that side moves from ball to bar, positive to the right or down: left
    // 94 - 140 = -46, right 100 - 55 = 45.
    EXPECT_EQ(ShrinkOffsets(kBall, kNetBar), (Paddings{-46, 63, 45, 22}));
    // Empty paddings are a case of their own; plain subtraction would give -140, -50, 100 and 90.
    EXPECT_EQ(ShrinkOffsets(kBall, Paddings{}), Paddings{}) << "skins other than the network skin";

    // The drawn ball is kept at least 10 pixels below the top, so at y 4 it must move down by 6.
    EXPECT_EQ(TopGuardShift(BallAt(500, 10), kBall), 0);
    EXPECT_EQ(TopGuardShift(BallAt(500, 4), kBall), 6);
    EXPECT_EQ(TopGuardShift(BallAt(500, -30), kBall), 40);

    const RECT w = BallAt(500, 400);
    // The offset is subtracted on either side, so moving inward takes a positive one at the right
    // or bottom and a negative one at the left. A zero offset or no edge means no move.
    const struct {
        Edge side;
        int offset;
        Position at;
    } moves[] = {
        {Edge::Left, 0, std::nullopt},
        {Edge::None, 14, std::nullopt},
        {Edge::Right, 14, std::pair(w.left - 14, w.top)},
        {Edge::Left, -14, std::pair(w.left + 14, w.top)},
        {Edge::Bottom, 14, std::pair(w.left, w.top - 14)},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(PositionOf(ChangeSide(w, m.side, m.offset)), m.at) << static_cast<int>(m.side);
    }
}

TEST(BallDocking, ADockingIsRecordedForTheDesktopAssistant) {
    const wchar_t kPets[] = L"Software\\Halvora\\assistant\\pets";
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_CURRENT_USER, kPets));
    registry.AdoptValue(HKEY_CURRENT_USER, kPets, L"margin_sate");
    auto recorded = [&] {
        KRegKey key;
        DWORD value = 0;
        return key.Open(HKEY_CURRENT_USER, kPets, true) && key.QueryDWORD(L"margin_sate", value) ? value : 0;
    };
    EXPECT_TRUE(WriteDockedEdge(Edge::Right));
    EXPECT_EQ(recorded(), 2u);
    EXPECT_TRUE(WriteDockedEdge(Edge::Top));
    EXPECT_EQ(recorded(), 3u);
    // With no edge the write is refused and the last recorded edge stays in place.
    EXPECT_FALSE(WriteDockedEdge(Edge::None));
    EXPECT_EQ(recorded(), 3u);
}
