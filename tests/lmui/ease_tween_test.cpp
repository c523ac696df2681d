// The easing curves against values of the published equations, through the layouts' numbering.
#include "lmui/lm_ease_factory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// begin 10, change 100, duration 2, at t = 0, 0.3, 1 (the middle), 1.7 and 2.
TEST(EaseTween, EveryCurveAgreesWithThePublishedEquations) {
    // The times lie symmetrically about the middle, so an In curve and its Out twin check each
    // other. IQuad at 0.3 is 10 + 100 * 0.15 * 0.15 = 12.25, OQuad at 1.7 is 107.75, and the two
    // add up to 2 * begin + change = 120.
    const float kTimes[] = {0.0f, 0.3f, 1.0f, 1.7f, 2.0f};
    const struct {
        int index;
        const char* curve;
        float values[5];
    } cases[] = {
        {0, "Linear", {10.0000, 25.0000, 60.0000, 95.0000, 110.0000}},
        {1, "IQuad", {10.0000, 12.2500, 35.0000, 82.2500, 110.0000}},
        {2, "OQuad", {10.0000, 37.7500, 85.0000, 107.7500, 110.0000}},
        {3, "IOQuad", {10.0000, 14.5000, 60.0000, 105.5000, 110.0000}},
        {4, "OIQuad", {10.0000, 35.5000, 60.0000, 84.5000, 110.0000}},
        {5, "ICubic", {10.0000, 10.3375, 22.5000, 71.4125, 110.0000}},
        {6, "OCubic", {10.0000, 48.5875, 97.5000, 109.6625, 110.0000}},
        {7, "IOCubic", {10.0000, 11.3500, 60.0000, 108.6500, 110.0000}},
        {8, "OICubic", {10.0000, 42.8500, 60.0000, 77.1500, 110.0000}},
        {9, "IQuart", {10.0000, 10.0506, 16.2500, 62.2006, 110.0000}},
        {10, "OQuart", {10.0000, 57.7994, 103.7500, 109.9494, 110.0000}},
        {11, "IOQuart", {10.0000, 10.4050, 60.0000, 109.5950, 110.0000}},
        {12, "OIQuart", {10.0000, 47.9950, 60.0000, 72.0050, 110.0000}},
        {13, "IQuint", {10.0000, 10.0076, 13.1250, 54.3705, 110.0000}},
        {14, "OQuint", {10.0000, 65.6295, 106.8750, 109.9924, 110.0000}},
        {15, "IOQuint", {10.0000, 10.1215, 60.0000, 109.8785, 110.0000}},
        {16, "OIQuint", {10.0000, 51.5965, 60.0000, 68.4035, 110.0000}},
        {17, "ISine", {10.0000, 12.7630, 39.2893, 86.6555, 110.0000}},
        {18, "OSine", {10.0000, 33.3445, 80.7107, 107.2370, 110.0000}},
        {19, "IOSine", {10.0000, 15.4497, 60.0000, 104.5503, 110.0000}},
        {20, "OISine", {10.0000, 32.6995, 60.0000, 87.3005, 110.0000}},
        {21, "IExpo", {10.0000, 10.1762, 13.0250, 45.2553, 109.9000}},
        {22, "OExpo", {10.0000, 74.7093, 106.9719, 109.8235, 110.0000}},
        {23, "IOExpo", {10.0000, 10.3406, 60.0250, 109.6592, 110.0000}},
        {24, "OIExpo", {10.0000, 53.7937, 60.0000, 66.2000, 109.9500}},
        {25, "ICirc", {10.0000, 11.1314, 23.3975, 57.3217, 110.0000}},
        {26, "OCirc", {10.0000, 62.6783, 96.6025, 108.8686, 110.0000}},
        {27, "IOCirc", {10.0000, 12.3030, 60.0000, 107.6970, 110.0000}},
        {28, "OICirc", {10.0000, 45.7071, 60.0000, 74.2929, 110.0000}},
        {29, "IElastic", {10.0000, 10.1381, 8.4375, -25.3553, 110.0000}},
        {30, "OElastic", {10.0000, 145.3553, 111.5625, 109.8619, 110.0000}},
        {31, "IOElastic", {10.0000, 9.6329, 60.0000, 110.3671, 110.0000}},
        {32, "OIElastic", {10.0000, 53.7500, 60.0000, 66.2500, 110.0000}},
        {33, "IBack", {10.0000, 7.0832, 1.2302, 52.9716, 110.0000}},
        {34, "OBack", {10.0000, 67.0284, 118.7698, 112.9168, 110.0000}},
        {35, "IOBack", {10.0000, 3.1760, 60.0000, 116.8240, 110.0000}},
        {36, "OIBack", {10.0000, 55.3566, 60.0000, 64.6434, 110.0000}},
        {37, "IBounce", {10.0000, 15.4844, 33.4375, 92.9844, 110.0000}},
        {38, "OBounce", {10.0000, 27.0156, 86.5625, 104.5156, 110.0000}},
        {39, "IOBounce", {10.0000, 13.4688, 60.0000, 106.5312, 110.0000}},
        {40, "OIBounce", {10.0000, 44.0312, 60.0000, 75.9688, 110.0000}},
    };
    for (const auto& c : cases) {
        // Going through the factory checks the numbering as well: a right curve under a wrong
        // index fails here.
        auto ease = LmEaseFactory(c.index);
        ASSERT_NE(ease, nullptr) << c.curve;
        // The order is duration, begin, change.
        ease->Set(2.0f, 10.0f, 100.0f);
        for (int i = 0; i < 5; ++i) {
            ease->SetTime(kTimes[i]);
            EXPECT_NEAR(ease->Value(), c.values[i], 2e-3) << c.curve << " at t = " << kTimes[i];
            // Ease evaluates the same curve at the current time and duration, but with the begin
            // and change it is handed. With 0 and 1 that is the bare progress: 12.25 in the table
            // becomes (12.25 - 10) / 100 = 0.0225. The tolerance shrinks by the same factor of
            // 100.
            EXPECT_NEAR(ease->Ease(0.0f, 1.0f), (c.values[i] - 10.0f) / 100.0f, 2e-5) << c.curve;
        }
    }
}

TEST(EaseTween, EndPointsThatTheCorrectionsAndSplitsSettle) {
    // With begin 0, change 1 and duration 1, t is the fraction of the way and the expected value
    // is the progress itself.
    const struct {
        const char* what;
        int index;
        float t;
        float expected;
    } cases[] = {
        {"IExpo starts exactly at b", 21, 0.0f, 0.0f},
        {"IExpo ends 0.1% short", 21, 1.0f, 0.999f},
        {"OExpo starts at b", 22, 0.0f, 0.0f},
        {"OExpo ends exactly at b + c", 22, 1.0f, 1.0f},
        {"OIQuad's middle is the In half's start", 4, 0.5f, 0.5f},
        {"OBounce at 1/2.75 takes the second segment", 38, 1 / 2.75f, 1.0f},
        {"IOQuad's middle", 3, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        auto ease = LmEaseFactory(c.index);
        ease->Set(1.0f, 0.0f, 1.0f);
        ease->SetTime(c.t);
        // The tolerance has to be this tight. Without its special case for t = 0, IExpo would give
        // 2^-10 - 0.001, about -0.00002, which the wider tolerance of the table test would let
        // pass.
        EXPECT_NEAR(ease->Value(), c.expected, 1e-6) << c.what;
    }
    auto expo = LmEaseFactory(21);
    // No SetTime here: a new object stands at time 0, so the value must be the begin itself,
    // compared without a tolerance.
    expo->Set(1.0f, 3.0f, 1.0f);
    EXPECT_EQ(expo->Value(), 3.0f) << "exactly b";
}

TEST(EaseTween, IndicesOutsideTheTableGiveLinear) {
    // 41 is the first index past the last curve, and the last entry is the smallest int, written
    // as a subtraction because 2147483648 does not fit an int.
    for (int index : {41, 100, -1, -2147483647 - 1}) {
        auto ease = LmEaseFactory(index);
        ASSERT_NE(ease, nullptr) << index;
        ease->Set(4.0f, 1.0f, 8.0f);
        // A quarter of the way along a line gives 1 + 8 * 1 / 4 = 3. Other curves differ there;
        // IQuad, for one, would give 1.5.
        ease->SetTime(1.0f);
        EXPECT_FLOAT_EQ(ease->Value(), 3.0f) << index;
    }
}

// Every new easing value has a duration of 0: each curve is then at its end, never a division by 0.
TEST(EaseTween, ADurationOfZeroOrLessAnswersTheEnd) {
    for (int index = 0; index <= 40; ++index) {
        auto ease = LmEaseFactory(index);
        // Nothing has been set yet, so begin + change is 0. A curve that divided 0 by 0 would give
        // NaN, which compares unequal to everything and fails here.
        EXPECT_EQ(ease->Value(), 0.0f) << index;
        for (float duration : {0.0f, -1.0f}) {
            ease->Set(duration, 5.0f, 7.0f);
            // Any time counts as the end when the duration is not positive: 5 + 7 = 12, and for
            // the begin and change handed to Ease, 1 + 2 = 3.
            ease->SetTime(0.5f);
            EXPECT_EQ(ease->Value(), 12.0f) << index << " duration " << duration;
            EXPECT_EQ(ease->Ease(1.0f, 2.0f), 3.0f) << index;
        }
    }
}

TEST(EaseTween, StepStopsAtTheDurationAndAnswersTheTimeBefore) {
    auto ease = LmEaseFactory(0);
    ease->Set(1.0f, 0.0f, 10.0f);
    EXPECT_EQ(ease->Step(0.75f), 0.0f);
    EXPECT_EQ(ease->IsFinished(), 0.0f);
    // The second step would reach 1.5 and is held at the duration of 1, while the answer is still
    // the time before it, 0.75.
    EXPECT_EQ(ease->Step(0.75f), 0.75f);
    EXPECT_EQ(ease->GetTime(), 1.0f);
    EXPECT_EQ(ease->IsFinished(), 1.0f);
    EXPECT_FLOAT_EQ(ease->Value(), 10.0f);
    ease->Set(2.0f, 1.0f, 3.0f);
    EXPECT_EQ(ease->GetTime(), 1.0f) << "Set keeps the time";
    EXPECT_EQ(ease->GetDuration(), 2.0f);
    EXPECT_EQ(ease->GetBegin(), 1.0f);
    EXPECT_EQ(ease->GetChange(), 3.0f);
    EXPECT_EQ(ease->SetTag(9), 9);
    EXPECT_EQ(ease->GetTag(), 9);
    // The four fields hold 1, 2, 1 and 3 at this point, so a Reset that left one of them alone
    // would show in the sum.
    ease->Reset();
    EXPECT_EQ(ease->GetTime() + ease->GetDuration() + ease->GetBegin() + ease->GetChange(), 0.0f);
}

}  // namespace
