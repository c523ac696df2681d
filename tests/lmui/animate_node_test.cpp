// The animate element: its channel texts, the progress over delay and duration, and the composed
// image moved, scaled, faded and stepped through frames.
#include "lm_fixture.h"

#include "common/handle.h"
#include "lmui/lm_animate_node.h"
#include "lmui/lm_control_creator.h"
#include "lmui/lm_style_pool.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

namespace {
using namespace lmtest;

// The text is one from,to pair for each key, joined by colons, then a bar, then delay, duration
// and an optional ease. Every valid row ends at x 10 and y -20, so one set of checks fits them
// all; the numbers in an invalid row are not read.
TEST(AnimateChannel, ParsesValuesThenTiming) {
    const struct {
        const char* what;
        const char* text;
        bool valid;
        double duration;
        // An omitted ease is 0. An ease too large for an int, such as 1e30, becomes -1 and the
        // channel stays valid.
        int ease;
    } cases[] = {
        {"two pairs and timing", "[0,10]:[0,-20]|100,300", true, 300, 0},
        {"with an ease", "[0,10]:[0,-20]|100,300,34", true, 300, 34},
        {"spaces and no brackets", "  0,10 : [ 0,-20 ] | 100 , 300 , 2  ", true, 300, 2},
        {"timing first", "100,300|[0,10]:[0,-20]", false, 0, 0},
        {"one pair for two keys", "[0,10]|100,300", false, 0, 0},
        {"three pairs for two keys", "[0,1]:[0,1]:[0,1]|100,300", false, 0, 0},
        {"no bar", "[0,10]:[0,-20]", false, 0, 0},
        {"timing without a comma", "[0,10]:[0,-20]|300", false, 0, 0},
        {"pair without a comma", "[0 10]:[0,-20]|100,300", false, 0, 0},
        {"empty", "", false, 0, 0},
        {"only a bar", "|", false, 0, 0},
        {"huge ease", "[0,10]:[0,-20]|0,300,1e30", true, 300, -1},
    };
    for (const auto& c : cases) {
        CLMTransformAnimate channel;
        channel.Parse(c.text);
        EXPECT_EQ(channel.IsValid(), c.valid) << c.what;
        if (!c.valid) continue;
        EXPECT_EQ(channel.Duration(), c.duration) << c.what;
        EXPECT_EQ(channel.EaseIndex(), c.ease) << c.what;
        // Stops the test on a null entry, because y is dereferenced below.
        ASSERT_NE(channel.Find("y"), nullptr) << c.what;
        EXPECT_EQ(channel.Find("x")->to, 10) << c.what;
        EXPECT_EQ(channel.Find("y")->to, -20) << c.what;
    }
}

// With a delay of 100 and steps of 50, the first two calls end at 50 and 100 and give 0. The third
// ends at 150 and gives (150 - 100) / 300. The eighth reaches 400 and gives 1, and later calls
// stay there.
TEST(AnimateChannel, ProgressRunsFromTheDelayOverTheDuration) {
    CLMAlphaAnimate channel;
    ASSERT_TRUE(channel.Parse("[0,255]|100,300"));
    const double expected[] = {0, 0, 50.0 / 300, 100.0 / 300, 150.0 / 300, 200.0 / 300, 250.0 / 300, 1, 1, 1};
    for (double e : expected) {
        // -1 lies outside the range 0 to 1, so a call that leaves the value unwritten shows up.
        double progress = -1;
        ASSERT_TRUE(channel.Advance(progress, 50));
        EXPECT_DOUBLE_EQ(progress, e) << "at " << channel.Elapsed();
    }
    EXPECT_TRUE(channel.IsStarted());
    EXPECT_TRUE(channel.IsOver());
    channel.Rewind();
    EXPECT_FALSE(channel.IsStarted());
}

// Advance must refuse before it divides by the duration. It returns false and leaves the caller's
// value as it was, and Apply neither reports a change nor marks the channel as started.
TEST(AnimateChannel, ADurationOfZeroOrNoNumberGivesNoProgress) {
    for (const char* text : {"[0,255]|0,0", "[0,255]|0,nan", "[0,255]|0,abc"}) {
        CLMAlphaAnimate channel;
        channel.Parse(text);
        double progress = -1;
        EXPECT_FALSE(channel.Advance(progress, 50)) << text;
        EXPECT_EQ(progress, -1) << text;
        EXPECT_FALSE(channel.Apply(50)) << text;
        EXPECT_FALSE(channel.IsStarted()) << text;
    }
}

// One-millisecond steps each move a fade by less than its threshold; it still ends at its ends.
TEST(AnimateChannel, SmallStepsStillReachTheStartAndTheEnd) {
    for (int ease : {0, 2, 17}) {
        CLMAlphaAnimate channel;
        ASSERT_TRUE(channel.Parse(("[0.05,255]|10,1000," + std::to_string(ease)).c_str()));
        // The first step is still inside the delay of 10, yet it counts as a change, because it
        // brings the value to its start of 0.05.
        ASSERT_TRUE(channel.Apply(1));
        EXPECT_FLOAT_EQ(float(channel.Find("alpha")->current), 0.05f) << "at the start, ease " << ease;
        // Together with the first step this makes 1101 ms, past the end at 10 + 1000, so the last
        // value has been delivered and the final call reports no change.
        for (int ms = 0; ms < 1100; ++ms) channel.Apply(1);
        EXPECT_NEAR(channel.Find("alpha")->current, 255, 1e-3) << "ease " << ease;
        EXPECT_FALSE(channel.HasChanged());
    }
}

// Each call passes ten times the duration, so the progress is at its end from the first call on.
// The frame still climbs by one a call, which means no picture is skipped; calls eleven and twelve
// repeat frame 10 and report no change.
TEST(AnimateChannel, SequenceStepsAtMostOneFrameForward) {
    CLMSequenceFrameAnimate channel;
    ASSERT_TRUE(channel.Parse("[0,10]|0,100"));
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        channel.Apply(1000);
        frames.push_back(channel.Frame());
        EXPECT_EQ(channel.HasChanged(), i < 10) << i;
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
}

// The crbg of t_box with full alpha, as it reads back from a painted pixel.
constexpr uint32_t kBox = 0xFF3BA0F2;

class AnimateNode : public ::testing::Test {
protected:
    // The style pool is shared by the whole process, so it is reset before and after each test.
    // The style has to be loaded before Make, whose box refers to it by name.
    void SetUp() override {
        ResetTables();
        ASSERT_TRUE(LmStylePool::Instance().LoadStylesFromText(
            R"(<style><class name="t_box" crbg="3ba0f2" bggdiplus="1" alphabg="255"/></style>)"));
    }
    void TearDown() override { ResetTables(); }

    // An animate node over 0,0 to 100,60 with a 20 x 20 box at 40,20 in it.
    std::unique_ptr<CLMAnimateNode> Make(const std::string& attributes, const std::string& children = "") {
        const std::string xml = "<animate pos=\"0,0,-0,-0\" " + attributes +
                                "><text class=\"t_box\" pos=\"40,20,60,40\"/>" + children + "</animate>";
        TiXmlDocument document;
        document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        auto node = std::make_unique<CLMAnimateNode>();
        node->Load(document.RootElement());
        WINDOWPOS position{nullptr, nullptr, 0, 0, 100, 60, 0};
        // There is no window here. The message is sent straight to the node to give it its size,
        // from which the children's positions follow.
        node->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
        return node;
    }

    CLmBitmap PaintOf(CLMAnimateNode& node, HRGN region = nullptr) {
        CLmBitmap shot;
        EXPECT_TRUE(shot.Create(100, 60));
        shot.Clear();
        rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
        // Declared after the DC and therefore destroyed before it, so the bitmap is released while
        // the DC still exists.
        rz::SelectedObject selected(dc.get(), shot.Handle());
        node.Paint(dc.get(), region);
        return shot;
    }
};

// The box's centre, 50,30, is also the panel's. Moved by 10,-5 it covers 50,15 to 70,35; doubled
// it covers 30,10 to 70,50. Each inside point lies in the new place, and the outside point of the
// moved case lies where the box used to be.
TEST_F(AnimateNode, ComposedImageIsMovedScaledAndFaded) {
    const struct {
        const char* what;
        const char* attributes;
        // The time given to the channels; -1 leaves the node not playing.
        int elapsed;
        POINT inside;
        POINT outside;
        int alpha;
    } cases[] = {
        {"not playing: a plain panel", "", -1, {45, 25}, {70, 25}, 255},
        {"moved right and up", R"(transform="[0,10]:[0,-5]|0,100")", 100, {65, 16}, {45, 38}, 255},
        {"doubled about the centre", R"(scale="[1,2]|0,100")", 100, {32, 12}, {25, 5}, 255},
        {"half faded", R"(alpha="[255,0]|0,100")", 50, {50, 30}, {70, 30}, 127},
        // OBack overshoots past 255 here; the opacity stays at 255 instead of wrapping to ~20.
        {"overshoot stays opaque", R"(alpha="[0,255]|0,100,34")", 60, {50, 30}, {70, 30}, 255},
        {"undershoot stays invisible", R"(alpha="[255,0]|0,100,34")", 60, {50, 30}, {70, 30}, 0},
    };
    for (const auto& c : cases) {
        auto node = Make(c.attributes);
        if (c.elapsed >= 0) {
            node->SetPlaying(true);
            for (CLMAnimateBase* channel : std::initializer_list<CLMAnimateBase*>{
                     &node->TransformChannel(), &node->ScaleChannel(), &node->AlphaChannel()})
                channel->Apply(c.elapsed);
        }
        const CLmBitmap shot = PaintOf(*node);
        const uint32_t in = shot.GetPixel(c.inside.x, c.inside.y);
        // Halfway from 255 to 0 is 127.5, so the alpha may be off by rounding.
        EXPECT_NEAR(Alpha(in), c.alpha, 2) << c.what;
        if (c.alpha == 255) {
            EXPECT_EQ(in, kBox) << c.what;
        }
        EXPECT_EQ(Alpha(shot.GetPixel(c.outside.x, c.outside.y)), 0) << c.what;
    }
}

TEST_F(AnimateNode, APartialRepaintComposesNothingNew) {
    auto node = Make(R"(transform="[0,10]:[0,0]|0,100")");
    node->SetPlaying(true);
    node->TransformChannel().Apply(100);
    // The moved box covers 50,20 to 70,40, so the pixel read at 55,25 lies outside this region.
    rz::UniqueRegion part(::CreateRectRgn(0, 0, 50, 30));
    EXPECT_EQ(Alpha(PaintOf(*node, part.get()).GetPixel(55, 25)), 0);
    EXPECT_FALSE(node->HasComposedImage());
    EXPECT_EQ(PaintOf(*node).GetPixel(55, 25), kBox);
    EXPECT_TRUE(node->HasComposedImage());
    EXPECT_EQ(PaintOf(*node).GetPixel(55, 25), kBox);
    // Once composed, a partial repaint draws the kept image.
    EXPECT_EQ(PaintOf(*node, part.get()).GetPixel(55, 25), kBox);
    node->SetPlaying(false);
    // The image is dropped by the next paint, not by SetPlaying, hence a paint whose result is
    // ignored.
    PaintOf(*node);
    EXPECT_FALSE(node->HasComposedImage());
}

// The node is not playing, so the first paint draws nothing and is itself what turns the node
// invisible.
TEST_F(AnimateNode, HidesItselfAfterPlayWhenAsked) {
    auto node = Make(R"(hide_after_play="1")");
    EXPECT_TRUE(node->IsVisible(false));
    EXPECT_EQ(Alpha(PaintOf(*node).GetPixel(50, 30)), 0);
    EXPECT_FALSE(node->IsVisible(false));
}

// The channel gets an id and not a pointer, so removing the image between two uses leaves nothing
// dangling: ApplyTo just answers false.
TEST_F(AnimateNode, SequenceTargetIsLookedUpAtEachUse) {
    auto node = Make(R"(sequence="[0,5]|0,100" sequence_img_id="7")", R"(<img id="7" pos="0,0,1,1"/>)");
    CLMSequenceFrameAnimate& sequence = node->SequenceChannel();
    ASSERT_TRUE(sequence.IsValid());
    sequence.Apply(100);
    EXPECT_TRUE(sequence.ApplyTo(*node, 7));
    ASSERT_EQ(node->RemoveChildById(7, TRUE), 1);
    EXPECT_FALSE(sequence.ApplyTo(*node, 7)) << "the removed image is not used";
    node->SetPlaying(true);
    // A playing node whose sequence target is gone still paints its other children.
    EXPECT_EQ(PaintOf(*node).GetPixel(50, 30), kBox);
}

TEST_F(AnimateNode, UnknownAttributesFailAndTheFactoryRegistersNodes) {
    CLMAnimateNode node;
    EXPECT_EQ(node.SetAttribute("no_such", "1", FALSE), E_FAIL);
    // A text that does not parse is no attribute error; it only leaves the channel invalid.
    EXPECT_EQ(node.SetAttribute("alpha", "broken", FALSE), S_OK);
    EXPECT_FALSE(node.AlphaChannel().IsValid());
    EXPECT_TRUE(node.IsClass("animate"));

    std::vector<CLmWindow*> nodes;
    // The creator appends a raw pointer for each control it makes, while the caller owns the
    // control. Declared last, the control is destroyed before the creator it points to.
    CLmControlCreator creator(&nodes);
    std::unique_ptr<CLmWindow> made(creator.CreateControl("animate"));
    ASSERT_NE(dynamic_cast<CLMAnimateNode*>(made.get()), nullptr);
    EXPECT_EQ(nodes, std::vector<CLmWindow*>{made.get()});
    EXPECT_EQ(static_cast<CLmDialog*>(made.get())->GetControlCreator(), &creator);
}

}  // namespace
