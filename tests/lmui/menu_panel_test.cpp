// The right-click menu as the module's own resources draw it: layout 107 with its skins, styles,
// strings and pictures, filled with every row the menu can show, in a real layered host window.
#include "lm_fixture.h"

#include "common/handle.h"
#include "common/module_path.h"
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {
using namespace lmtest;

constexpr int kRowHeight = 27;
constexpr int kTop = 7;
constexpr int kListLeft = 5;
constexpr int kPanelRight = 180;
constexpr int kWidth = 190;

struct Row {
    int stringId;
    const char* icon;
};
// Every row, in the menu's order, with the assistant and the game mode on and the ball top-most.
const Row kRows[] = {
    {517, "menu_virtualassist"},
    {518, "menu_aiwriter"},
    {500, "menu_speedup"},
    {505, "menu_gamemode"},
    {514, "menu_prcycleaner"},
    {515, "menu_dorvesta"},
    {501, "menu_trashclean"},
    {502, "menu_pimvale"},
    {503, "menu_weatherpanel"},
    {516, "menu_screenrecord"},
    {504, "menu_prtscn"},
    {507, ""},
    {508, ""},
    {509, ""},
    {510, ""},
    {512, "menu_check"},
    {511, ""},
};
constexpr int kRowCount = int(std::size(kRows));
constexpr int kCloseRow = 14;
constexpr int kScreenshotRow = 10;
constexpr int kHeight = kRowCount * kRowHeight + 13;

std::string RowXml(const Row& row, bool hotkey) {
    std::string xml =
        "<listitem height=\"27\"><dlg id=\"10003\" pos=\"0,0,-0,-0\" class=\"menu_item_class\" "
        "onlydrawchild=\"1\"><img id=\"10000\" pos=\"12,3\" skin=\"" +
        std::string(row.icon) +
        "\" sub=\"0\"/><text id=\"10001\" pos=\"40,0,-0,-0\" class=\"list_text_left_center_gdiplus\" "
        "crtext=\"121212\">%str" +
        std::to_string(row.stringId) + "%</text>";
    if (hotkey) xml += "<text pos=\"70,0,170,27\" class=\"menu_hotkey_txt_class\">Ctrl+Alt+A</text>";
    return xml + "</dlg></listitem>";
}

// The highlight that the menu gives the row under the mouse.
void Highlight(CLmWindow* row, bool on) {
    auto* item = dynamic_cast<CLmDialog*>(row);
    ASSERT_NE(item, nullptr);
    item->SetAttribute("class", on ? "menu_list_item_hover_bg_class" : "", FALSE);
    if (CLmWindow* icon = item->FindChildByCmdID(10000)) icon->SetAttribute("sub", on ? "1" : "0", FALSE);
    if (CLmWindow* label = item->FindChildByCmdID(10001))
        label->SetAttribute("crtext", on ? "ffffff" : "121212", FALSE);
}

class MenuView : public CLmDialogViewEx {
protected:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_NOTIFY && wParam == WPARAM(lm::kLibraryNotifyId) &&
            reinterpret_cast<const NMHDR*>(lParam)->code == lm::kNotifyList) {
            const auto* notify = reinterpret_cast<const LmListNotify*>(lParam);
            auto* list = dynamic_cast<CLmListWnd*>(FindChildByCmdID(1000));
            if (list && (notify->event == CLmListWnd::kEnter || notify->event == CLmListWnd::kLeave))
                Highlight(list->GetItem(notify->index), notify->event == CLmListWnd::kEnter);
        }
        return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

// A checkered desktop behind the menu, so that a hole or a seam in its alpha shows.
LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return ::DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(window, &paint);
    rz::UniqueBrush light(::CreateSolidBrush(RGB(0xE4, 0xE8, 0xEC))), dark(::CreateSolidBrush(RGB(0x8C, 0x96, 0xA0)));
    RECT client{};
    ::GetClientRect(window, &client);
    for (int y = 0; y < client.bottom; y += 10)
        for (int x = 0; x < client.right; x += 10) {
            const RECT cell{x, y, x + 10, y + 10};
            ::FillRect(dc, &cell, ((x + y) / 10) % 2 ? dark.get() : light.get());
        }
    ::EndPaint(window, &paint);
    return 0;
}

class MenuPanel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadModuleFixtures()); }
    void TearDown() override {
        view.DestroyViewWnd();
        LmResManager::Instance().ClearFolders();
        ResetTables();
    }

    // Fills and frames the menu as it is at an opening.
    CLmListWnd* Open(int x, int y) {
        HWND window = view.CreateViewWnd(nullptr);
        EXPECT_NE(window, nullptr);
        auto* list = dynamic_cast<CLmListWnd*>(view.FindChildByCmdID(1000));
        EXPECT_NE(list, nullptr);
        if (!window || !list) return nullptr;
        for (int i = 0; i < kRowCount; ++i) {
            TiXmlDocument row;
            row.Parse(RowXml(kRows[i], i == kScreenshotRow).c_str(), nullptr, TIXML_ENCODING_UTF8);
            EXPECT_GE(list->AddItem(row.RootElement()), 0) << i;
        }
        list->Relayout(false);
        const std::string bottom = std::to_string(kHeight - 6);
        auto at = [&](uint32_t id, const std::string& pos) { view.SetChildAttribute(id, "pos", pos.c_str()); };
        at(101, "0,7,185," + bottom);
        at(102, "0," + bottom);
        at(10002,
           "5," + std::to_string(kCloseRow * kRowHeight + 6) + ",-10," + std::to_string(kCloseRow * kRowHeight + 7));
        at(10005,
           "-37," + std::to_string(kCloseRow * kRowHeight + 7) + ",-10," + std::to_string(kCloseRow * kRowHeight + 34));
        ::SetWindowPos(window, HWND_TOPMOST, x, y, kWidth, kHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::SendMessageW(window, WM_PAINT, 0, 0);
        return list;
    }

    CLmBitmap Snapshot() { return PrintClient(view.Hwnd(), kWidth, kHeight); }
    void MouseTo(int x, int y) { lmtest::MouseTo(view.Hwnd(), x, y); }

    MenuView view;
};

// Pixels of a row's 20 x 20 icon cell that differ from the row's background.
int IconPixels(const CLmBitmap& shot, int row, uint32_t background) {
    int count = 0;
    const int top = kTop + row * kRowHeight + 3;
    for (int y = top; y < top + 20; ++y)
        for (int x = kListLeft + 12; x < kListLeft + 32; ++x) count += shot.GetPixel(x, y) != background;
    return count;
}

// Opaque pixels in a row's label area that are much darker than white.
int InkPixels(const CLmBitmap& shot, int row, int left, int right) {
    int count = 0;
    const int top = kTop + row * kRowHeight;
    for (int y = top; y < top + kRowHeight; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = shot.GetPixel(x, y);
            count += Alpha(p) == 255 && Green(p) < 0xD0;
        }
    return count;
}

TEST_F(MenuPanel, IsOneOpaquePanelOnASoftShadowWithAnIconForEachRowThatHasOne) {
    static const ATOM backdropClass = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &BackdropProc;
        wc.lpszClassName = L"LmTestBackdrop";
        return ::RegisterClassW(&wc);
    }();
    ASSERT_NE(backdropClass, 0);
    rz::UniqueWindow backdrop(::CreateWindowExW(WS_EX_TOOLWINDOW, L"LmTestBackdrop", L"", WS_POPUP | WS_VISIBLE, 60, 40,
                                                kWidth + 40, kHeight + 40, nullptr, nullptr, nullptr, nullptr));
    ::ShowWindow(backdrop.get(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(backdrop.get());
    CLmListWnd* list = Open(80, 60);
    ASSERT_NE(list, nullptr);
    CLmBitmap shot = Snapshot();

    // Opaque behind every row, with no hole, from the first row's top to the bottom slice.
    int holes = 0;
    for (int y = kTop; y < kHeight - 6; ++y)
        for (int x = kListLeft; x < kPanelRight; ++x) holes += Alpha(shot.GetPixel(x, y)) != 255;
    EXPECT_EQ(holes, 0);
    // A soft shadow around it, none beyond it, and rounded corners.
    for (int y : {3, kHeight / 2, kHeight - 3}) {
        for (int x : {2, 182}) {
            EXPECT_GT(Alpha(shot.GetPixel(x, y)), 0) << x << "," << y;
            EXPECT_LT(Alpha(shot.GetPixel(x, y)), 64) << x << "," << y;
        }
        EXPECT_EQ(Alpha(shot.GetPixel(187, y)), 0) << y;
    }
    EXPECT_LT(Alpha(shot.GetPixel(kListLeft, 3)), 128) << "the top-left corner is round";
    EXPECT_EQ(shot.GetPixel(kListLeft + 4, 3), 0xFFFFFFFFu) << "the top edge is white";

    // Each row with an icon shows it on the white panel; the others leave the cell white.
    for (int i = 0; i < kRowCount; ++i) {
        const int pixels = IconPixels(shot, i, 0xFFFFFFFF);
        if (*kRows[i].icon)
            EXPECT_GT(pixels, 30) << kRows[i].icon;
        else
            EXPECT_EQ(pixels, 0) << "row " << i;
        EXPECT_GT(InkPixels(shot, i, kListLeft + 40, kListLeft + 100), 20) << "label of row " << i;
    }
    EXPECT_GT(InkPixels(shot, kScreenshotRow, kListLeft + 110, kPanelRight), 10) << "the hot-key text";
    // The separator above the close row, and the arrow on its light button at the row's end.
    EXPECT_EQ(shot.GetPixel(90, kCloseRow * kRowHeight + 6), 0xFFC9C9C9u);
    int arrow = 0;
    const int rowTop = kTop + kCloseRow * kRowHeight;
    for (int y = rowTop; y < rowTop + kRowHeight; ++y)
        for (int x = 153; x < kPanelRight; ++x) arrow += Red(shot.GetPixel(x, y)) < 0x80;
    EXPECT_GT(arrow, 8);
    EXPECT_EQ(shot.GetPixel(155, rowTop + 2), 0xFFEDF5FCu);

    // The highlighted row: accent background, its icon's second picture in white.
    MouseTo(60, kTop + 2 * kRowHeight + 13);
    ASSERT_TRUE(PumpUntil([&] { return list->HoveredRow() != 0; }));
    CLmBitmap hot = Snapshot();
    EXPECT_EQ(hot.GetPixel(150, kTop + 2 * kRowHeight + 2), 0xFF3BA0F2u);
    int white = 0;
    for (int y = kTop + 2 * kRowHeight + 3; y < kTop + 2 * kRowHeight + 23; ++y)
        for (int x = kListLeft + 12; x < kListLeft + 32; ++x) white += hot.GetPixel(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 15) << "the white picture of the speed-up icon";
    EXPECT_EQ(IconPixels(hot, 1, 0xFFFFFFFF), IconPixels(shot, 1, 0xFFFFFFFF)) << "the row above stays plain";

    const wchar_t* snapshots = _wgetenv(L"LMUI_SNAPSHOT_DIR");
    if (!snapshots) return;
    SavePng(shot, std::wstring(snapshots) + L"\\menu.png");
    SavePng(hot, std::wstring(snapshots) + L"\\menu_hover.png");
    // The screen, once the compositor has blended the menu over the backdrop.
    ::SendMessageW(view.Hwnd(), WM_PAINT, 0, 0);
    CLmBitmap screen;
    ASSERT_TRUE(screen.Create(kWidth + 40, kHeight + 40));
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(dc.get(), screen.Handle());
    auto grab = [&] {
        rz::WindowDc desktop(nullptr);
        ::BitBlt(dc.get(), 0, 0, screen.Width(), screen.Height(), desktop.get(), 60, 40, SRCCOPY);
        return (screen.GetPixel(20 + 150, 20 + kTop + 2 * kRowHeight + 2) & 0xFFFFFF) == 0x3BA0F2 &&
               (screen.GetPixel(20 + 90, 20 + kTop + 5) & 0xFFFFFF) == 0xFFFFFF;
    };
    EXPECT_TRUE(PumpUntil(grab, 3000)) << "the menu on the screen";
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) screen.SetPixel(x, y, screen.GetPixel(x, y) | 0xFF000000u);
    SavePng(screen, std::wstring(snapshots) + L"\\menu_screen.png");
}

}  // namespace
