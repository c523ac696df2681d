// The menu's decisions: its rows, the screenshot hot-key text, where the menu, its frame and its
// sub-menus go, and what each row starts from which folder.
#include "glidepad/menu/menu_launch.h"
#include "glidepad/menu/menu_placement.h"
#include "glidepad/menu/menu_rows.h"

#include <gtest/gtest.h>

#include <set>

using namespace menu;

namespace {

const RECT kWork{0, 0, 1920, 1040};

std::vector<int> Commands(const std::vector<MenuRow>& rows) {
    std::vector<int> commands;
    for (const MenuRow& row : rows) commands.push_back(row.command);
    return commands;
}

}  // namespace

TEST(MenuRows, ShowTheOptionalRowsOnlyWhenAllowed) {
    const std::vector<int> always = {25, 11, 21, 22, 0, 10, 17, 23, 18, 9, 6, 16, 3, 19, 7};
    const std::vector<MenuRow> plain = MenuRowsFor({});
    EXPECT_EQ(Commands(plain), always);
    EXPECT_EQ(MenuHeight(int(plain.size())), 418);
    EXPECT_STREQ(plain[13].icon, "") << "no check while the ball is not kept on top";

    const std::vector<MenuRow> all = MenuRowsFor({true, true, true});
    EXPECT_EQ(Commands(all), (std::vector<int>{24, 25, 11, 20, 21, 22, 0, 10, 17, 23, 18, 9, 6, 16, 3, 19, 7}));
    EXPECT_EQ(all[0].stringId, 517);
    EXPECT_EQ(all[3].stringId, 505);
    EXPECT_STREQ(all[15].icon, "menu_check");
}

TEST(MenuRows, NameTheScreenshotHotKey) {
    constexpr int kUnread = -1;
    const struct {
        const char* what;
        const wchar_t* acceleratorSwitch;  // null: never written
        int ctrlAltA, altA, hotkeyMode, code;
        const wchar_t* text;
    } cases[] = {
        {"switch never written", nullptr, kUnread, kUnread, kUnread, kUnread, L""},
        {"switch off", L"0", kUnread, kUnread, kUnread, kUnread, L""},
        {"switch on, nothing else written", L"1", kUnread, kUnread, kUnread, kUnread, L"Ctrl+Alt+A"},
        {"Alt+A chosen", L"1", 0, 1, kUnread, kUnread, L"Alt+A"},
        {"own code", L"1", 0, 0, 1, 0x400 | 0x200 | 123, L"Ctrl+Shift+F12"},
        {"own code unreadable", L"1", 0, 0, 1, kUnread, L"Ctrl+Alt+A"},
        {"hot keys off", L"1", 0, 0, 0, 0x141, L""},
        {"a key without a name", L"1", 0, 0, 1, 0x100 | 0x20, L"Alt+"},
        {"punctuation", L"1", 0, 0, 1, 0x400 | 220, L"Ctrl+\\"},
    };
    auto read = [](int value) { return value == kUnread ? std::nullopt : std::optional<int>(value); };
    for (const auto& c : cases) {
        HotkeySettings settings;
        if (c.acceleratorSwitch) settings.acceleratorSwitch = c.acceleratorSwitch;
        settings.ctrlAltA = read(c.ctrlAltA);
        settings.altA = read(c.altA);
        settings.hotkeyMode = read(c.hotkeyMode);
        settings.code = read(c.code);
        EXPECT_EQ(GetScreenshotHotkeyText(settings), c.text) << c.what;
    }
}

TEST(MenuPlacement, KeepsTheMenuInsideTheWorkArea) {
    const int h = MenuHeight(15);
    const struct {
        const char* what;
        POINT cursor;
        POINT origin;
    } cases[] = {
        {"above the cursor", {600, 700}, {600, 700 - h}},
        {"near the top: below the cursor", {600, 100}, {600, 100}},
        {"bottom right corner: above, right-aligned", {1910, 1030}, {1920 - 190, 1030 - h}},
        {"top left corner", {0, 0}, {0, 0}},
        {"top right corner", {1919, 0}, {1730, 0}},
        {"bottom left corner", {0, 1039}, {0, 1039 - h}},
    };
    for (const auto& c : cases) {
        const POINT at = MenuOrigin(h, c.cursor, kWork);
        EXPECT_EQ(at.x, c.origin.x) << c.what;
        EXPECT_EQ(at.y, c.origin.y) << c.what;
    }
    // A work area lower than the menu: below the cursor it would leave the bottom, so it moves up
    // to end there, but never above the top.
    const RECT low{0, 0, 1920, 300};
    EXPECT_EQ(MenuOrigin(200, {50, 150}, low).y, 100);
    EXPECT_EQ(MenuOrigin(h, {50, 150}, low).y, 0);
}

TEST(MenuPlacement, FramesTheRowsAndTheCloseRow) {
    const MenuFrame frame = MenuFrameFor(15, 12);
    EXPECT_EQ(frame.middle, "0,7,185,412");
    EXPECT_EQ(frame.bottom, "0,412");
    EXPECT_EQ(frame.separator, "5,330,-10,331");
    EXPECT_EQ(frame.arrow, "-37,331,-10,358");
    EXPECT_EQ(RowTop(12), 331);
    EXPECT_FALSE(MenuFrameFor(3, 0).arrow) << "without a close row the arrow stays";
}

TEST(MenuPlacement, PutsTheSubMenuBesideTheMenu) {
    const RECT menuAt{1000, 200, 1190, 618};
    const struct {
        const char* what;
        int type;
        RECT menu;
        RECT expected;
    } cases[] = {
        {"opacity to the right", kOpacityMenu, menuAt, {1181, 250, 1301, 430}},
        {"close options to the right", kCloseMenu, menuAt, {1181, 250, 1301, 400}},
        {"another kind at the screen's top", 3, menuAt, {1181, 0, 1340, 98}},
        {"no room on the right", kCloseMenu, {1750, 200, 1940, 618}, {1644, 250, 1764, 400}},
        {"lifted off the work area's bottom", kCloseMenu, {1000, 950, 1190, 1040}, {1181, 890, 1301, 1040}},
    };
    for (const auto& c : cases) {
        const RECT r = SubMenuRect(c.type, c.menu, 50, kWork);
        EXPECT_TRUE(::EqualRect(&r, &c.expected))
            << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(MenuPlacement, OpensTheCloseConfirmationAboveTheBall) {
    const struct {
        const char* what;
        RECT ball;
        POINT at;
    } cases[] = {
        {"centred above", {900, 600, 980, 680}, {765, 257}},
        {"no room above: below", {900, 100, 980, 180}, {765, 183}},
        {"at the right edge", {1850, 600, 1920, 680}, {1567, 257}},
        {"at the left edge", {0, 600, 60, 680}, {3, 257}},
    };
    for (const auto& c : cases) {
        const POINT at = CloseConfirmPoint(c.ball, kWork);
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
    }
}

TEST(MenuLaunch, StartsEachProgramFromItsFolderWithItsSwitches) {
    const MenuFolders folders{L"C:\\host\\", L"D:\\suite\\"};
    std::set<std::wstring> present = {L"D:\\suite\\Corrisk.exe", L"C:\\host\\Quenlow.exe", L"D:\\suite\\Drennick.exe"};
    const FileProbe exists = [&](const std::wstring& path) { return present.count(path) != 0; };
    using How = MenuLaunch::How;
    const struct {
        int command;
        How how;
        const wchar_t* program;
        const wchar_t* arguments;
    } cases[] = {
        {kTrashClean, How::Shell, L"C:\\host\\Drennick.exe", L"/lite_trash /src:102"},
        {kSettings, How::Shell, L"D:\\suite\\Drennick.exe", L"-Setting_SpeedBall"},
        {kFeedback, How::ShellHidden, L"D:\\suite\\Corrisk.exe", L"/from:smallglidepad"},
        {kScreenshot, How::Shell, L"C:\\host\\Quenlow.exe", L"glidepadmenu"},
        {kPrivacyClean, How::Process, L"D:\\suite\\Drennick.exe", L"/tarn:Sallowby /src:50 /tarnfrom:1095 /scan:1"},
        {kDiskSlimming, How::Process, L"D:\\suite\\Drennick.exe", L"/tarn:system_slim /from:32 /tarnfrom:1096"},
        {kAiWriting, How::Process, L"D:\\suite\\Drennick.exe", L" /Dremmit.exe  /from:15 /pid:35 /tarnfrom:2297"},
        {kCloseForNow, How::None, L"", L""},
    };
    for (const auto& c : cases) {
        const MenuLaunch launch = MenuLaunchOf(c.command, folders, exists);
        EXPECT_EQ(launch.how, c.how) << c.command;
        EXPECT_EQ(launch.program, c.program) << c.command;
        EXPECT_EQ(launch.arguments, c.arguments) << c.command;
    }
    present.clear();
    for (int command : {kFeedback, kScreenshot, kAiWriting})
        EXPECT_EQ(MenuLaunchOf(command, folders, exists).how, How::None) << command << " is not installed";
}

TEST(MenuLaunch, StartsNothingFromAnUnknownInstallFolder) {
    // Everything counts as present: only the empty folder keeps the programs from starting.
    const FileProbe exists = [](const std::wstring&) { return true; };
    const MenuFolders folders{L"C:\\host\\", L""};
    for (int command : {kSettings, kFeedback, kPrivacyClean, kDiskSlimming, kAiWriting})
        EXPECT_EQ(MenuLaunchOf(command, folders, exists).how, MenuLaunch::How::None) << command;
    EXPECT_EQ(MenuLaunchOf(kTrashClean, folders, exists).program, L"C:\\host\\Drennick.exe");
    EXPECT_FALSE(RunAssistantSettings(L"", L"-from=glidepad -main_show=1"));
}

TEST(MenuLaunch, LeadsToTheForumOnlyWithAServer) {
    EXPECT_EQ(FeedbackForumUrl(L""), L"");
    EXPECT_EQ(FeedbackForumUrl(L"https://forum.test/"), L"https://forum.test/forum-6412-1.html?velm2011_drennick");
    EXPECT_EQ(FeedbackForumUrl(L"https://forum.test"), L"https://forum.test/forum-6412-1.html?velm2011_drennick");
}

TEST(MenuLaunch, PutsTheAssistantRuntimeFirstOnThePathOnce) {
    const struct {
        const wchar_t* path;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\win;C:\\bin", L"D:\\s\\cef;C:\\win;C:\\bin"},
        {L"C:\\win;d:\\S\\CEF;C:\\bin", L"C:\\win;d:\\S\\CEF;C:\\bin"},
        {L"C:\\win;D:\\s\\cef\\", L"D:\\s\\cef;C:\\win;D:\\s\\cef\\"},
        {L"", L"D:\\s\\cef;"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathWithFolderInFront(c.path, L"D:\\s\\cef"), c.expected) << c.path;
}
