/*
 * Checks the memory ball's figures first, then draws a ball at 75 percent, decodes the PNG and
 * samples its pixels. The drawing has to agree with the colour and fill level that the figures
 * give.
 */
#include "floattip/memory_ball_image.h"
#include "common/gdiplus.h"
#include "scripthost/gdiplus_scope.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

namespace {

TEST(MemoryBall, LoadAndColourFollowTheMemory) {
    EXPECT_EQ(MemoryBallLoadPercent(0, 0), 0);
    // 250 of 1000 available leaves 750 in use, hence 75.
    EXPECT_EQ(MemoryBallLoadPercent(1000, 250), 75);
    EXPECT_EQ(MemoryBallLoadPercent(1000, 2000), 0) << "more available than total is no load";
    // The values on both sides of each step: orange starts at 70 and red at 80.
    const struct {
        int percent;
        uint32_t colour;
    } cases[] = {{69, 0xFF22CB22}, {70, 0xFFFF9800}, {79, 0xFFFF9800}, {80, 0xFFE53935}};
    for (const auto& c : cases) EXPECT_EQ(MemoryBallFillColour(c.percent), c.colour) << c.percent;
    EXPECT_EQ(MemoryBallFillTop(75), 15);
}

TEST(MemoryBall, DrawsAnOrangeBallFilledToThreeQuarters) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(DrawMemoryBallPng(75, png));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    rz::KGdiplusScope gdiplus;
    IStream* stream = ::SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
    ASSERT_NE(stream, nullptr);
    Gdiplus::Bitmap bitmap(stream);
    stream->Release();
    ASSERT_EQ(bitmap.GetWidth(), 62u);
    Gdiplus::Color below;
    Gdiplus::Color above;
    // The fill starts at row 15 for 75 percent, so row 40 lies in it and row 8 above it.
    bitmap.GetPixel(31, 40, &below);
    bitmap.GetPixel(31, 8, &above);
    EXPECT_EQ(below.GetValue(), 0xFFFF9800u);
    EXPECT_EQ(above.GetValue(), 0xA5171D25u);
    // Round and smooth: nothing in the corners, and part of the colour's alpha where the edge
    // crosses a pixel, above the fill and in it.
    Gdiplus::Color corner;
    bitmap.GetPixel(0, 0, &corner);
    EXPECT_EQ(corner.GetA(), 0);
    const struct {
        int row;
        BYTE full;
    } rows[] = {{2, 0xA5}, {59, 0xFF}};
    for (const auto& r : rows) {
        int partial = 0;
        for (int x = 0; x < 62; ++x) {
            Gdiplus::Color c;
            bitmap.GetPixel(x, r.row, &c);
            // Adds 1 for a pixel whose alpha lies strictly between nothing and the row's full
            // value.
            partial += c.GetA() > 0 && c.GetA() < r.full;
        }
        EXPECT_GT(partial, 0) << "row " << r.row;
    }
}

}  // namespace
