#include "glidepad/speed_up_result_tip_rules.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

constexpr RECT kWorkArea{0, 0, 1000, 700};
const std::wstring kModule = L"C:\\suite\\";

TEST(ResultTipRules, CutsTheTextAfterSixteenCharacters) {
    EXPECT_EQ(ResultTipText(L"加速成功！#释放了XXX内存哦！"), L"加速成功！#释放了XXX内存哦！");
    EXPECT_EQ(ResultTipText(L"0123456789abcdef"), L"0123456789abcdef");
    EXPECT_EQ(ResultTipText(L"0123456789abcdefg"), L"0123456789abcdef...");
}

TEST(ResultTipRules, StandsRightOfTheBallWhenItFitsElseLeft) {
    const struct {
        const char* what;
        std::optional<RECT> ball;
        int width;
        POINT at;
        bool right;
    } cases[] = {
        {"room on the right", RECT{400, 300, 460, 360}, 200, {445, 304}, true},
        {"just fits", RECT{740, 300, 800, 360}, 200, {785, 304}, true},
        {"one pixel too wide", RECT{741, 300, 801, 360}, 200, {741 - 250 + 15, 304}, false},
        {"no ball", std::nullopt, 200, {-15, -26}, true},
    };
    for (const auto& c : cases) {
        const ResultTipPlace place = PlaceResultTip(c.ball, kWorkArea, c.width, 52);
        EXPECT_EQ(place.at.x, c.at.x) << c.what;
        EXPECT_EQ(place.at.y, c.at.y) << c.what;
        EXPECT_EQ(place.right, c.right) << c.what;
    }
    EXPECT_EQ(PlaceResultTip(RECT{400, 300, 460, 360}, std::nullopt, 200, 52).at.x, -15) << "no work area";
}

TEST(ResultTipRules, GivesEachOpacityModeItsOpacityAndOthersFull) {
    const struct {
        int mode;
        float opacity;
    } cases[] = {{1, 1.0f}, {2, 0.75f}, {3, 0.55f}, {4, 0.35f}, {5, 0.15f}, {0, 1.0f}, {6, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ResultTipOpacity(c.mode), c.opacity) << c.mode;
}

TEST(ResultTipRules, ActsOnTheFirstKeyOfTheCommand) {
    using Kind = ResultTipAction::Kind;
    const struct {
        const char* what;
        const wchar_t* command;
        Kind kind;
        std::wstring target;
        int number;
    } cases[] = {
        {"deep speed-up", L"/deepopt", Kind::DeepOpt, L"", 0},
        {"deep speed-up comes first", L"/url:http://a /deepopt", Kind::DeepOpt, L"", 0},
        {"address", L"/url:\"http://n/a b\"", Kind::Url, L"http://n/a b", 0},
        {"program of the suite", L"/velmexe:tools\\clean.exe /param:-x", Kind::ModuleFile, L"tools\\clean.exe", 0},
        {"program outside the folder", L"/velmexe:..\\..\\Windows\\system32\\cmd.exe", Kind::None, L"", 0},
        {"program by full path", L"/velmexe:C:\\Windows\\notepad.exe", Kind::None, L"", 0},
        {"weather band", L"/weatherband:12", Kind::WeatherBand, L"", 12},
        {"stop intercepting", L"/cancelintercept:\"C:\\x y\\a.exe\"", Kind::CancelIntercept, L"C:\\x y\\a.exe", 0},
        {"stop cleaning", L"/cancelautoclean:7", Kind::CancelAutoClean, L"", 7},
        {"nothing known", L"/other:1", Kind::None, L"", 0},
        {"empty", L"", Kind::None, L"", 0},
    };
    for (const auto& c : cases) {
        const ResultTipAction action = ReadResultTipCommand(c.command, kModule, L"http://home");
        EXPECT_EQ(action.kind, c.kind) << c.what;
        EXPECT_EQ(action.target, c.target) << c.what;
        EXPECT_EQ(action.number, c.number) << c.what;
    }
    const ResultTipAction program = ReadResultTipCommand(L"/velmexe:a.exe /param:\"-p 1\"", kModule, L"");
    EXPECT_EQ(program.parameters, L"-p 1");
}

TEST(ResultTipRules, ReadsTheShareWithItsImageKeptInTheDataFolder) {
    using Kind = ResultTipAction::Kind;
    const struct {
        const char* what;
        const wchar_t* command;
        Kind kind;
        int type;
        std::wstring image;
        std::wstring linkText;
        int product;
        int source;
    } cases[] = {
        {"plain", L"/share:2 /sharecontent1:hi /product:3 /source:5 /linkurl:http://l /qqfriendurl:http://q",
         Kind::Share, 2, L"", L"http://l", 3, 5},
        {"kind 9 shares kind 4", L"/share:9 /sharecontent1:hi", Kind::Share, 4, L"", L"http://home", 0, -1},
        {"no kind", L"/share /sharecontent1:hi /source", Kind::Share, 4, L"", L"http://home", 0, 10},
        {"image in the data folder", L"/share:1 /img:share\\a.png /sharecontent1:hi", Kind::Share, 1,
         kModule + L"data\\share\\a.png", L"http://home", 0, -1},
        {"image outside it", L"/share:1 /img:..\\..\\secret.txt", Kind::None, 4, L"", L"", 0, -1},
    };
    for (const auto& c : cases) {
        const ResultTipAction action = ReadResultTipCommand(c.command, kModule, L"http://home");
        EXPECT_EQ(action.kind, c.kind) << c.what;
        if (action.kind != Kind::Share) continue;
        EXPECT_EQ(action.shareType, c.type) << c.what;
        EXPECT_EQ(action.image, c.image) << c.what;
        EXPECT_EQ(action.linkText, c.linkText) << c.what;
        EXPECT_EQ(action.product, c.product) << c.what;
        EXPECT_EQ(action.source, c.source) << c.what;
        EXPECT_EQ(action.text, L"hi") << c.what;
    }
    EXPECT_EQ(ReadResultTipCommand(L"/share:1 /qqfriendurl:http://q", kModule, L"").linkAddress, L"http://q");
}

TEST(ResultTipRules, NamesTheClickAndWritesItsRecord) {
    EXPECT_EQ(ResultTipClickKind(L"btn"), 1);
    EXPECT_EQ(ResultTipClickKind(L"link"), 2);
    EXPECT_EQ(ResultTipClickKind(L"icon"), 3);
    EXPECT_EQ(ResultTipClickKind(L"x"), 0);
    EXPECT_EQ(ResultTipNewsClickKind(L"btn"), 2);
    EXPECT_EQ(ResultTipNewsClickKind(L"link"), 1);
    EXPECT_EQ(ResultTipNewsClickKind(L"icon"), 0);

    ResultTipReport report;
    report.pageName = L"normaltxt";
    report.type = 3;
    report.click = 1;
    report.hover = 1;
    report.memoryLoad = 47;
    report.clickTimes = 2;
    report.skinId = L"a&b";
    EXPECT_EQ(ResultTipReportValues(report),
              L"pagetype=1&click=1&name=normaltxt3&hover=1&memory=47&clicktimes=2&ver=7&newscontent=&pagetypetest=0"
              L"&skin_id=a%26b");
    report.pageName = L"kacmeopt";
    EXPECT_EQ(ResultTipReportValues(report).substr(0, 11), L"pagetype=10");
}

}  // namespace
