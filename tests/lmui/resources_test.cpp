// The module's own XML resources: the skin, style and string tables and the menu layout, read
// through the loader as the UI thread reads them at start-up.
#include "lm_fixture.h"

#include "common/module_path.h"
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_window_map.h"

#include <gtest/gtest.h>

namespace {
using namespace lmtest;

// Each test gets freshly loaded tables, and TearDown empties them again because they are
// process-wide singletons that would carry over into the next test. GoogleTest skips the test body
// when the ASSERT in SetUp fails, but it still runs TearDown.
class ModuleResources : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadModuleFixtures()); }
    void TearDown() override {
        LmResManager::Instance().ClearFolders();
        ResetTables();
    }
};

TEST_F(ModuleResources, HoldTheMenusSkinsStylesAndStrings) {
    LmSkinTable& skins = LmSkinTable::Instance();
    EXPECT_EQ(skins.Count(), 28u);
    for (const char* strip : {"menu_speedup", "menu_aiwriter", "menu_gamemode", "menu_switch"})
        EXPECT_FALSE(skins.GetSkin(strip)->IsSingleImage()) << strip;
    for (const char* single : {"menu_bg_up", "menu_bg_center", "menu_bg_down", "menu_arrow", "menu_check"})
        EXPECT_TRUE(skins.GetSkin(single)->IsSingleImage()) << single;

    const LmStyle& text = LmStylePool::Instance().GetStyle("list_text_left_center_gdiplus");
    EXPECT_EQ(text.textMode, UINT(DT_SINGLELINE | DT_VCENTER));
    EXPECT_TRUE(text.gdiplus);
    const LmStyle& hover = LmStylePool::Instance().GetStyle("menu_list_item_hover_bg_class");
    // RGB puts red in the lowest byte, so this colour is stored as 0x00F2A03B, the reverse of the
    // rrggbb order used in markup.
    EXPECT_EQ(hover.crBgHover, RGB(0x3B, 0xA0, 0xF2));
    EXPECT_EQ(hover.cursor, 32649);
    EXPECT_TRUE(hover.bgGdiplus);
    EXPECT_EQ(LmStylePool::Instance().GetStyle("menu_hotkey_txt_class").textModeEx,
              UINT(DT_SINGLELINE | DT_VCENTER | DT_RIGHT));
    EXPECT_EQ(LmStylePool::Instance().GetStyle("menu_arraw_hover_bg_class").crBg, RGB(0xED, 0xF5, 0xFC));

    // Both ends are included, so all nineteen ids from 500 to 518 must have a text. The failing id
    // is printed.
    for (int id = 500; id <= 518; ++id) EXPECT_NE(LmString::Instance().GetString(id), nullptr) << id;
    EXPECT_STREQ(LmString::Instance().GetString(505), L"游戏极速模式");
    EXPECT_STREQ(LmString::Instance().GetString(515), L"C盘瘦身");
}

TEST_F(ModuleResources, MenuLayoutMakesABorderlessLayeredWindowWhoseArrowTakesItsClicks) {
    CLmDialogViewEx view;
    HWND window = view.CreateViewWnd(nullptr);
    ASSERT_NE(window, nullptr) << "the layout comes from the loader";
    constexpr LONG kExpected = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
    // Masking first and then comparing with the whole mask demands all four bits at once and
    // ignores other extended styles. A plain non-zero test would pass with only one of them set.
    EXPECT_EQ(::GetWindowLongW(window, GWL_EXSTYLE) & kExpected, kExpected);
    EXPECT_FALSE(::GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_FALSE(view.IsMovable());
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, 190);
    EXPECT_EQ(client.bottom, 336);

    // The frame as the menu lays it out, with the arrow beside the first row.
    view.SetChildAttribute(101, "pos", "0,7,185,330");
    view.SetChildAttribute(102, "pos", "0,330");
    // Negative values count back from the far edge: with the client 190 wide, -37 gives a left
    // edge of 153 and -10 a right edge of 180.
    view.SetChildAttribute(10005, "pos", "-37,7,-10,34");
    CLmWindow* button = view.FindChildByCmdID(10005);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsFloating()) << "setting pos keeps the floating flag";
    EXPECT_EQ(button->GetRect().left, 153);
    EXPECT_EQ(button->GetRect().top, 7);
    // Over the arrow, the arrow button answers; the list and the background do not take it.
    const uint32_t hit = view.Body().HitTest(160, 20, TRUE);
    // The point (160, 20) lies inside the button, 153 to 180 by 7 to 34, and also inside child
    // 101, 0 to 185 by 7 to 330, so this checks which of two overlapping windows wins.
    EXPECT_EQ(hit, button->Handle());
    // At x 60 the button is out of reach, so the same row must now answer with the window of id
    // 1000.
    const uint32_t list = view.Body().HitTest(60, 20, TRUE);
    ASSERT_NE(CLmWindowMap::Instance().Find(list), nullptr);
    EXPECT_EQ(CLmWindowMap::Instance().Find(list)->GetId(), 1000u);
}

}  // namespace
