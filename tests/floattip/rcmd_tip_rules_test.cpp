#include "floattip/tips/rcmd_tip_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr RECT kWork{0, 0, 1920, 1040};
constexpr int64_t kDay = 86400;
constexpr int64_t kNow = 1767000000;

TEST(RcmdTipRules, PlacesTheCardCentredAboveTheBall) {
    const RECT margins{10, 20, 10, 20};
    const struct {
        const char* what;
        RECT ball;
        RECT rect;
        int tailUp, tailX;
    } cases[] = {
        // The ball proper is (110, 320)-(170, 380).
        {"free", {100, 300, 180, 400}, {0, 152, 280, 320}, 0, 132},
        {"against the left edge", {-10, 300, 70, 400}, {0, 152, 280, 320}, 0, 22},
        {"against the right edge", {1850, 300, 1930, 400}, {1640, 152, 1920, 320}, 0, 242},
        {"no room above", {900, 40, 980, 140}, {800, 120, 1080, 288}, 1, 132},
    };
    for (const auto& c : cases) {
        const RcmdTipPlacement p = PlaceRcmdTip(c.ball, margins, 280, 168, kWork);
        EXPECT_TRUE(::EqualRect(&p.rect, &c.rect)) << c.what << ": " << p.rect.left << "," << p.rect.top;
        EXPECT_EQ(p.tailUp, c.tailUp) << c.what;
        EXPECT_EQ(p.tailX, c.tailX) << c.what;
    }
}

TEST(RcmdTipRules, ReadsTheRemoteCondition) {
    const struct {
        const wchar_t* text;
        std::optional<RcmdCondition> condition;
    } cases[] = {
        {LR"({"max_times": "3", "interval": "7"})", RcmdCondition{3, 7}},
        {LR"({"max_times": 2, "interval": "x"})", RcmdCondition{2, 0}},
        {LR"({"interval": "7"})", RcmdCondition{0, 7}},
        {LR"(["3", "7"])", std::nullopt},
        {L"", std::nullopt},
        {L"{\"max_times\": ", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseRcmdCondition(c.text);
        ASSERT_EQ(parsed.has_value(), c.condition.has_value()) << std::wstring(c.text).size();
        if (!parsed) continue;
        EXPECT_EQ(parsed->maxTimes, c.condition->maxTimes);
        EXPECT_EQ(parsed->interval, c.condition->interval);
    }
}

TEST(RcmdTipRules, ComesBackOnlyAsOftenAsTheConditionAllows) {
    const std::optional<RcmdCondition> threeAWeek = RcmdCondition{3, 7};
    const struct {
        const char* what;
        RcmdShowCounters counters;
        std::optional<RcmdCondition> condition;
        bool allowed;
        bool asked;
    } cases[] = {
        {"first show", {}, std::nullopt, true, false},
        {"no time kept", {2u, std::nullopt}, std::nullopt, true, false},
        {"no condition", {1u, uint64_t(kNow - 30 * kDay)}, std::nullopt, false, true},
        {"all shown", {3u, uint64_t(kNow - 30 * kDay)}, threeAWeek, false, true},
        {"six days ago", {2u, uint64_t(kNow - 6 * kDay)}, threeAWeek, false, true},
        {"seven days ago", {2u, uint64_t(kNow - 7 * kDay)}, threeAWeek, true, true},
        {"a clock set back", {1u, uint64_t(kNow + kDay)}, threeAWeek, false, true},
    };
    for (const auto& c : cases) {
        bool asked = false;
        const bool allowed = CanShow(
            c.counters, [&] { return asked = true, c.condition; }, kNow);
        EXPECT_EQ(allowed, c.allowed) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

TEST(RcmdTipRules, AsksTheAssistantChecksInOrderAndOnlyAsFarAsNeeded) {
    constexpr uint64_t kPetMemory = 3758096384ull;
    struct Answers {
        bool installed = true, panel = false;
        int pet = kClassicalPetId;
        bool tipSwitch = true;
        uint64_t memory = 8ull << 30;
        bool frequency = true, rcmdSwitch = true, supported = true;
    };
    const auto with = [](auto change) {
        Answers a;
        change(a);
        return a;
    };
    using R = AssistRcmdRefusal;
    const struct {
        const char* what;
        Answers answers;
        bool checksPanel;
        R refusal;
        const char* asked;
    } cases[] = {
        {"all pass", Answers{}, true, R::None, "ipwsmfro"},
        {"all pass, no panel check", Answers{}, false, R::None, "iwsmfro"},
        {"not installed", with([](Answers& a) { a.installed = false; }), true, R::NotInstalled, "i"},
        {"panel shown", with([](Answers& a) { a.panel = true; }), true, R::PetPanelShown, "ip"},
        {"another pet", with([](Answers& a) { a.pet = 990002; }), true, R::OtherPet, "ipw"},
        {"switch off", with([](Answers& a) { a.tipSwitch = false; }), true, R::SwitchOff, "ipws"},
        {"memory exactly enough", with([&](Answers& a) { a.memory = kPetMemory; }), true, R::LittleMemory, "ipwsm"},
        {"too often", with([](Answers& a) { a.frequency = false; }), true, R::Frequency, "ipwsmf"},
        {"recommendations off", with([](Answers& a) { a.rcmdSwitch = false; }), true, R::RcmdSwitchOff, "ipwsmfr"},
        {"cannot draw", with([](Answers& a) { a.supported = false; }), true, R::Unsupported, "ipwsmfro"},
    };
    for (const auto& c : cases) {
        std::string asked;
        const Answers& a = c.answers;
        AssistRcmdProbes probes;
        probes.settingInstalled = [&] { return asked += 'i', a.installed; };
        probes.petPanelShown = [&] { return asked += 'p', a.panel; };
        probes.activePet = [&] { return asked += 'w', a.pet; };
        probes.tipSwitch = [&] { return asked += 's', a.tipSwitch; };
        probes.physicalMemory = [&] { return asked += 'm', a.memory; };
        probes.frequency = [&] { return asked += 'f', a.frequency; };
        probes.rcmdSwitch = [&] { return asked += 'r', a.rcmdSwitch; };
        probes.supported = [&] { return asked += 'o', a.supported; };
        EXPECT_EQ(DecideAssistRcmdShow(c.checksPanel, kPetMemory, probes), c.refusal) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

TEST(RcmdTipRules, TheAutomaticSpeedUpComesBackAfterItsIntervalForTheShowingGroup) {
    const auto facts = [](auto change) {
        AutoSpeedFacts f;
        f.now = kNow;
        change(f);
        return f;
    };
    using R = AutoSpeedRefusal;
    const struct {
        const char* what;
        AutoSpeedFacts facts;
        int group;
        R refusal;
        bool asked;
    } cases[] = {
        {"never shown", facts([](AutoSpeedFacts&) {}), 1, R::None, true},
        {"another group", facts([](AutoSpeedFacts&) {}), 2, R::Experiment, true},
        {"out of the experiment", facts([](AutoSpeedFacts&) {}), 0, R::Experiment, true},
        {"six days ago", facts([](AutoSpeedFacts& f) { f.lastShowTime = kNow - 6 * kDay; }), 1, R::TooSoon, false},
        {"seven days ago", facts([](AutoSpeedFacts& f) { f.lastShowTime = kNow - 7 * kDay; }), 1, R::None, true},
        {"a longer interval", facts([](AutoSpeedFacts& f) { f.lastShowTime = kNow - 7 * kDay, f.intervalDays = 10; }),
         1, R::TooSoon, false},
        {"switched off", facts([](AutoSpeedFacts& f) { f.showSetting = 0; }), 1, R::SwitchedOff, false},
        {"pops held back", facts([](AutoSpeedFacts& f) { f.avoidPop = true; }), 1, R::AvoidPop, false},
    };
    for (const auto& c : cases) {
        bool asked = false;
        EXPECT_EQ(DecideAutoSpeedShow(c.facts, [&] { return asked = true, c.group; }), c.refusal) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

}  // namespace
