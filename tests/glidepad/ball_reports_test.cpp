// The ball's usage records: the figures they derive, and each record as it reaches the report
// library's record file, column for column.
#include "common/text.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/ball_usage_reports.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

using namespace rz;

namespace {

// A ball window whose reference point is (x, y).
RECT BallAt(int x, int y) {
    // The offset is taken off so that the code under test, which adds it back, arrives at exactly
    // (x, y).
    const int left = x - kBallReferenceOffset.x, top = y - kBallReferenceOffset.y;
    return {left, top, left + 326, top + 250};
}

// A marker that no earlier run wrote.
std::wstring Marker() { return L"m" + std::to_wstring(::GetTickCount64()) + L"_" + std::to_wstring(rand()); }

// Loads the report library and looks up finished lines in its record file. That file outlives a
// run, so the tests make their records recognisable with a marker or a number from the tick count,
// or compare counts before and after.
class BallRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test reports through a
        // library that did not load.
        ASSERT_FALSE(test::SuiteFolder().empty());
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    }
    static void ExpectRecord(const std::wstring& table, const std::wstring& values) {
        // The space in front and the line break behind anchor the match: the table name has to be
        // complete and the last column has to end the line, so an additional column at the end
        // would fail the test.
        const std::string line = " " + WideToUtf8(table) + " " + WideToUtf8(values) + "\n";
        EXPECT_NE(test::ReadFileBytes(telvo::RecordFilePath()).find(line), std::string::npos) << line;
    }
};

}  // namespace

// Codes run clockwise from the upper left: 1, 2, 3, 4, with 0 for no answer. The centre of this
// work area is (960, 520), and a point on either centre line counts to the right or lower side. A
// point may lie somewhat outside: 2119 is 199 past the right edge and still gets a code, 2220 is
// 300 past it and gets 0.
TEST(BallReportFigures, LocationCodeIsTheQuarterOfTheReferencePoint) {
    const RECT work{0, 0, 1920, 1040};
    const struct {
        const char* what;
        std::optional<RECT> ball;
        std::optional<RECT> workArea;
        int code;
    } cases[] = {
        {"centre belongs to the lower right", BallAt(960, 520), work, 3},
        {"just above and left of it", BallAt(959, 519), work, 1},
        {"upper right", BallAt(960, 519), work, 2},
        {"lower left", BallAt(959, 520), work, 4},
        {"within the overhang", BallAt(2119, 100), work, 2},
        {"beyond the overhang", BallAt(1920 + 300, 100), work, 0},
        {"no window rectangle", std::nullopt, work, 0},
        {"no work area", BallAt(960, 520), std::nullopt, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetBallLocationCode(c.ball, c.workArea), c.code) << c.what;
}

TEST(BallReportFigures, CityPartsAndModes) {
    // Slash and backslash both separate parts. The parent is the part just before the last one,
    // not the whole path in front of it, so a/b/c gives b. A name with a single part has no
    // parent.
    const struct {
        const wchar_t* city;
        const wchar_t* last;
        const wchar_t* parent;
    } cities[] = {
        {L"a/b/c", L"c", L"b"},
        {L"abc", L"abc", L""},
        {L"", L"", L""},
        {L"x\\a/b", L"b", L"a"},
    };
    for (const auto& c : cities) {
        EXPECT_EQ(CityLastPart(c.city), c.last) << WideToUtf8(c.city);
        EXPECT_EQ(GetCityParentPart(c.city), c.parent) << WideToUtf8(c.city);
    }

    // A running game outranks the status, so status 4 gives 3 in a game and 2 outside one. Outside
    // a game 14 gives 1, and the other statuses tried here give 0.
    const struct {
        bool game;
        int status;
        int mode;
    } modes[] = {{true, 4, 3}, {true, 0, 3}, {false, 4, 2}, {false, 14, 1}, {false, 0, 0}, {false, 5, 0}};
    for (const auto& c : modes) EXPECT_EQ(BallReportMode(c.game, c.status), c.mode) << c.game << " " << c.status;

    EXPECT_EQ(BallPanelOpenCode(L"weatherTab"), 3);
    EXPECT_EQ(BallPanelOpenCode(L"netTab"), 2);
    EXPECT_EQ(BallPanelOpenCode(L""), 1);
    // The tab name is compared with its case. A name that is not recognised falls back to 1 and is
    // still reported as an opening.
    EXPECT_EQ(BallPanelOpenCode(L"weathertab"), 1);
}

TEST_F(BallRecords, ClickPanelAndRightClickReachTheRecordFile) {
    const std::wstring m = Marker();
    // The first argument ends up as ver and the second as click. The ampersand in the skin id has
    // to arrive as %26, since a bare one would begin a new column; the right-click record below
    // needs the same for the equals sign.
    EXPECT_EQ(ReportBallClick(8, 2, m, L"net", BallReportMode(true, 14), L"skin&1"), 1);
    ExpectRecord(L"velm_ball_click:4604", L"click=2&balltype=1&popname=" + m +
                                              L"&skintype=net&mode=3&ver=8&background=&newmessage=0&hoverclick=0"
                                              L"&skin_id=skin%261");

    EXPECT_EQ(ReportBallPanel(9, BallPanelOpenCode(L"netTab")), 1);
    EXPECT_EQ(ReportBallRightClick(10, 1, 7, m, L"a&b=c", L"net", 1), 1);
    ExpectRecord(L"velm_ball_rclick",
                 L"open=1&rclick=7&balltype=1&popname=" + m + L"&ver=10&skintype_select=a%26b%3Dc&skintype=net&mode=1");
    ExpectRecord(L"velm_ball_panel", L"open=2&ver=9");
}

TEST_F(BallRecords, DailyAndDockingRecordsCarryEveryColumn) {
    const std::wstring m = Marker();
    // Fields left alone here are part of the test too: garbage, updated, phone and message come
    // out as 1, the other untouched switches as 0.
    MenuStateFigures f;
    f.open = true;
    f.tomorrowOff = true;
    f.location = 3;
    // The path is split over two columns: its last part goes to city_locate and the part before
    // it, the marker, to city_locate1. A selected city with one part leaves city_select1 blank.
    f.locateCity = L"cn/" + m + L"/east";
    f.selectedCity = L"north";
    f.showType = 2;
    f.skinType = 16;
    f.freshNewsCount = 5;
    f.abResult = 7;
    f.skinId = m;
    f.rightClickMode = 2;
    EXPECT_EQ(ReportMenuState(f), 1);
    ExpectRecord(L"velm_ball_menu:4930",
                 L"open=1&tempclose=0&hide=0&disaster=0&today=0&tomorrow=1&weekend=0&holiday=0&garbage=1&front=0"
                 L"&location=3&city_locate=east&city_select=north&updated=1&showtype=2&ver=20&poplock=0&skintype=16"
                 L"&infoshow=0&qentry=0&glass=0&game=0&autohide=0&push=0&phone=1&message=1&newmessage=5&wentry=0"
                 L"&deskhide=0&skintype1=&city_locate1=" +
                     m + L"&city_select1=&test=7&skin_id=" + m + L"&pops=0&rclick_mode=2");

    // Between 100 and 199, to tell this run's docking records from others.
    const int ab = static_cast<int>(::GetTickCount64() % 100) + 100;
    // Earlier runs left their records in the same file: only what this test writes counts.
    const size_t before = test::ReadFileBytes(telvo::RecordFilePath()).size();
    // Same edge and figure as the next call, so a record written here by mistake would be
    // identical to the expected one and show up as a duplicate below.
    EXPECT_EQ(ReportWelt(false, false, Edge::Right, ab), 0) << "a hidden ball writes no record";
    EXPECT_EQ(ReportWelt(true, false, Edge::Right, ab), 1);
    EXPECT_EQ(ReportWelt(true, true, Edge::None, ab), 1);
    EXPECT_EQ(ReportWelt1(ab), 1);
    const std::string docked = " velm_ball_welt:4582 hide=2&position=4&ver=4&test=" + std::to_string(ab) + "\n";
    const std::string all = test::ReadFileBytes(telvo::RecordFilePath());
    // substr throws when its start lies past the end, which would happen if the file had become
    // shorter in between; min turns that into a search from the end.
    const std::string records = all.substr(std::min(before, all.size()));
    ASSERT_NE(records.find(docked), std::string::npos) << docked;
    // The first and the last match are at the same place, so the line occurs exactly once.
    EXPECT_EQ(records.find(docked), records.rfind(docked)) << "the hidden ball wrote a record";
    ExpectRecord(L"velm_ball_welt:4582", L"hide=1&position=1&ver=4&test=" + std::to_wstring(ab));
    ExpectRecord(L"velm_ball_welt1:4581", L"hide=1&position=0&source=0&test=" + std::to_wstring(ab) + L"&ver=3");
}

TEST_F(BallRecords, TheWeatherShortcutRecordSaysWhetherTheShortcutIsOnTheDesktop) {
    // These records have no column that could hold a marker, so the test counts equal lines and
    // compares the growth.
    const auto count = [](const char* values) {
        const std::string line = std::string(" velm_weather_bigpanel_desktop_shortcut_show ") + values + "\n";
        const std::string all = test::ReadFileBytes(telvo::RecordFilePath());
        size_t n = 0;
        for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++n;
        return n;
    };
    test::ScratchFolder desktop;
    const std::wstring& folder = desktop.path();
    // Both counts are taken before the first report, because the file may already hold such lines
    // from earlier runs.
    const size_t absent = count("open=0&ver=1"), present = count("open=1&ver=1");
    EXPECT_EQ(ReportWeatherShortcut(folder), 1);
    EXPECT_EQ(ReportWeatherShortcut(L""), 1) << "no desktop folder";
    EXPECT_EQ(count("open=0&ver=1"), absent + 2);
    // The report looks for this file name in the folder it is given; its presence alone turns open
    // from 0 to 1.
    desktop.Put(kWeatherAssistantShortcut, "shortcut");
    EXPECT_EQ(ReportWeatherShortcut(folder), 1);
    EXPECT_EQ(count("open=1&ver=1"), present + 1);
}

TEST_F(BallRecords, OpenLocationSpeedAndRefusedSkinTip) {
    const int n = static_cast<int>(::GetTickCount64() % 100000) + 1000;
    EXPECT_EQ(ReportBallOpen(n), 1);
    EXPECT_EQ(ReportSpeedTime(n), 1);
    EXPECT_EQ(ReportSkinPopFailed(n), 1);
    // The four loc columns are the distances from the reference point to the screen's edges: 200
    // from the top, 1080 + n - 200 = 880 + n from the bottom, 100 from the left and 1920 - 100 =
    // 1820 from the right. The height carries n so that the record is recognisable.
    EXPECT_EQ(ReportLocation(1920, 1080 + n, BallAt(100, 200)), 1);
    const std::wstring v = std::to_wstring(n);
    ExpectRecord(L"velm_ball_open", L"open=" + v);
    ExpectRecord(L"velm_ball_speedtime", L"speedtime=" + v);
    ExpectRecord(L"velm_ball_popfailed", L"type_=13&reason=" + v);
    ExpectRecord(L"velm_ball_location", L"vga1=1920&vga2=" + std::to_wstring(1080 + n) + L"&loc_u=200&loc_d=" +
                                            std::to_wstring(880 + n) + L"&loc_l=100&loc_r=1820");
}
