#include "publish/virtualassist/desktop_layers.h"

#include "publish/virtualassist/dwm_api.h"
#include "publish/virtualassist/r_irer_parent_util.h"

#include <gtest/gtest.h>

namespace rz {

namespace {
HWND W(uintptr_t n) { return reinterpret_cast<HWND>(n); }
}  // namespace

TEST(DesktopLayers, DecidesFromVersionCompositionAndWindows) {
    const struct {
        int kind;
        int version;
    } kinds[] = {{0, 0}, {6, 0}, {7, 0}, {8, 7}, {9, 7}, {10, 8}, {11, 8}, {12, 10}, {13, 10}};
    for (const auto& k : kinds) EXPECT_EQ(DesktopVersionOfKind(k.kind), k.version) << k.kind;

    const struct {
        const char* what;
        int version;
        bool composition, highContrast;
        std::optional<DwmCheckOutcome> outcome;
    } early[] = {
        {"XP or Vista", 0, true, false, DwmCheckOutcome{1, false}},
        {"composition on", 10, true, false, DwmCheckOutcome{2, true}},
        {"high contrast", 10, true, true, std::nullopt},
        {"composition off", 7, false, false, std::nullopt},
    };
    for (const auto& c : early)
        EXPECT_EQ(DwmOutcomeWithoutWindows(c.version, c.composition, c.highContrast), c.outcome) << c.what;

    const struct {
        const char* what;
        int version;
        bool composition;
        HWND parent, top;
        DwmCheckOutcome outcome;
    } found[] = {
        {"a WorkerW behind the icons", 10, false, W(2), W(1), {6, true}},
        {"parent is the top window", 10, true, W(1), W(1), {5, false}},
        {"nothing found, composition off on 10", 10, false, nullptr, nullptr, {3, false}},
        {"nothing found, composition off on 8", 8, false, nullptr, W(1), {3, false}},
        {"nothing found on 7", 7, false, nullptr, nullptr, {5, false}},
    };
    for (const auto& c : found)
        EXPECT_EQ(DwmOutcomeOfWindows(c.version, c.composition, c.parent, c.top), c.outcome) << c.what;
}

TEST(DesktopLayers, FindsTheWindowsBehindTheIcons) {
    const RECT screen = {0, 0, 1920, 1080};
    const RECT small = {0, 0, 100, 100};
    const std::vector<DesktopWindowFacts> desktop = {
        {W(1), true, W(11), screen, false},     // an earlier icon host: the last one wins
        {W(2), false, nullptr, screen, false},  // not a WorkerW
        {W(3), true, nullptr, small, false},    // another size
        {W(4), true, nullptr, screen, true},    // layered, same size
        {W(5), true, W(15), screen, false},     // the icon host
        {W(6), true, nullptr, screen, false},   // the WorkerW behind the icons
    };
    const Win10Layers layers = FindWin10Layers(desktop);
    EXPECT_EQ(layers.top, W(5));
    EXPECT_EQ(layers.iconView, W(15));
    ASSERT_EQ(layers.parentCandidates.size(), 2u);
    EXPECT_EQ(layers.parentCandidates[0].window, W(4));
    EXPECT_TRUE(layers.parentCandidates[0].layered);
    EXPECT_EQ(layers.parentCandidates[1].window, W(6));

    const Win10Layers none = FindWin10Layers({{W(6), true, nullptr, screen, false}});
    EXPECT_EQ(none.top, nullptr);
    EXPECT_TRUE(none.parentCandidates.empty());
}

// This machine's desktop and composition, whatever they are, give an answer.
TEST(DesktopLayers, ThisDesktopsCheckReturns) {
    RIrerParentUtil util(L"Dwmapi.dll");
    (void)util.CheckDwm();
    // Without a folder list view all four windows are cleared together.
    if (!util.ListView()) {
        EXPECT_EQ(util.TopWindow(), nullptr);
        EXPECT_EQ(util.IconView(), nullptr);
        EXPECT_EQ(util.DesktopParent(), nullptr);
    }
    EXPECT_EQ(LoadDwmApi(), GetDwmApi().available);
    FreeDwmApi();
    EXPECT_FALSE(GetDwmApi().available);
}

}  // namespace rz
