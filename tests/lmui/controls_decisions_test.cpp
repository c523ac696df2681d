// The arithmetic of the progress bars, the slider and the picture controls.
#include "lmui/lm_image_scroll.h"
#include "lmui/lm_progress_ex.h"
#include "lmui/lm_slider.h"
#include "lmui/lm_storage_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(Progress, ComputesPercentAndBarInWholeNumbers) {
    const struct {
        const char* what;
        int min, max, value, width;
        int percent, bar;
    } cases[] = {
        {"29 of 100 is 29, not 28", 0, 100, 29, 100, 29, 29},
        {"full", 0, 100, 100, 96, 100, 96},
        {"empty range", 5, 5, 5, 96, 0, 0},
        {"the whole int range", INT_MIN, INT_MAX, 0, 1000, 50, 500},
        {"an offset range", -50, 50, 0, 10, 50, 5},
        {"a bar of width 0", 0, 100, 50, 0, 50, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CLmProgress::Percent(c.min, c.max, c.value), c.percent) << c.what;
        EXPECT_EQ(CLmProgress::BarWidth(c.min, c.max, c.value, c.width), c.bar) << c.what;
    }
}

// Paint by paint: a block that grows to 30 pixels, slides by 10, shrinks at the right edge
// without ever passing it, and starts again at the left.
TEST(Progress, IndeterminateBlockRunsAcrossAndStartsAgain) {
    const RECT control{0, 0, 75, 20};
    RECT block{};
    int origin = 0, restart = 1;
    std::vector<std::pair<int, int>> steps;
    for (int paint = 0; paint < 14; ++paint) {
        CLmProgress::StepMarquee(block, origin, restart, control);
        steps.emplace_back(block.left, block.right);
        EXPECT_LE(block.right, control.right) << paint;
        EXPECT_EQ(block.top, 2);
    }
    const std::vector<std::pair<int, int>> expected = {
        {2, 12},  {2, 22},  {2, 32},  {12, 42}, {22, 52}, {32, 62}, {42, 72},
        {52, 75}, {62, 75}, {72, 75}, {2, 2},   {2, 12},  {2, 22},  {2, 32},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(restart, 0);
}

TEST(Progress, ExtendedTextFollowsThePercentage) {
    CLmProgress plain;
    EXPECT_EQ(plain.PercentText(7), L"7%");
    CLmProgressEx extended;
    ASSERT_EQ(extended.SetAttribute("extendtext", "\xE5\x85\x86", TRUE), S_OK);
    EXPECT_EQ(extended.PercentText(100), L"100%\x5146") << "no space between";
}

TEST(Slider, PlacesTheThumbAndReadsItsPosition) {
    const struct {
        const char* what;
        int left, width, thumb, position;
        int thumbLeft;
    } placements[] = {
        {"start", 10, 100, 20, 0, 10},
        {"middle", 10, 100, 20, 50, 50},
        {"end", 10, 100, 20, 100, 90},
        {"exactly as wide as the thumb", 10, 20, 20, 100, 10},
        {"narrower than the thumb", 10, 5, 20, 100, 10},
        {"width 0 and no thumb", 0, 0, 0, 40, 0},
    };
    for (const auto& c : placements)
        EXPECT_EQ(LmSlider::ThumbLeft(c.left, c.width, c.thumb, c.position), c.thumbLeft) << c.what;

    const struct {
        const char* what;
        int x, left, width, thumb;
        int position, clamped;
    } readings[] = {
        {"start", 10, 10, 100, 20, 0, 10},
        {"middle", 50, 10, 100, 20, 50, 50},
        {"beyond the end", 200, 10, 100, 20, 237, 90},
        {"before the start", -40, 10, 100, 20, -62, 10},
        {"exactly as wide as the thumb", 25, 10, 20, 20, 0, 10},
        {"narrower than the thumb", 25, 10, 5, 20, 0, 10},
    };
    for (const auto& c : readings) {
        EXPECT_EQ(LmSlider::PositionAt(c.x, c.left, c.width, c.thumb), c.position) << c.what;
        EXPECT_EQ(LmSlider::ClampThumbLeft(c.x, c.left, c.width, c.thumb), c.clamped) << c.what;
    }
}

TEST(PictureControls, ChooseTheirSource) {
    const struct {
        const char* what;
        int imageWidth, subWidth, sub;
        int x, width;
    } strips[] = {
        {"picture 5 of 3 is picture 2", 60, 20, 5, 40, 20},
        {"one picture is the whole image", 30, 20, 1, 0, 30},
        {"no sub-image width", 60, 0, 3, 0, 60},
        {"a negative index wraps", 60, 20, -1, 40, 20},
    };
    for (const auto& c : strips) {
        const auto source = CLmStorageImage::PictureOf(c.imageWidth, c.subWidth, c.sub);
        EXPECT_EQ(source.x, c.x) << c.what;
        EXPECT_EQ(source.width, c.width) << c.what;
    }

    const struct {
        const char* what;
        bool horizontal, vertical;
        int hpos, vpos;
        RECT source;
    } views[] = {
        {"from the bottom of the picture", false, true, 0, 0, {0, 70, 40, 100}},
        {"10 rows up", false, true, 0, 10, {0, 60, 40, 90}},
        {"sideways", true, false, 15, 0, {15, 0, 55, 30}},
        {"no scroll", false, false, 15, 10, {0, 0, 0, 0}},
    };
    for (const auto& c : views) {
        const RECT r = CLmImageScroll::ViewSource(c.horizontal, c.vertical, c.hpos, c.vpos, 40, 30, 100);
        EXPECT_TRUE(::EqualRect(&r, &c.source))
            << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

}  // namespace
