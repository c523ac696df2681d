#include "floattip/tips/push_card_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr RECT kWorkArea{0, 0, 1920, 1040};

// A show check whose answers a test sets; it counts the questions it was asked.
class FakeCheck final : public PushTipCheckEnv {
public:
    std::set<std::string> yes;  // the questions answered true
    int isRequest = 0;
    std::vector<std::string> asked;

    bool Ask(const char* question) {
        asked.push_back(question);
        return yes.count(question) != 0;
    }
    bool PopControlAllows() override { return !Ask("popctrl refuses"); }
    bool DesktopPopShownToday() override { return Ask("desktop today"); }
    bool GameOptimiserUp() override { return Ask("game"); }
    bool OpenHistory() override { return !Ask("history busy"); }
    bool HistoryHolds(int) override { return Ask("history holds"); }
    bool AvoidEventExists() override { return Ask("avoid"); }
    bool MiniSiteShown() override { return Ask("minisite"); }
    bool NewsExperimentDeclines() override { return Ask("experiment"); }
    bool NewsOffByUser() override { return Ask("user off"); }
    bool NewsUserDeclines(int& state) override {
        state = isRequest;
        return Ask("news user declines");
    }
    bool NewsSwitchOn() override { return Ask("switch on"); }
};

}  // namespace

TEST(PushCardPlacement, StandsAboveTheBallInsideTheWorkArea) {
    const struct {
        const char* what;
        RECT ball;
        POINT pos;
        int direction;
        int tail;
    } cases[] = {
        {"centred above", {900, 500, 960, 560}, {930 - 186, 500 - 120}, 0, 900 - 744 + 22},
        {"held at the left", {0, 500, 60, 560}, {0, 380}, 0, 22},
        {"held at the right", {1880, 500, 1940, 560}, {1920 - 372, 380}, 0, 1880 - 1548 + 22},
        {"below when no room above", {900, 40, 960, 100}, {744, 100}, 1, 178},
    };
    for (const auto& c : cases) {
        const CardPlacement placement = PlaceCardAboveBall(c.ball, kWorkArea, 372, 120);
        EXPECT_EQ(placement.pos.x, c.pos.x) << c.what;
        EXPECT_EQ(placement.pos.y, c.pos.y) << c.what;
        EXPECT_EQ(placement.tailDirection, c.direction) << c.what;
        EXPECT_EQ(placement.tailPos, c.tail) << c.what;
    }
}

TEST(PushTipShowCheck, RefusesConsumesOrShowsInItsOrder) {
    const struct {
        const char* what;
        std::set<std::string> yes;
        int group;
        int isRequest;
        PushCheckVerdict verdict;
        std::vector<int> codes;
        const wchar_t* line;
    } cases[] = {
        {"all clear", {}, 7, 0, PushCheckVerdict::Show, {}, L"KPushTip::IsTipCanShow:ok"},
        {"pop control", {"popctrl refuses", "game"}, 7, 0, PushCheckVerdict::Refuse, {}, nullptr},
        {"desktop pop today", {"desktop today"}, 7, 0, PushCheckVerdict::Refuse, {}, nullptr},
        {"game optimiser",
         {"game", "avoid"},
         7,
         0,
         PushCheckVerdict::Refuse,
         {4},
         L"KPushTip::IsTipCanShow::gameoptwnd"},
        {"history busy", {"history busy"}, 7, 0, PushCheckVerdict::Refuse, {5}, nullptr},
        {"group shown", {"history holds"}, 7, 0, PushCheckVerdict::Refuse, {6}, nullptr},
        {"no group, no history", {"history busy", "history holds"}, 0, 0, PushCheckVerdict::Show, {}, nullptr},
        {"another push up", {"avoid", "minisite"}, 7, 0, PushCheckVerdict::Refuse, {2}, nullptr},
        {"mini-site shown", {"minisite"}, 7, 0, PushCheckVerdict::Refuse, {3}, nullptr},
        {"experiment", {"experiment"}, 7, 0, PushCheckVerdict::Consume, {7}, L"KPushTip::NoShowByABTest()"},
        {"user's switch", {"user off"}, 7, 0, PushCheckVerdict::Consume, {8}, nullptr},
        {"request failed", {}, 7, 2, PushCheckVerdict::Show, {9}, nullptr},
        {"news user declines, switch on",
         {"news user declines", "switch on"},
         7,
         3,
         PushCheckVerdict::Consume,
         {7},
         nullptr},
        {"news user declines",
         {"news user declines"},
         7,
         1,
         PushCheckVerdict::Refuse,
         {7},
         L"KPushTip::NoShowByABTest()"},
    };
    for (const auto& c : cases) {
        FakeCheck check;
        check.yes = c.yes;
        check.isRequest = c.isRequest;
        const PushCheckOutcome outcome = CheckPushTipShow(c.group, check);
        EXPECT_EQ(outcome.verdict, c.verdict) << c.what;
        EXPECT_EQ(outcome.codes, c.codes) << c.what;
        EXPECT_FALSE(outcome.line.empty()) << c.what;
        if (c.line) {
            EXPECT_EQ(outcome.line, c.line) << c.what;
        }
    }
}

TEST(PushTipShowCheck, AsksTheNewsUserOnlyWhenNothingElseDecided) {
    FakeCheck refused;
    refused.yes = {"avoid"};
    (void)CheckPushTipShow(7, refused);
    EXPECT_EQ(refused.asked.back(), "avoid");

    FakeCheck consumed;
    consumed.yes = {"experiment"};
    (void)CheckPushTipShow(7, consumed);
    EXPECT_EQ(std::count(consumed.asked.begin(), consumed.asked.end(), "news user declines"), 0);
}

TEST(PushNewsOpening, KeepsOutsideTextToOneArgument) {
    const struct {
        const wchar_t* url;
        bool web;
    } addresses[] = {
        {L"https://news.example.com/a", true},
        {L"HTTP://news.example.com", true},
        {L"http://", false},
        {L"file:///C:/Windows/x.exe", false},
        {L"javascript:alert(1)", false},
        {L"\"https://a\"", false},
        {L"", false},
    };
    for (const auto& a : addresses) EXPECT_EQ(IsWebAddress(a.url), a.web) << a.url;

    EXPECT_EQ(NewsReaderParameters(L"https://n.example/a b\"c", L"12 -evil\"x"),
              L"-url:https://n.example/a%20b%22c -from:7 -popid:12%20-evil%22x");
    EXPECT_EQ(NewsBoxPage(L"https://box.example/"), L"https://box.example/hezi/1335.html?f=xwboxsy&openfrom=29");
    EXPECT_EQ(NewsBoxPage(L""), L"");
    EXPECT_EQ(BrowserParameters(L"U", L"B", true), L"U B");
    EXPECT_EQ(BrowserParameters(L"U", L"B", false), L"B U");
    EXPECT_EQ(BrowserParameters(L"U", L"", false), L"U");
    EXPECT_TRUE(IsBrowserVersionEightZero(MAKELONG(0, 8)));
    EXPECT_FALSE(IsBrowserVersionEightZero(MAKELONG(1, 8)));
    EXPECT_FALSE(IsBrowserVersionEightZero(MAKELONG(0, 9)));
}

TEST(PushNewsOpening, AnswersTheBrowserStatus) {
    EXPECT_EQ(PalluxStatus(false, true, true), 1);
    EXPECT_EQ(PalluxStatus(true, true, true), 6);
    EXPECT_EQ(PalluxStatus(true, true, false), 7);
    EXPECT_EQ(PalluxStatus(true, false, true), 4);
    EXPECT_EQ(PalluxStatus(true, false, false), 5);
}

TEST(PushNewsOpening, CountsForAdvertisingOnlyWithEverythingSet) {
    EXPECT_EQ(AdvertisingCcode(L"1.5"), L"1500000");
    EXPECT_EQ(AdvertisingCcode(L"0.0000019"), L"1");
    EXPECT_EQ(AdvertisingCcode(L""), L"0");
    EXPECT_EQ(AdvertisingCcode(L"x"), L"0");
    EXPECT_EQ(AdvertisingCcode(L"1e300"), L"2147483647");
    EXPECT_EQ(AdvertisingUrl(L"https://ad.example/", L"T", L"m1", L"5"),
              L"https://ad.example/pcrp/?T&ac=60&posid=145101&media_id=145&mt_id=m1&ccode=5");
    EXPECT_EQ(AdvertisingUrl(L"", L"T", L"m1", L"5"), L"");
    EXPECT_EQ(AdvertisingUrl(L"https://ad.example", L"", L"m1", L"5"), L"");
    EXPECT_EQ(AdvertisingUrl(L"https://ad.example", L"T", L"", L"5"), L"");
}
