#include "floattip/push_rules.h"
#include "common/text.h"
#include "common/time/time.h"
#include "common/tip_settings.h"

#include <gtest/gtest.h>

namespace {

// Noon of 2027-03-04, local time, and a time on the day before.
const int64_t kNoon = rz::time::KTime(2027, 3, 4, 12, 0, 0).GetTime();
const int64_t kYesterday = rz::time::KTime(2027, 3, 3, 23, 59, 59).GetTime();
const int64_t kMidnight = rz::time::KTime(2027, 3, 4, 0, 0, 0).GetTime();

}  // namespace

TEST(PushRules, TheNewsPushWantsEachGroupOnceAndOneGroupADay) {
    const struct {
        const char* what;
        bool popped;
        int forcePop;
        int popFlag;
        bool poppedToday;
        bool newsUser;
        NewsPushNeed need;
        bool askedNewsUser;
    } cases[] = {
        {"popped before, even when forced", true, 1, 1, false, true, NewsPushNeed::AlreadyPopped, false},
        {"forced", false, 1, 0, true, false, NewsPushNeed::Forced, false},
        {"first of the day", false, 0, 0, false, false, NewsPushNeed::NotPoppedToday, false},
        {"second of the day for a news user", false, 0, 1, true, true, NewsPushNeed::NewsUserForced, true},
        {"second of the day, not a news user", false, 0, 1, true, false, NewsPushNeed::PoppedToday, true},
        {"second of the day, flag without bit 0", false, 0, 2, true, true, NewsPushNeed::PoppedToday, false},
    };
    for (const auto& c : cases) {
        bool asked = false;
        const NewsPushNeed need = DecideNewsPush(c.popped, c.forcePop, c.popFlag, c.poppedToday, [&] {
            asked = true;
            return c.newsUser;
        });
        EXPECT_EQ(need, c.need) << c.what;
        EXPECT_EQ(asked, c.askedNewsUser) << c.what;
        EXPECT_EQ(IsWanted(need), c.need != NewsPushNeed::AlreadyPopped && c.need != NewsPushNeed::PoppedToday)
            << c.what;
    }
}

TEST(PushRules, ANewsUserClickedEnoughWithinTheWatchedDays) {
    const int now = 1800000000;
    const int day = 86400;
    const struct {
        std::vector<int> clicks;
        uint32_t days;
        uint32_t count;
        bool newsUser;
    } cases[] = {
        {{}, 7, 2, false},
        {{now - day, now - 2 * day}, 7, 2, true},
        {{now - day, now - 7 * day}, 7, 2, false},  // a click exactly 7 days old is outside
        {{now - day, now - 7 * day + 1}, 7, 2, true},
        {{now - day}, 7, 1, true},
        {{now - day, now - 2 * day, now - 3 * day}, 1, 1, false},
        {{}, 7, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountsAsNewsUser(c.clicks, now, c.days, c.count), c.newsUser)
            << c.clicks.size() << " clicks, " << c.days << " days, " << c.count;
    }
}

TEST(PushRules, TheNewsTipWaitsForThePopControlAndTheDesktopPop) {
    const struct {
        const char* what;
        bool canShow;
        int value;
        int64_t desktopShown;
        NewsTipGate gate;
    } cases[] = {
        {"allowed, desktop pop never shown", true, 0, 0, NewsTipGate::Allowed},
        {"refused", false, 0, 0, NewsTipGate::PopControl},
        {"refused with value 1", false, 1, 0, NewsTipGate::Allowed},
        {"desktop pop shown this morning", true, 0, kMidnight, NewsTipGate::DesktopPopToday},
        {"desktop pop shown yesterday", true, 0, kYesterday, NewsTipGate::Allowed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideNewsTipGate(c.canShow, c.value, c.desktopShown, kNoon), c.gate) << c.what;
    }
    EXPECT_TRUE(IsSameLocalDay(kMidnight, kNoon));
    EXPECT_FALSE(IsSameLocalDay(kYesterday, kNoon));
    EXPECT_FALSE(IsSameLocalDay(0, kNoon));
    SYSTEMTIME local{};
    local.wYear = 2027;
    local.wMonth = 3;
    local.wDay = 4;
    EXPECT_EQ(PushResultText(local), L"2027-03-04 6 0");
}

TEST(PushRules, ARecommendationWaitsForItsSettingTheBallAndAQuietScreen) {
    const struct {
        int setting;
        bool ballShown;
        int pet;
        const wchar_t* tip;
        RcmdRequestGate gate;
    } cases[] = {
        {1, true, rz::kDefaultPetId, L"", RcmdRequestGate::Allowed},
        {0, true, rz::kDefaultPetId, L"", RcmdRequestGate::SettingOff},
        {2, true, rz::kDefaultPetId, L"", RcmdRequestGate::Allowed},
        {1, false, rz::kDefaultPetId, L"", RcmdRequestGate::BallHidden},
        {1, true, 990002, L"", RcmdRequestGate::AssistantShown},
        {1, true, rz::kDefaultPetId, L"push_msg_tip", RcmdRequestGate::TipShown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideRcmdRequest(c.setting, c.ballShown, c.pet, c.tip), c.gate)
            << c.setting << c.ballShown << c.pet << rz::WideToUtf8(c.tip);
    }

    const struct {
        bool shown;
        int forcePop;
        bool today;
        RcmdPushNeed need;
    } needs[] = {
        {true, 1, false, RcmdPushNeed::AlreadyShown},
        {false, 1, true, RcmdPushNeed::Forced},
        {false, 0, true, RcmdPushNeed::PoppedToday},
        {false, 0, false, RcmdPushNeed::NotPoppedToday},
    };
    for (const auto& c : needs) EXPECT_EQ(DecideRcmdPush(c.shown, c.forcePop, c.today), c.need);
}

TEST(PushRules, TheNewFunctionTipKeepsItsQuietTimeFor31Days) {
    const int64_t nowMs = kNoon * 1000;
    const int64_t hourMs = 3600 * 1000;
    const struct {
        const char* what;
        std::optional<uint64_t> stamp;
        bool over;
    } cases[] = {
        {"no stamp", std::nullopt, true},
        {"just now", uint64_t(nowMs), false},
        {"744 hours ago", uint64_t(nowMs - 744 * hourMs), true},
        {"a second short of 744 hours", uint64_t(nowMs - 744 * hourMs + 1000), false},
        {"in the future", uint64_t(nowMs + hourMs), false},
        {"beyond any time", UINT64_MAX, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRcmdQuietTimeOver(c.stamp, nowMs), c.over) << c.what;
}

TEST(PushRules, ScenesNameTheirEventsPopsAndWaits) {
    EXPECT_EQ(VtRuleEventName(2, false, L""), L"Global\\sceneid_2_{CF8273AD-4659-4b17-B6DF-A2DD8E48B51F}_vortane");
    EXPECT_EQ(VtRuleEventName(203, true, L"_twx"),
              L"Global\\sceneid_203_{C3350B01-BF78-4261-B88A-4878E62BF33B}_vortane_twx");
    EXPECT_STREQ(RcmdPopControlName(202), L"new_func_rcmd_zelkmora_pop");
    EXPECT_STREQ(RcmdPopControlName(203), L"new_func_rcmd_glidepad_pop");
    EXPECT_STREQ(RcmdPopControlName(2), L"");
    EXPECT_STREQ(RcmdTipName(202), L"push_msg_rcmd_tip");
    EXPECT_STREQ(RcmdTipName(203), L"glide_pad_rcmd_tip");
    EXPECT_STREQ(RcmdTipName(5), L"");

    // The news push drops a rule downloaded before a wait, and its first wait hears no rule.
    EXPECT_EQ(NewsWaitPlan(true, 10, 20), (VtWaitPlan{true, false, true, 10}));
    EXPECT_EQ(NewsWaitPlan(false, 10, 20), (VtWaitPlan{true, true, true, 20}));
    EXPECT_EQ(RcmdWaitPlan(true, 10, 20), (VtWaitPlan{false, true, false, 10}));
    EXPECT_EQ(RcmdWaitPlan(false, 10, 20), (VtWaitPlan{false, true, false, 20}));
}
