/*
 * Checks that KSmallGlidePadWrap passes calls on to the pad it was given and answers with neutral
 * values when it has none. RecordingBall stands in for the pad: it returns fixed answers and keeps
 * what Navigate received, so a test can call the wrapper and then read the recorded fields.
 */
#include "common/small_glide_pad_wrap.h"

#include "common/bundle.h"

#include <gtest/gtest.h>

namespace {

class RecordingBall : public suite::ISmallGlidePad {
public:
    const wchar_t* GetVersion() override { return L"2014.02.11"; }
    // The eight numbers of the two rectangles differ, so a mixed-up rectangle or side shows in the
    // tests.
    RECT GetWindowRect() override { return {1, 2, 3, 4}; }
    RECT GetContentRect() override { return {5, 6, 7, 8}; }
    int Navigate(rz::IBundle* in, rz::IBundle*, void*) override {
        func = in->GetString(L"#func#", L"");
        to = in->GetString(L"to", L"");
        extparam = in->GetString(L"extparam", L"");
        // -1 marks a key missing from the bundle, while 0 is what the field holds before any call.
        show = in->GetInt(L"show", -1);
        from = in->GetInt(L"from", -1);
        return 7;
    }
    RECT GetTipAnchorRect() override { return {}; }

    std::wstring func, to, extparam;
    int show = 0, from = 0;
};

TEST(SmallGlidePadWrap, AnswersNeutrallyWithoutABall) {
    KSmallGlidePadWrap wrap;
    EXPECT_EQ(wrap.GetVersion(), L"");
    EXPECT_EQ(wrap.GetWindowRect().right, 0);
    EXPECT_EQ(wrap.GetContentRect().bottom, 0);
    rz::KBundle in, out;
    // A value put in beforehand shows that Navigate without a ball leaves the output bundle as it
    // was.
    out.PutInt(L"kept", 3);
    EXPECT_EQ(wrap.Navigate(&in, &out), 0);
    EXPECT_EQ(out.GetInt(L"kept", 0), 3);
    // There is no result to compare; the call just has to return without a ball.
    wrap.ShowSpeedTab(5);
}

TEST(SmallGlidePadWrap, ForwardsToTheBallAndAsksForTheSpeedTab) {
    RecordingBall ball;
    KSmallGlidePadWrap wrap(&ball);
    EXPECT_EQ(wrap.GetVersion(), L"2014.02.11");
    EXPECT_EQ(wrap.GetWindowRect().bottom, 4);
    EXPECT_EQ(wrap.GetContentRect().left, 5);
    // The argument arrives as "from", while the other four values are set by the wrapper itself.
    wrap.ShowSpeedTab(12);
    EXPECT_EQ(ball.func, L"show");
    EXPECT_EQ(ball.to, L"floatmain#speedtab");
    EXPECT_EQ(ball.extparam, L"auto_opt");
    EXPECT_EQ(ball.show, 1);
    EXPECT_EQ(ball.from, 12);
}

}  // namespace
