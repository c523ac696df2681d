#include "glidepad/float_panel_rules.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace rz;

TEST(FloatPanelRules, TheDelaysComeFromTheCloudFileByScene) {
    test::ScratchFolder folder;
    const struct {
        const char* what;
        const char* file;  // null: no file
        int open[3];
        int restore[3];
        int autoClose;
        int forbid;
    } cases[] = {
        {"no file", nullptr, {1500, 1500, 600}, {1500, 1500, 300}, 1500, 1},
        {"no section", "[other]\r\nAutoCloseFloatmain=9\r\n", {1500, 1500, 600}, {1500, 1500, 300}, 1500, 1},
        {"every key",
         "\xEF\xBB\xBF[KSmallGlidePad]\r\nOpenFloatmainElapseMSForGameMode=2000\r\n"
         "OpenFloatmainElapseMSForOfficeMode=1800\r\nOpenFloatmainElapseMSForOtherMode=400\r\n"
         "RestoreElapseMSForGameMode=900\r\nRestoreElapseMSForOfficeMode=800\r\nRestoreElapseMSForOtherMode=200\r\n"
         "AutoCloseFloatmain=2500\r\nForbidOpenFloatmain=0\r\n",
         {2000, 1800, 400},
         {900, 800, 200},
         2500,
         0},
        {"some keys, names in any case",
         "[ksmallglidepad]\r\nopenfloatmainelapsemsforothermode=700\r\n",
         {1500, 1500, 700},
         {1500, 1500, 300},
         1500,
         1},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::wstring name = L"cloud" + std::to_wstring(n++) + L".config";
        const std::wstring path = c.file ? folder.Put(name, c.file) : folder / name;
        const FloatPanelDelays d = ReadFloatPanelDelays(path);
        const UserScene scenes[] = {UserScene::Game, UserScene::Office, UserScene::Other};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(DelayForScene(d.open, scenes[i], 600), c.open[i]) << c.what << " scene " << i + 1;
            EXPECT_EQ(DelayForScene(d.restore, scenes[i], 300), c.restore[i]) << c.what << " scene " << i + 1;
        }
        EXPECT_EQ(d.autoCloseMs, c.autoClose) << c.what;
        EXPECT_EQ(d.forbidOpen, c.forbid) << c.what;
    }
    EXPECT_EQ(DelayForScene({}, UserScene::Game, 600), 600) << "a scene missing from the map";
}

TEST(FloatPanelRules, TheGameSceneWinsOverOfficeWork) {
    EXPECT_EQ(SceneOf(true, true), UserScene::Game);
    EXPECT_EQ(SceneOf(false, true), UserScene::Office);
    EXPECT_EQ(SceneOf(false, false), UserScene::Other);
}

TEST(FloatPanelRules, APressCountsOnlyWithTheTailReadyAndNoDockingPreview) {
    const struct {
        bool preview, tailReady, counts;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    for (const auto& c : cases) EXPECT_EQ(CountsAsPress(c.preview, c.tailReady), c.counts) << c.preview << c.tailReady;
}

TEST(FloatPanelRules, OnlyTheBallAndItsTailMakeAClickRecord) {
    const struct { int area, click; } cases[] = {{2, 1}, {3, 2}, {1, 0}, {0, 0}, {4, 0}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(ClickOfPageArea(c.area), c.click) << c.area;
}

TEST(FloatPanelRules, AnyGateKeepsThePanelShut) {
    EXPECT_TRUE(CanOpenFloatPanel({}));
    bool FloatPanelGates::*const gates[] = {&FloatPanelGates::optimizing,   &FloatPanelGates::uploadMark,
                                            &FloatPanelGates::panelVisible, &FloatPanelGates::settingsVisible,
                                            &FloatPanelGates::menuVisible,  &FloatPanelGates::resultTipVisible};
    for (auto gate : gates) {
        FloatPanelGates g;
        g.*gate = true;
        EXPECT_FALSE(CanOpenFloatPanel(g));
    }
}

TEST(FloatPanelRules, TheCursorIsNearWithinTenPixelsOfThePanelOrOverTheBall) {
    const RECT panel{500, 300, 800, 700};
    const struct {
        const char* what;
        bool hovered;
        std::optional<RECT> panel;
        POINT cursor;
        bool isNear;
    } cases[] = {
        {"over the ball", true, std::nullopt, {0, 0}, true},
        {"10 left of the panel", false, panel, {490, 400}, true},
        {"11 left", false, panel, {489, 400}, false},
        {"9 past the right edge", false, panel, {809, 400}, true},
        {"10 past the right edge", false, panel, {810, 400}, false},
        {"10 above", false, panel, {600, 290}, true},
        {"10 below the bottom edge", false, panel, {600, 710}, false},
        {"no panel window, at the screen's corner", false, std::nullopt, {0, 0}, false},
        {"no panel window, near the corner", false, std::nullopt, {-5, 5}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNearFloatPanel(c.hovered, c.panel, c.cursor), c.isNear) << c.what;
}

TEST(FloatPanelRules, ThePageOpensTheTabItNames) {
    const struct {
        const char* what;
        const wchar_t* tab;
        const wchar_t* hoverTab;
        FloatPanelTarget target;
    } cases[] = {
        {"weather", L"weatherTab", L"weathertab", FloatPanelTarget::WeatherPanel},
        {"net", L"netTab", L"nettab", FloatPanelTarget::NetTab},
        {"case matters for the hover", L"nettab", L"defaulttab", FloatPanelTarget::NetTab},
        {"speed", L"speedtab", L"defaulttab", FloatPanelTarget::SpeedTab},
        {"default", L"DefaultTab", L"defaulttab", FloatPanelTarget::SpeedTab},
        {"weather panel", L"WeatherTab", L"defaulttab", FloatPanelTarget::WeatherPanel},
        {"unknown", L"floatmain#nettab", L"defaulttab", FloatPanelTarget::None},
        {"empty", L"", L"defaulttab", FloatPanelTarget::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoverTimeOutTab(c.tab), c.hoverTab) << c.what;
        EXPECT_EQ(TargetOfTab(c.tab), c.target) << c.what;
    }
    EXPECT_EQ(PanelTabName(FloatPanelTarget::SpeedTab), L"floatmain#speedtab");
    EXPECT_EQ(PanelTabName(FloatPanelTarget::NetTab), L"floatmain#nettab");
    EXPECT_TRUE(PanelTabName(FloatPanelTarget::WeatherPanel).empty());
}

TEST(FloatPanelRules, TheFromOfAPanelThePageOpensFollowsTheTipShowing) {
    const ShowingTips none;
    const struct {
        const char* what;
        const wchar_t* tab;
        std::optional<int> passed;
        ShowingTips tips;
        bool game;
        int from;
    } cases[] = {
        {"passed by the page", L"netTab", 7, {true, true, true}, true, 7},
        {"start-up weather tip", L"weathertab", std::nullopt, {true, true, false}, true, 1},
        {"tomorrow's weather tip", L"weathertab", std::nullopt, {false, true, true}, false, 3},
        {"weather warning tip", L"netTab", std::nullopt, {false, false, true}, true, 2},
        {"in a game", L"weathertab", std::nullopt, none, true, 19},
        {"weather tab", L"weathertab", std::nullopt, none, false, 10},
        {"weather tab in any case", L"WeatherTab", std::nullopt, none, false, 10},
        {"the start of the weather tab", L"weather", std::nullopt, none, false, 10},
        {"longer than the weather tab", L"weathertabs", std::nullopt, none, false, 1},
        {"net tab", L"netTab", std::nullopt, none, false, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FullFloatWndFrom(c.tab, c.passed, c.tips, c.game), c.from) << c.what;
}

TEST(FloatPanelRules, TheChangeThresholdFallsWithTheInstalledMemory) {
    constexpr uint64_t kGb = 1ull << 30;
    const struct {
        uint64_t bytes;
        int threshold;
    } cases[] = {
        {kGb, 20}, {2 * kGb, 20}, {2 * kGb + 1, 15}, {4 * kGb, 15}, {6 * kGb, 10}, {7 * kGb, 7}, {8 * kGb, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(MemoryChangeThreshold(c.bytes), c.threshold) << c.bytes;
}

TEST(FloatPanelRules, TheSpeedUpWindowHearsOfCrossingsBigChangesAndTimeNeverTooOften) {
    // A row runs on the state the rows before it left.
    MemoryRefreshState state;
    state.threshold = 10;
    const uint32_t t0 = 1000000;
    const struct {
        const char* what;
        int load;
        uint32_t now;
        bool loaded;
        bool refresh;
        int lastLoad;
    } steps[] = {
        {"before the module only the first reading counts", 50, t0, false, false, 50},
        {"before the module nothing more", 90, t0 + 400000, false, false, 50},
        {"80 reached within the minimum interval", 85, t0 + 100000, true, false, 50},
        {"still 85: the crossing is spent", 85, t0 + 400000, true, true, 85},
        {"a small change", 88, t0 + 800000, true, false, 85},
        {"a big change", 70, t0 + 800000, true, true, 70},
        {"the update interval passed", 70, t0 + 800000 + 3600000, true, true, 70},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(StepMemoryLevel(state, s.load, s.now, s.loaded), s.refresh) << s.what;
        EXPECT_EQ(state.lastLoad, s.lastLoad) << s.what;
    }
    EXPECT_TRUE(state.passed80);
    EXPECT_TRUE(state.passed70) << "set by the fall to 70";

    MemoryRefreshState wrapped;
    wrapped.lastLoad = 40;
    wrapped.lastTick = 0xFFFFFF00u;
    EXPECT_TRUE(StepMemoryLevel(wrapped, 72, 400000, true)) << "the tick count wrapped";
    EXPECT_TRUE(wrapped.passed70);
}

TEST(FloatPanelRules, ASilentInstallPutsTheBallNearTheBottomRight) {
    const RECT work{0, 0, 1920, 1040};
    EXPECT_EQ(SilentInstallPosition(work, false).x, 1570);
    EXPECT_EQ(SilentInstallPosition(work, false).y, 745);
    EXPECT_EQ(SilentInstallPosition(work, true).x, 1920);
}
