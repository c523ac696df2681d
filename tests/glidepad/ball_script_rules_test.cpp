// The decisions behind the ball's natives and commands.
#include "glidepad/ball_script_rules.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

// Work area of a 1920 wide screen, used by the tail tests; its right edge, 1920, is the limit that
// matters there.
constexpr RECT kWork{0, 0, 1920, 1040};

TEST(BallScriptRules, GivesTheMemoryPercentTruncated) {
    const struct {
        uint64_t total, avail;
        // With 401 of 1000 free, 59.9 percent is in use and 59 is given, not 60. A total of 0 must
        // not be divided by, and more free than total must not wrap around in unsigned arithmetic;
        // both give 0. The last case has sizes far beyond 32 bits.
        int percent;
    } cases[] = {{1000, 401, 59}, {1000, 400, 60}, {0, 0, 0}, {1000, 1200, 0}, {1ull << 40, 1ull << 38, 75}};
    for (const auto& c : cases) EXPECT_EQ(MemoryUsedPercent(c.total, c.avail), c.percent) << c.total << " " << c.avail;
}

TEST(BallScriptRules, ChoosesTheColourByTheLoad) {
    // The levels change at 70 and at 80, and the limit itself belongs to the higher level.
    const struct { int load, level; } cases[] = {{0, 1}, {69, 1}, {70, 2}, {79, 2}, {80, 3}, {100, 3}};
    for (const auto& c : cases) EXPECT_EQ(GlidePadColorLevel(c.load), c.level) << c.load;
}

TEST(BallScriptRules, KnowsDayFromNight) {
    // The day ends when hour 18 begins. The hours after midnight are not treated as night: 0
    // counts as day.
    const struct {
        int hour;
        bool day;
    } cases[] = {{17, true}, {18, false}, {0, true}, {23, false}};
    for (const auto& c : cases) EXPECT_EQ(IsDayHour(c.hour), c.day) << c.hour;
}

TEST(BallScriptRules, PutsTheTailLeftOnlyOverTheRightEdge) {
    // The tail goes right unless the window's right edge lies past the work area's, so 1920 is
    // still fine and 1921 is not. Hanging over the left edge changes nothing. The code is 2 for
    // right and 1 for left, but option 17 gives 0 even where the side would be left.
    const struct {
        const char* what;
        int option;
        RECT window;
        bool left;
        int code;
    } cases[] = {
        {"inside", 3, {100, 100, 400, 300}, false, 2},
        {"flush with the right edge", 3, {1620, 100, 1920, 300}, false, 2},
        {"one pixel over", 16, {1621, 100, 1921, 300}, true, 1},
        {"over the left edge", 3, {-150, 100, 150, 300}, false, 2},
        {"nothing beside the ball", 17, {1700, 100, 2000, 300}, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TailGoesLeft(c.window, kWork), c.left) << c.what;
        EXPECT_EQ(TailDirCode(c.option, c.window, kWork), c.code) << c.what;
    }
}

TEST(BallScriptRules, MovesTheBallForItsSide) {
    // The offset is subtracted: 14 moves the window from 100 to 86, and -20 moves it to 120. Sides
    // 0 and 2 move it across, 1 and 3 up or down. A zero offset or side -1 leaves the rectangle
    // alone and returns false.
    const struct {
        int side, offset;
        bool moved;
        RECT after;
    } cases[] = {
        {0, 0, false, {100, 100, 400, 300}},  {-1, 14, false, {100, 100, 400, 300}}, {2, 14, true, {86, 100, 386, 300}},
        {0, -20, true, {120, 100, 420, 300}}, {1, 10, true, {100, 90, 400, 290}},    {3, 10, true, {100, 90, 400, 290}},
    };
    for (const auto& c : cases) {
        // Filled anew for each case because ShiftForSide changes it in place.
        RECT r{100, 100, 400, 300};
        EXPECT_EQ(ShiftForSide(r, c.side, c.offset), c.moved) << c.side << " " << c.offset;
        EXPECT_TRUE(::EqualRect(&r, &c.after)) << c.side << " " << c.offset;
    }
}

TEST(BallScriptRules, KeepsTheDrawnBallBelowTheScreensTop) {
    // The drawn ball begins at top + padding and has to stay at least 10 below the screen's top.
    // With -45 + 50 = 5 it is moved by 5, with -100 + 50 = -50 by 60.
    const struct { int top, padding, shift; } cases[] = {{-40, 50, 0}, {-45, 50, 5}, {-100, 50, 60}, {0, 50, 0}};
    for (const auto& c : cases) EXPECT_EQ(TopShiftToKeepBallShown(c.top, c.padding), c.shift) << c.top;
}

TEST(BallScriptRules, GivesTheShrinkOffsetsAgainstTheSkin) {
    // For the net bar, left and top are skin minus window, 94 - 140 = -46 and 113 - 50 = 63, while
    // right and bottom are window minus skin, 100 - 55 = 45 and 90 - 68 = 22. Skin padding that is
    // equal on opposite sides comes back unchanged.
    const struct {
        const char* what;
        RECT s, k, offset;
    } cases[] = {
        {"no skin padding", {140, 50, 100, 90}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"the net bar", {140, 50, 100, 90}, {94, 113, 55, 68}, {-46, 63, 45, 22}},
        {"even skin padding", {140, 50, 100, 90}, {7, 9, 7, 9}, {7, 9, 7, 9}},
    };
    for (const auto& c : cases) {
        const RECT r = ShrinkOffset(c.s, c.k);
        EXPECT_TRUE(::EqualRect(&r, &c.offset))
            << c.what << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
}

TEST(BallScriptRules, ReadsTheAirQualityNumber) {
    const struct {
        const wchar_t* text;
        // -1 stands for text without a number, which keeps it apart from a real reading of 0.
        // Leading blanks are skipped.
        int aqi;
    } cases[] = {{L"56", 56}, {L" 120", 120}, {L"", -1}, {L"良", -1}, {L"0", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseAqiNumber(c.text), c.aqi);
}

TEST(BallScriptRules, MatchesCommandWordsInAnyCaseAndFunctionsExactly) {
    EXPECT_EQ(ScriptCommandOf(L"beginoptimizeex"), ScriptCommand::BeginOptimizeEx);
    EXPECT_EQ(ScriptCommandOf(L"BEGINOPTIMIZE"), ScriptCommand::BeginOptimize);
    EXPECT_EQ(ScriptCommandOf(L"SETISAUTOSHRINKING"), ScriptCommand::SetIsAutoShrinking);
    // The whole word has to match; a part of a known command is not enough.
    EXPECT_EQ(ScriptCommandOf(L"Optimize"), ScriptCommand::None);
    EXPECT_EQ(NavigateFuncOf(L"NotifyOptimizeEnd"), NavigateFunc::NotifyOptimizeEnd);
    EXPECT_EQ(NavigateFuncOf(L"notifyoptimizeend"), NavigateFunc::None);
    EXPECT_EQ(NavigateFuncOf(L"GetCurSkin"), NavigateFunc::GetCurSkin);
}

TEST(BallScriptRules, KeepsLargeFreedSizesWhole) {
    // Whole megabytes, rounded down. The cases from 2 GB up would not survive a signed 32-bit byte
    // count.
    const struct {
        uint64_t bytes;
        int64_t megabytes;
    } cases[] = {{0, 0}, {(1ull << 20) - 1, 0}, {300ull << 20, 300}, {2ull << 30, 2048}, {5ull << 30, 5120}};
    for (const auto& c : cases) EXPECT_EQ(FreedMegabytes(c.bytes), c.megabytes) << c.bytes;
    EXPECT_EQ(WomanAnimClick(3), 3);
    // Values outside the accepted range become 9 instead of being refused.
    EXPECT_EQ(WomanAnimClick(0), 9);
    EXPECT_EQ(WomanAnimClick(12), 9);
}

TEST(BallScriptRules, NamesTheGameIcon) {
    // The folder already ends in a backslash, and none is added.
    EXPECT_EQ(GameIconPath(L"C:\\suite\\", 17), L"C:\\suite\\data\\softicon\\softicon32\\17.png");
}

}  // namespace
