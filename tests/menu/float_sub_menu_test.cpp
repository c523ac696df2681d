// The sub-menu window on its own: what each row of its page does to the ball, the settings and
// the menu that owns it.
#include "common/glidepad_settings.h"
#include "common/handle.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "glidepad/menu/k_float_sub_menu_win.h"
#include "glidepad/menu/menu_placement.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using rz::test::PumpUntil;

namespace {

// The menu's window as the sub-menu sees it: it keeps the messages posted to it.
class OwnerWindow {
public:
    OwnerWindow() {
        // Runs at the first construction only. The fixture makes a new owner for each test, and
        // registering the same class name again in one process would fail.
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Proc;
            wc.lpszClassName = L"SubMenuTestOwner";
            return ::RegisterClassW(&wc);
        }();
        (void)atom;
        // Messages sent while the window is being created reach Proc before this object is stored
        // in the window, so they find a null self and are not kept. The origin 200, 200 is the
        // base the placement test adds its row offset to.
        m_window.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, L"SubMenuTestOwner", L"", WS_POPUP | WS_VISIBLE, 200, 200,
                                         190, 418, nullptr, nullptr, nullptr, nullptr));
        ::SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    [[nodiscard]] HWND get() const { return m_window.get(); }
    std::vector<std::pair<UINT, WPARAM>> posted;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<OwnerWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // WM_APP is 0x8000, so the 0x8001 and 0x80A0 the tests look for are kept while ordinary
        // window messages pass by. lParam is not stored.
        if (self && message >= WM_APP) self->posted.emplace_back(message, wParam);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    rz::UniqueWindow m_window;
};

// Records the opacity modes it is given and answers everything else with fixed values or nothing,
// so a test can compare the whole list of modes a row has set.
class OpacityBall : public IMainMenuBall {
public:
    void EnableShrink(int, const wchar_t*, int) override {}
    void ShowSkinCenter() override {}
    void LaunchDesktopOrganizer() override {}
    void LaunchWeatherPanel(const wchar_t*) override {}
    void LaunchScreenCapture() override {}
    void LaunchScreenRecord() override {}
    void SnapToNearestEdge() override {}
    void ShowSpeedTab(int) override {}
    bool ForceHideSpeedUpResultTip() override { return false; }
    void CallBallScriptInt(const wchar_t*, int) override {}
    bool IsFloatMainVisible() override { return false; }
    void SendFloatPanelCommand(const std::wstring&) override {}
    void SetOpacityMode(int mode) override { modes.push_back(mode); }
    RECT GetContentRect() override { return {}; }
    int GetCpuLoad() override { return 0; }
    int GetMemoryLoad() override { return 0; }
    int GetUserSceneMode() override { return 3; }
    std::vector<int> modes;
};

class SubMenu : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine());
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    // Type and ball are set before the window exists and the page is loaded last. Loading ends
    // through messages, so this pumps until the page is ready. A failed ASSERT leaves this helper,
    // not the test that called it.
    void Create(int type, IMainMenuBall* ball) {
        win.SetType(type);
        win.SetBall(ball);
        ASSERT_EQ(win.Create(owner.get(), WS_POPUP | 0x10000, WS_EX_LAYERED | WS_EX_TOOLWINDOW, {0, 0, 120, 180}, 0, 0),
                  0);
        win.LoadPage(L"res:///floatSubMenu2.svg");
        ASSERT_TRUE(PumpUntil([&] { return win.IsPageReady(); }));
    }
    void TearDown() override { win.Destroy(); }

    OwnerWindow owner;
    KFloatSubMenuWin win;
};

TEST_F(SubMenu, AnOpacityRowSetsTheBallsModeAndClosesTheMenu) {
    OpacityBall ball;
    Create(menu::kOpacityMenu, &ball);
    win.OnMenuItem(12);
    // Both messages are posted, so they arrive by pumping. Their order matters too: 0x80A0 comes
    // before the closing 0x8001.
    ASSERT_TRUE(PumpUntil([&] { return owner.posted.size() == 2; }));
    EXPECT_EQ(owner.posted, (std::vector<std::pair<UINT, WPARAM>>{{0x80A0, 2}, {0x8001, 0}}));
    EXPECT_EQ(ball.modes, (std::vector<int>{3}));

    // The owner keeps adding to one list, so the first row's two messages have to go before the
    // next row is judged.
    owner.posted.clear();
    win.OnMenuItem(4);
    ASSERT_TRUE(PumpUntil([&] { return !owner.posted.empty(); }));
    EXPECT_EQ(owner.posted, (std::vector<std::pair<UINT, WPARAM>>{{0x8001, 0}})) << "an unknown row only closes";
    EXPECT_EQ(ball.modes.size(), 1u);
}

// Accent-blue pixels where the opacity row `row` keeps its check, in the page as drawn.
int MarkPixels(KFloatSubMenuWin& win, int row) {
    constexpr int kWidth = 120, kHeight = 180;
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so pixel (x, y) lies at y * kWidth + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    rz::UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // -1 fails both kinds of check the caller makes, more than 6 and exactly 0, so a missing
    // bitmap can't pass for an unmarked row.
    if (!target) return -1;
    rz::SelectedObject selected(dc.get(), target.get());
    const RECT client{0, 0, kWidth, kHeight};
    rz::KXrEngineApi::Instance().XrCopyMemoryDC(win.GetPage(), dc.get(), &client);
    const auto* px = static_cast<const uint32_t*>(bits);
    // Rows are 24 pixels apart: row 0 is centred at 45 and row 4 at 141, whose band 133 to 148
    // still lies inside the 180 lines.
    const int centre = 45 + 24 * row;
    int count = 0;
    for (int y = centre - 8; y < centre + 8; ++y)
        for (int x = 88; x < 106; ++x) {
            const uint32_t p = px[size_t(y) * kWidth + x];
            // Blue is the lowest byte and red the third. An accent such as 3BA0F2 has blue F2 and
            // red 3B and counts; white has red FF and does not.
            count += (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x90;
        }
    return count;
}

TEST_F(SubMenu, TheOpacityMenuMarksTheStoredMode) {
    OpacityBall ball;
    rz::test::RegistryScratch registry;
    const std::wstring setting = std::wstring(rz::kOperationValuePrefix) + rz::ball_setting::kOpacityMode;
    for (int mode : {2, 4}) {
        // Stored before the window is created, so the page finds the mode when it loads. Modes
        // count from 1 and rows from 0: mode 2 marks row 1.
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, setting, std::to_wstring(mode)));
        Create(menu::kOpacityMenu, &ball);
        PumpUntil([] { return true; });
        for (int row = 0; row < 5; ++row) {
            if (row == mode - 1) {
                EXPECT_GT(MarkPixels(win, row), 6) << mode;
            } else {
                EXPECT_EQ(MarkPixels(win, row), 0) << mode << " row " << row;
            }
        }
        // The next round creates the window anew. After the last round TearDown calls Destroy
        // again, so Destroy has to accept a window that is already gone.
        win.Destroy();
    }
}

TEST_F(SubMenu, ClosingUntilRestartWithoutABallStillStoresIt) {
    rz::test::RegistryScratch registry;
    // The row itself writes these two values, not the test, so they are given to the scratch by
    // name beforehand.
    for (const wchar_t* name : {L"ombrel_glidepad_show", L"ombrel_glidepad_closetemporarily"})
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, std::wstring(rz::kOperationValuePrefix) + name);
    // The show setting's file lies in the install folder.
    rz::test::ScratchFolder suite;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", suite.path()));
    ASSERT_TRUE(::CreateDirectoryW((suite / L"data").c_str(), nullptr));
    Create(menu::kCloseMenu, nullptr);
    win.OnMenuItem(KFloatSubMenuWin::kCloseUntilRestart);
    // Checked without pumping: both settings must be stored by the time OnMenuItem returns, while
    // the closing message may come later.
    EXPECT_EQ(rz::GetCloseTemporarily(), 1);
    EXPECT_EQ(rz::IsBallShowSetting(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !owner.posted.empty(); }));
    EXPECT_EQ(owner.posted.back().first, 0x8001u);
}

TEST_F(SubMenu, ShowsBesideAVisibleMenuOnly) {
    Create(menu::kCloseMenu, nullptr);
    ::ShowWindow(owner.get(), SW_HIDE);
    win.ShowBesideMenu(owner.get(), 331);
    EXPECT_FALSE(::IsWindowVisible(win.GetHwnd()));
    ::ShowWindow(owner.get(), SW_SHOWNOACTIVATE);
    win.ShowBesideMenu(owner.get(), 331);
    EXPECT_TRUE(::IsWindowVisible(win.GetHwnd()));
    RECT r{};
    ::GetWindowRect(win.GetHwnd(), &r);
    // The owner's top at 200 plus the offset handed in. The window was created 180 high, yet the
    // close menu must show at 150.
    EXPECT_EQ(r.top, 200 + 331);
    EXPECT_EQ(r.bottom - r.top, 150);
}

}  // namespace
