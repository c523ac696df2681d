/*
 * Checks the small text, number and name helpers of the ball, and the taskbar measurements derived
 * from the work area. The helpers are tested as tables of input and exact result, with the limits
 * of the integer range among them. The taskbar functions are tested first on given rectangles,
 * then through the calls that read the system's work area, which the last test changes and puts
 * back.
 */
#include "glidepad/ball_functions.h"
#include "glidepad/taskbar_metrics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace rz;

// The value is scaled by ten, cut to an integer and written with a point before the last digit. So
// 0.04 is just "0", -0.5 has no zero before the point, and 1e20 stops at 2147483647 tenths. The
// 2.3 row depends on scaling in float, which rounds to 23; in double it would be 22.9999995 and
// give 2.2.
TEST(BallFunctions, FormatTenthsTruncatesTowardZeroWithOneBlank) {
    const struct {
        float value;
        const wchar_t* text;
    } cases[] = {
        {123.45f, L"123.4 "},
        {12.34f, L"12.3 "},
        {10.0f, L"10.0 "},
        {2.3f, L"2.3 "},
        {1.0f, L"1.0 "},
        {0.5f, L"0.5 "},
        {0.1f, L"0.1 "},
        {0.99f, L"0.9 "},
        {0.04f, L"0 "},
        {0.0f, L"0 "},
        {-0.04f, L"0 "},
        {-0.5f, L"-.5 "},
        {-1.25f, L"-1.2 "},
        {-10.0f, L"-10.0 "},
        {NAN, L"0 "},
        {1e20f, L"214748364.7 "},
        {-1e20f, L"-214748364.8 "},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTenths(c.value), c.text) << c.value;
}

TEST(BallFunctions, WaveStepTextHasEveryCoordinateInTenths) {
    // Each number brings its own trailing blank, which is the only separator, and the last one
    // stays. 22.25 is cut to 22.2, not rounded.
    EXPECT_EQ(FastWaveFormat(1.5f, 22.25f, 3.0f, 40.0f), L"S1.5 22.2 3.0 40.0 ");
    EXPECT_EQ(FastWaveFormat(0.0f, -0.5f, 0.3f, 199.99f), L"S0 -.5 0.3 199.9 ");
}

TEST(BallFunctions, IntToDecimalTextCoversTheWholeRange) {
    EXPECT_EQ(IntToDecimalText(0), L"0");
    EXPECT_EQ(IntToDecimalText(-7), L"-7");
    EXPECT_EQ(IntToDecimalText(INT_MAX), L"2147483647");
    // The magnitude of INT_MIN does not fit an int, so simply negating the number first would
    // overflow.
    EXPECT_EQ(IntToDecimalText(INT_MIN), L"-2147483648");
}

// Names match by exact case, so "Netball" falls to 15 like any unknown name. For "default" the
// option decides: 3, 16 and 17 give the ids of netball, weatherball and singleball, and the option
// 1 gives 15.
TEST(BallFunctions, NumbersBallStylesWithDefaultByShowOption) {
    const struct {
        const wchar_t* name;
        int option;
        int id;
    } cases[] = {
        {L"netball", 0, 5},         {L"singleball", 0, 6}, {L"weatherball", 0, 7}, {L"jijian", 0, 8},
        {L"tianshizhiyi", 0, 9},    {L"zubrik", 0, 10},    {L"denglong", 0, 11},   {L"newyear", 0, 12},
        {L"kongqizhiliang", 0, 13}, {L"olympic", 0, 14},   {L"Netball", 0, 15},    {L"", 0, 15},
        {L"default", 3, 5},         {L"default", 16, 7},   {L"default", 17, 6},    {L"default", 1, 15},
    };
    for (const auto& c : cases) EXPECT_EQ(BallStyleNameToId(c.name, c.option), c.id) << c.name << " " << c.option;
}

TEST(BallFunctions, OnlyDefaultIsTheDefaultSkin) {
    EXPECT_TRUE(IsDefaultSkinName(MakeDefaultNameA()));
    EXPECT_FALSE(IsDefaultSkinName(L"Default"));
    EXPECT_FALSE(IsDefaultSkinName(L""));
}

TEST(TaskbarMetrics, FindsTheTaskbarBesideTheWorkArea) {
    const struct {
        const char* what;
        RECT workArea;
        bool found;
        TaskbarMetrics metrics;
        // Twice the taskbar's size, with one pixel of overlap into the work area. At the bottom it
        // runs from 1040 - 1 = 1039 for 2 x 40 to 1119; at the top from 0 to 2 x (30 + 1) = 62.
        RECT inflated;
    } cases[] = {
        {"bottom", {0, 0, 1920, 1040}, true, {1920, 40, kTaskbarBottom}, {0, 1039, 3840, 1119}},
        {"top", {0, 30, 1920, 1080}, true, {1920, 30, kTaskbarTop}, {0, 0, 3840, 62}},
        {"left", {60, 0, 1920, 1080}, true, {60, 1080, kTaskbarLeft}, {0, 0, 122, 2160}},
        {"right", {0, 0, 1860, 1080}, true, {60, 1080, kTaskbarRight}, {1859, 0, 1979, 2160}},
        {"hidden", {0, 0, 1920, 1080}, false, {7, 8, 9}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Filled with 7, 8, 9 so that the hidden row can show the metrics are left untouched when
        // no taskbar is found.
        TaskbarMetrics metrics{7, 8, 9};
        EXPECT_EQ(TaskbarMetricsOf(c.workArea, 1920, 1080, metrics), c.found) << c.what;
        EXPECT_EQ(metrics.width, c.metrics.width) << c.what;
        EXPECT_EQ(metrics.height, c.metrics.height) << c.what;
        EXPECT_EQ(metrics.edge, c.metrics.edge) << c.what;
        const RECT inflated = TaskbarRectInflatedOf(c.workArea, 1920, 1080);
        EXPECT_TRUE(::EqualRect(&inflated, &c.inflated)) << c.what << ": " << inflated.left << "," << inflated.top
                                                         << "," << inflated.right << "," << inflated.bottom;
    }
}

// The system's work area is this process's own under the test's display.
TEST(TaskbarMetrics, ReadsThisMachinesWorkArea) {
    RECT saved{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved, 0));
    const int w = ::GetSystemMetrics(SM_CXSCREEN);
    const int h = ::GetSystemMetrics(SM_CYSCREEN);

    RECT full{0, 0, w, h};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &full, 0));
    int width = -5, height = -5, edge = -1;
    GetWorkAreaMetrics(width, height, edge);
    EXPECT_EQ(width, -5);
    EXPECT_EQ(edge, -1);
    // Starts as a non-empty rectangle, so finding it empty shows that the call cleared it; the
    // metrics above, by contrast, keep their old values.
    RECT rect{1, 2, 3, 4};
    GetDesktopRectInflated(rect);
    EXPECT_TRUE(::IsRectEmpty(&rect));

    RECT withTaskbar{0, 0, w, h - 40};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &withTaskbar, 0));
    GetWorkAreaMetrics(width, height, edge);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(edge, kTaskbarBottom);
    GetDesktopRectInflated(rect);
    // The work area ends at h - 40; one pixel less gives h - 41, and twice 40 further down is h +
    // 39.
    EXPECT_EQ(rect.top, h - 41);
    EXPECT_EQ(rect.bottom, h + 39);

    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved, 0);
}
