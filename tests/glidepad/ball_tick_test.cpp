#include "glidepad/ball_tick.h"
#include "common/time/time.h"

#include <gtest/gtest.h>

using namespace rz;

TEST(BallTick, ScalesSpeedsForThePageAndThePanel) {
    const struct {
        uint32_t bytes;
        float page;
        int panel;
    } cases[] = {
        {0, 0.0f, 0},
        {1536, 1.5f, 150},
        {1023, 0.9990234375f, 99},
        {1024 * 1024, 1024.0f, 102400},
    };
    for (const auto& c : cases) {
        const float page = SpeedToKilobytes(c.bytes);
        EXPECT_EQ(page, c.page) << c.bytes;
        EXPECT_EQ(SpeedForFloatPanel(page), c.panel) << c.bytes;
    }
}

TEST(BallTick, CallsThePageOnlyWhenAFigureItShowsChanged) {
    const HardInfoSent last{50, 1.5f, 2.0f};
    const struct {
        const char* what;
        std::optional<HardInfoSent> last;
        HardInfoSent now;
        bool call;
    } cases[] = {
        {"first tick", std::nullopt, {0, 0, 0}, true}, {"same figures", last, {50, 1.5f, 2.0f}, false},
        {"memory", last, {51, 1.5f, 2.0f}, true},      {"upload", last, {50, 1.5009765625f, 2.0f}, true},
        {"download", last, {50, 1.5f, 1.0f}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(HardInfoChanged(c.last, c.now), c.call) << c.what;
}

TEST(BallTick, RaisesPriorityFromEightyPercentOfEitherLoad) {
    const struct {
        int cpu, mem;
        bool busy;
    } cases[] = {{79, 79, false}, {79, 80, true}, {80, 0, true}, {-1, 79, false}, {100, 100, true}};
    for (const auto& c : cases) EXPECT_EQ(IsMachineBusy(c.cpu, c.mem), c.busy) << c.cpu << " " << c.mem;
}

TEST(BallTick, ClampsTheTemperatureText) {
    const struct {
        const wchar_t* text;
        const wchar_t* page;
    } cases[] = {
        {L"23", L"23"}, {L"120", L"99"},  {L"-105", L"-99"}, {L"abc", L"0"},
        {L"", L"0"},    {L"-7度", L"-7"}, {L" 5", L"5"},     {L"99999999999999999999", L"99"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageTemperature(c.text), c.page);
}

TEST(BallTick, WritesTheDailyReportsOnceADay) {
    const int64_t morning = time::KTime(2026, 3, 4, 8, 0, 0).GetTime();
    const int64_t evening = time::KTime(2026, 3, 4, 23, 59, 59).GetTime();
    const int64_t nextDay = time::KTime(2026, 3, 5, 0, 0, 1).GetTime();
    const struct {
        const char* what;
        std::optional<int64_t> stored;
        int64_t now;
        bool due;
    } cases[] = {
        {"never written", std::nullopt, morning, true},
        {"same day", morning, evening, false},
        {"after midnight", evening, nextDay, true},
        {"a year later", morning, time::KTime(2027, 3, 4, 8, 0, 0).GetTime(), true},
        {"nonsense stored", -5, morning, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDailyReportDue(c.stored, c.now), c.due) << c.what;
}

TEST(BallTick, SwitchesTheTableWhenTheShownStatusChanges) {
    const struct {
        int before, after;
        bool switches;
    } cases[] = {{0, 0, false}, {0, 5, true}, {5, 0, true}, {2, 16, false}, {16, 2, true}, {14, 14, false}};
    for (const auto& c : cases) EXPECT_EQ(ShouldSwitchTable(c.before, c.after), c.switches) << c.before << c.after;

    EXPECT_EQ(StatusToAdd(5), 0);
    EXPECT_EQ(StatusToAdd(13), 13);
    EXPECT_EQ(StatusTableEffect(14).baseAdmitPriority, 30);
    EXPECT_TRUE(StatusTableEffect(14).lookChanged);
    EXPECT_EQ(StatusTableEffect(4).baseAdmitPriority, 0);
    EXPECT_TRUE(StatusTableEffect(4).lookChanged);
    EXPECT_EQ(StatusTableEffect(0).baseAdmitPriority, 0);
    EXPECT_FALSE(StatusTableEffect(0).lookChanged);
}

TEST(BallTick, KeepsTheBallOnTopAtItsOwnSize) {
    const RECT ball{100, 100, 400, 300};
    const RECT resized{100, 100, 460, 300};
    const struct {
        const char* what;
        RECT window;
        bool covered, topMost, lockScreen;
        KeepOnTopMove move;
    } cases[] = {
        {"covered", ball, true, true, false, {true, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE}},
        {"not covered", ball, false, true, false, {false, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER}},
        {"not top-most", ball, true, false, false, {false, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER}},
        {"lock screen", ball, true, true, true, {false, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER}},
        {"resized, covered", resized, true, true, false, {true, SWP_NOACTIVATE | SWP_NOMOVE}},
        {"resized", resized, false, true, false, {false, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER}},
    };
    for (const auto& c : cases) {
        const KeepOnTopMove move = DecideKeepOnTop(c.window, c.covered, c.topMost, c.lockScreen);
        EXPECT_EQ(move.raise, c.move.raise) << c.what;
        EXPECT_EQ(move.flags, c.move.flags) << c.what;
    }
}

TEST(BallTick, WaitsWithMonitoringOnAFreshSystem) {
    EXPECT_EQ(RealtimeMonitorDelay(0), 45000u);
    EXPECT_EQ(RealtimeMonitorDelay(299999), 45000u);
    EXPECT_EQ(RealtimeMonitorDelay(300000), 0u);
}
