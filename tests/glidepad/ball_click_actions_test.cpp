// The ball's click and speed-up records: the codes they derive, and each record as it reaches the
// report library's record file, column for column.
#include "glidepad/ball_click_actions.h"
#include "common/text.h"
#include "common/win.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace rz;

namespace {

class ClickRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(test::SuiteFolder().empty());
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    }
    static bool HasRecord(const std::wstring& table, const std::wstring& values) {
        const std::string line = " " + WideToUtf8(table) + " " + WideToUtf8(values) + "\n";
        return test::ReadFileBytes(telvo::RecordFilePath()).find(line) != std::string::npos;
    }
};

// A figure that no earlier run wrote in that column.
int Fresh(int range) { return 1 + int((::GetTickCount64() / 7 + rand()) % range); }

}  // namespace

TEST(ClickCodes, FollowTheBallsStatus) {
    const struct {
        int shown;
        int click;
    } clicks[] = {{0, 3}, {4, 6}, {5, 4}, {6, 3}, {7, 0}, {9, 4}, {12, 3}, {14, 5}, {15, 3}, {17, 3}, {-1, 0}, {99, 0}};
    for (const auto& c : clicks) EXPECT_EQ(DoubleClickCode(c.shown), c.click) << c.shown;

    const struct {
        int status;
        int mode;
    } modes[] = {{4, 2}, {14, 1}, {0, 0}, {3, 0}};
    for (const auto& m : modes) EXPECT_EQ(DoubleClickMode(m.status), m.mode) << m.status;

    const struct {
        int load;
        int level;
    } levels[] = {{0, 1}, {69, 1}, {70, 2}, {79, 2}, {80, 3}, {100, 3}};
    for (const auto& l : levels) EXPECT_EQ(MemoryColourLevel(l.load), l.level) << l.load;

    const struct {
        int option;
        int mode;
    } ballModes[] = {{3, 2}, {16, 3}, {17, 1}, {0, 1}};
    for (const auto& b : ballModes) EXPECT_EQ(BallModeCode(b.option), b.mode) << b.option;
}

TEST(ClickCodes, FreedSizeInWholeMebibytes) {
    const struct {
        int64_t bytes;
        int mebibytes;
    } cases[] = {
        {2 * 1048576 - 1, 1},
        {-1048576, -1},
        {1048575, 0},
        {-1048575, 0},
        {6LL * 1024 * 1048576, 6 * 1024},  // beyond 32 bits
        {INT64_MAX, INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(FreedMebibytes(c.bytes), c.mebibytes) << c.bytes;
}

TEST(ClickCodes, FindsTheAreaClickPiece) {
    const struct {
        const wchar_t* text;
        bool click;
    } cases[] = {
        {L"ver=4& Click = 1 &test=1", true},
        {L"click=2&click=1", true},
        {L"click&ver=4", false},
        {L"click=0", false},
        {L"click=11", false},
        {L"xclick=1", false},
        {L"click=1", true},
        {L"", false},
        {L"&&&=&", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasFirstAreaClick(c.text), c.click) << WideToUtf8(c.text);
}

TEST_F(ClickRecords, DoubleClickAndSpeedResult) {
    const std::wstring pop = L"pop" + std::to_wstring(Fresh(1000000));
    EXPECT_EQ(ReportSpeedPanelClick(14, 4, pop, L"net"), 1);
    EXPECT_TRUE(HasRecord(L"velm_speedpanel_click",
                          L"from_=1&version=2&click=5&balltype=1&popname=" + pop + L"&skintype=net&mode=2"));

    const int load = Fresh(100);
    const int64_t freed = int64_t(Fresh(100000)) * 1048576 + 1048575 + (int64_t(1) << 33);
    EXPECT_EQ(ReportSpeedResult(true, freed, load), 1);
    EXPECT_TRUE(HasRecord(L"velm_speedresult:4630", L"getresult=1&size=" + std::to_wstring(freed / 1048576) +
                                                        L"&clickresult=" + std::to_wstring(MemoryColourLevel(load)) +
                                                        L"&memoryuse=" + std::to_wstring(load) + L"&ver=1"));
}

TEST_F(ClickRecords, NewClickRecordsAndTheBallMode) {
    const int click = Fresh(200);
    EXPECT_EQ(ReportBallClickNew(click, 85), 1);
    EXPECT_TRUE(HasRecord(L"velm_ball_clicknew:4631",
                          L"ver=4&click=" + std::to_wstring(click) + L"&onside=0&test=1&memoryuse=85&clickcolor=3"));

    const std::wstring pairs = L"ver=4&click=" + std::to_wstring(Fresh(200)) + L"&onside=1&test=0";
    EXPECT_EQ(ReportNewBallClick(pairs.c_str()), 1);
    EXPECT_TRUE(HasRecord(L"velm_ball_clicknew:4631", pairs + L"&memoryuse=&clickcolor="));
    EXPECT_EQ(ReportNewBallClick(nullptr), 1) << "an empty record is still written";

    EXPECT_EQ(ReportBallMode(false, 16), 0);
    EXPECT_EQ(ReportBallMode(true, 16), 1);
    EXPECT_TRUE(HasRecord(L"velm_ball_mode", L"mode=3&ver=0"));

    const std::wstring pop = L"pop" + std::to_wstring(Fresh(1000000));
    EXPECT_EQ(RunClickAreaAction(0, pop, L"net", 0, L""), 0);
    EXPECT_EQ(RunClickAreaAction(12, pop, L"net", 0, L""), 1);
    EXPECT_TRUE(HasRecord(L"velm_ball_click:4604",
                          L"click=12&balltype=1&popname=" + pop +
                              L"&skintype=net&mode=0&ver=8&background=&newmessage=0&hoverclick=0&skin_id="));
}
