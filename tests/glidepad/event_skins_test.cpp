// The ball's event-skin decisions, the persona click in a click record, and the tip notify object
// a request may carry.
#include "common/pellix/k_pellix_params.h"
#include "common/tip_action_notify.h"
#include "glidepad/event_skin_rules.h"
#include "glidepad/persona_click.h"

#include <gtest/gtest.h>

namespace {

using rz::AutoSkinTipStep;

TEST(EventSkins, OffersTheAutomaticSkinTipOncePerCandidate) {
    const struct {
        const char* what;
        rz::AutoSkinTipFacts facts;
        AutoSkinTipStep step;
        int reason;
    } cases[] = {
        {"offered before", {true}, AutoSkinTipStep::Skip, 0},
        {"nothing pending", {false, false}, AutoSkinTipStep::Skip, 0},
        {"the skin asks for no tip", {false, true, false}, AutoSkinTipStep::RecordOnly, 0},
        {"shown before", {false, true, true, true}, AutoSkinTipStep::RecordOnly, 0},
        {"unknown to the manager", {false, true, true, false, true}, AutoSkinTipStep::Refuse, 0},
        {"notifications off", {false, true, true, false, false, false}, AutoSkinTipStep::Refuse, 10},
        {"no-interrupt mode", {false, true, true, false, false, true, true}, AutoSkinTipStep::Refuse, 4},
        {"due", {false, true}, AutoSkinTipStep::Ask, 0},
    };
    for (const auto& c : cases) {
        const rz::AutoSkinTipDecision d = rz::DecideAutoSkinTip(c.facts);
        EXPECT_EQ(d.step, c.step) << c.what;
        EXPECT_EQ(d.reason, c.reason) << c.what;
    }
}

TEST(EventSkins, NamesTheDockedLookOfTheSideSkinRecord) {
    EXPECT_EQ(rz::SideSkinType(L"default"), 1);
    EXPECT_EQ(rz::SideSkinType(L"wenduji"), 2);
    EXPECT_EQ(rz::SideSkinType(L"Default"), 0) << "the look ids are compared as they are";
    EXPECT_EQ(rz::SideSkinType(L""), 0);
}

TEST(EventSkins, FindsTheBallClickInAClickRecord) {
    const struct {
        const wchar_t* pairs;
        bool click;
    } cases[] = {
        {L"ver=1&click=1", true}, {L" CLICK = 1 &x=2", true}, {L"click=2&click=1", true}, {L"noequals&click=1", true},
        {L"click=11", false},     {L"click=", false},         {L"clicked=1", false},      {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rz::PairsReportBallClick(c.pairs), c.click) << c.pairs;
}

class Notify : public ITipActionNotify {
public:
    void OnTipAction(const wchar_t*, const wchar_t*) override {}
};

TEST(EventSkins, ATipKeepsOnlyTheBallsOwnNotifyObject) {
    Notify ball;
    Notify other;
    KPellixParams bag;
    ASSERT_TRUE(bag.Bag());
    rz::PutActionNotify(bag.Bag(), &ball);
    EXPECT_EQ(rz::TrustedActionNotify(bag.Bag()), nullptr) << "no ball takes notices";
    rz::SetBallTipActionNotify(&ball);
    EXPECT_EQ(rz::TrustedActionNotify(bag.Bag()), &ball);
    rz::PutActionNotify(bag.Bag(), &other);
    EXPECT_EQ(rz::TrustedActionNotify(bag.Bag()), nullptr) << "any other address";
    bag.Bag()->SetBinary(rz::kActionNotifyKey, "\x01\x02", 2);
    EXPECT_EQ(rz::TrustedActionNotify(bag.Bag()), nullptr) << "a short value";
    bag.Bag()->SetInt(rz::kActionNotifyKey, 5);
    EXPECT_EQ(rz::TrustedActionNotify(bag.Bag()), nullptr) << "not bytes";
    // The value survives the request's text form, as the pop control hands it on.
    rz::PutActionNotify(bag.Bag(), &ball);
    KPellixParams copy;
    ASSERT_TRUE(copy.Bag());
    copy.Bag()->Parse(bag.Bag()->ToText());
    EXPECT_EQ(rz::TrustedActionNotify(copy.Bag()), &ball);
    rz::SetBallTipActionNotify(nullptr);
}

}  // namespace
