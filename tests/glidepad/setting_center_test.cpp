// The settings centre on its real page: where it opens, what its switches and choices store, and
// the feedback form's edits over the page.
#include "common/gdiplus.h"
#include "common/glidepad_settings.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "glidepad/k_float_setting_center.h"
#include "glidepad/setting_center_placement.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace rz;
using rz::test::PumpUntil;

namespace {

const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

constexpr RECT kWork{0, 0, 1280, 1000};

TEST(SettingCenterPlacement, OpensBesideTheMenuPointAndStaysOnTheWorkArea) {
    const SIZE size{416, 340};
    const struct {
        const char* what;
        POINT menu;
        POINT at;
    } cases[] = {
        {"free", {500, 300}, {440, 350}},
        {"left of the work area", {20, 300}, {0, 350}},
        {"past the right edge but for the shadow", {1200, 300}, {876, 350}},
        {"above the work area", {500, -80}, {440, 0}},
        {"below the work area", {500, 900}, {440, 660}},
    };
    for (const auto& c : cases) {
        const POINT at = ConfirmMenuPosition(c.menu, size, kWork);
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
    }
}

TEST(SettingCenterPlacement, TheSettingsPageAndADragKeepTheirMargins) {
    EXPECT_EQ(SettingPagePosition(kWork).x, 139);
    EXPECT_EQ(SettingPagePosition(kWork).y, -85);
    EXPECT_EQ(SettingPagePosition(RECT{0, 0, 400, 600}).x, 50) << "the body ends at the right edge";

    const SIZE size{416, 340};
    const struct {
        const char* what;
        POINT wanted;
        POINT at;
    } cases[] = {
        {"free", {300, 200}, {300, 200}},
        {"past the right edge", {1100, 200}, {876, 200}},
        {"past the left edge", {-30, 200}, {0, 200}},
        {"past the bottom", {300, 900}, {300, 668}},
        {"above the top", {300, -5}, {300, 0}},
    };
    for (const auto& c : cases) {
        const POINT at = ClampDraggedCenter(c.wanted, size, kWork);
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
    }
}

class TestCenter : public KFloatSettingCenter {
public:
    std::vector<std::wstring> errors;
    int LoadPage(const wchar_t* url) override {
        KXrWin::LoadPage(url);
        Api().XrRegisterError(m_pPage, &TestCenter::Error, this);
        return 0;
    }

private:
    static int XR_CALL Error(void* user, HSQUIRRELVM, const wchar_t* kind, intptr_t, intptr_t, intptr_t, intptr_t) {
        static_cast<TestCenter*>(user)->errors.emplace_back(kind);
        return 0;
    }
};

// The ball as the centre sees it.
class FakeBall : public IFloatSettingCenterBall {
public:
    int GetCpuLoad() override { return 12; }
    int GetMemoryLoad() override { return 34; }
    int GetUserSceneMode() override { return 3; }
    void SnapToNearestEdge() override { ++snapped; }
    void ShowSkinCenter() override { ++skinCentres; }
    int snapped = 0;
    int skinCentres = 0;
};

bool SamePlace(HWND window, POINT at) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r.left == at.x && r.top == at.y;
}

class SettingCenter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        Api().XrInitThread();
    }
    // A centre whose settings live in a folder of the test's own.
    void SetUp() override {
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        ASSERT_TRUE(::CreateDirectoryW((m_suite / L"data").c_str(), nullptr));
        for (const wchar_t* name :
             {L"operation_ombrel_glidepad_show", L"operation_ombrel_glidepad_autohide",
              L"operation_ombrel_glidepad_topmost", L"operation_glidepad_show_pushmessage",
              L"operation_ombrel_glidepad_remindweather_today", L"operation_ombrel_glidepad_remindweather_warn"})
            m_registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, name);
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_work, 0);
        m_center.SetBall(&m_ball);
        ASSERT_TRUE(m_center.CreateCenter());
    }
    void TearDown() override {
        for (const auto& e : m_center.errors) ADD_FAILURE() << WideToUtf8(e);
        m_center.Close();
        PumpUntil([&] { return !m_center.GetHwnd(); });
    }

    void Click(int x, int y) {
        HWND window = m_center.GetHwnd();
        ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // The page as drawn, premultiplied 0xAARRGGBB.
    std::vector<uint32_t> Draw() {
        PumpUntil([] { return true; });
        UniqueDc dc(::CreateCompatibleDC(nullptr));
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                          KFloatSettingCenter::kWidth,
                          -KFloatSettingCenter::kHeight,
                          1,
                          32,
                          BI_RGB,
                          0,
                          0,
                          0,
                          0,
                          0};
        void* bits = nullptr;
        UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        std::vector<uint32_t> pixels(size_t(KFloatSettingCenter::kWidth) * KFloatSettingCenter::kHeight);
        if (!target) return pixels;
        SelectedObject selected(dc.get(), target.get());
        const RECT client{0, 0, KFloatSettingCenter::kWidth, KFloatSettingCenter::kHeight};
        Api().XrCopyMemoryDC(m_center.GetPage(), dc.get(), &client);
        const auto* px = static_cast<const uint32_t*>(bits);
        pixels.assign(px, px + pixels.size());
        return pixels;
    }

    // With KGP_BALL_SHOTS naming a folder, the page over a desktop colour goes there as NAME.bmp.
    void Shot(const std::vector<uint32_t>& pixels, const wchar_t* name) {
        const wchar_t* folder = _wgetenv(L"KGP_BALL_SHOTS");
        if (!folder) return;
        const int w = KFloatSettingCenter::kWidth, h = KFloatSettingCenter::kHeight;
        std::vector<uint32_t> out(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t p = pixels[i];
            const unsigned a = p >> 24;
            uint32_t c = 0;
            for (int s : {0, 8, 16})
                c |= std::min(255u, ((p >> s) & 0xFF) + ((0x6C8299u >> s) & 0xFF) * (255 - a) / 255) << s;
            out[i] = c;
        }
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER head{sizeof(head), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(head);
        file.bfSize = DWORD(file.bfOffBits + out.size() * 4);
        std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
        bytes.append(reinterpret_cast<const char*>(&head), sizeof(head));
        bytes.append(reinterpret_cast<const char*>(out.data()), out.size() * 4);
        UniqueFile f(::CreateFileW((std::wstring(folder) + L"\\" + name + L".bmp").c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        if (f) ::WriteFile(f.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
    }

    // The same from the screen, where the edit windows lie over the page.
    void ScreenShot(const wchar_t* name) {
        if (!_wgetenv(L"KGP_BALL_SHOTS")) return;
        PumpUntil([] { return true; });
        for (HWND edit : {m_center.QuestionEdit().GetHwnd(), m_center.ContactEdit().GetHwnd()})
            ::RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT r{};
        ::GetWindowRect(m_center.GetHwnd(), &r);
        HDC screen = ::GetDC(nullptr);
        UniqueDc dc(::CreateCompatibleDC(screen));
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                          KFloatSettingCenter::kWidth,
                          -KFloatSettingCenter::kHeight,
                          1,
                          32,
                          BI_RGB,
                          0,
                          0,
                          0,
                          0,
                          0};
        void* bits = nullptr;
        UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        std::vector<uint32_t> pixels(size_t(KFloatSettingCenter::kWidth) * KFloatSettingCenter::kHeight);
        if (target) {
            SelectedObject selected(dc.get(), target.get());
            ::BitBlt(dc.get(), 0, 0, KFloatSettingCenter::kWidth, KFloatSettingCenter::kHeight, screen, r.left, r.top,
                     SRCCOPY);
            const auto* px = static_cast<const uint32_t*>(bits);
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = px[i] | 0xFF000000u;
        }
        ::ReleaseDC(nullptr, screen);
        Shot(pixels, name);
    }

    void ShowConfirm(const wchar_t* from, int fromInt) {
        m_center.ShowAt(500, 300, from, fromInt);
        ASSERT_TRUE(PumpUntil([&] { return m_center.IsPageReady(); }));
    }

    test::RegistryScratch m_registry;
    test::ScratchFolder m_suite;
    RECT m_work{};
    FakeBall m_ball;
    TestCenter m_center;
};

TEST_F(SettingCenter, TheSwitchesActAtOnceAndHold) {
    ASSERT_TRUE(WriteOperationInt(kAutoHideSetting, 1));
    ASSERT_TRUE(WriteOperationInt(ball_setting::kShowPushMessage, 1));
    m_center.ShowMenu(2);
    ASSERT_TRUE(PumpUntil([&] { return m_center.IsPageReady(); }));
    EXPECT_TRUE(SamePlace(m_center.GetHwnd(), SettingPagePosition(m_work)));
    EXPECT_FALSE(m_center.QuestionEdit().IsVisible()) << "the settings page has no form";
    const std::vector<uint32_t> pixels = Draw();
    Shot(pixels, L"setting_center_switches");
    for (int y : {0, 40, 84})
        for (int x = 0; x < KFloatSettingCenter::kWidth; x += 7)
            ASSERT_EQ(pixels[size_t(y) * KFloatSettingCenter::kWidth + x], 0u) << "nothing above the screen at " << y;

    // The auto-hide switch sits second in the first row, the pushed messages first in the last.
    Click(309, 141);
    ASSERT_TRUE(PumpUntil([] { return IsAutoHideSetting() == 0; }));
    Click(149, 243);
    ASSERT_TRUE(PumpUntil([] { return GetShowPushMessage() == 0; }));
    EXPECT_EQ(m_center.Info().bAutoHide, 0);
    m_center.OnMenuItem(0);
    m_center.OnMenuItem(8);
    EXPECT_EQ(IsAutoHideSetting(), 0) << "ids outside the table do nothing";

    m_center.RefreshSettingInfo();
    EXPECT_EQ(m_center.Info().bAutoHide, 0);
    EXPECT_EQ(m_center.Info().bPushInfo, 0);
}

TEST_F(SettingCenter, TheConfirmationShowsItsEditsOverTheForm) {
    ShowConfirm(L"", 3);
    const POINT at =
        ConfirmMenuPosition({500, 300}, {KFloatSettingCenter::kWidth, KFloatSettingCenter::kHeight}, m_work);
    EXPECT_TRUE(SamePlace(m_center.GetHwnd(), at));
    ASSERT_TRUE(m_center.QuestionEdit().IsVisible());
    ASSERT_TRUE(m_center.ContactEdit().IsVisible());
    EXPECT_TRUE(SamePlace(m_center.QuestionEdit().GetHwnd(), {at.x + KFloatSettingCenter::kQuestionRect.left,
                                                              at.y + KFloatSettingCenter::kQuestionRect.top}));
    EXPECT_TRUE(SamePlace(m_center.ContactEdit().GetHwnd(), {at.x + KFloatSettingCenter::kContactRect.left,
                                                             at.y + KFloatSettingCenter::kContactRect.top}));
    EXPECT_EQ(::GetWindow(m_center.QuestionEdit().GetHwnd(), GW_OWNER), m_center.GetHwnd());
    Shot(Draw(), L"setting_center_confirm");
    ScreenShot(L"setting_center_confirm_screen");

    // An empty question keeps the form and turns the hint red.
    m_center.OnSendBtn();
    EXPECT_EQ(m_center.QuestionEdit().TipEdit().HintColour(), RGB(255, 0, 0));
    EXPECT_TRUE(m_center.QuestionEdit().IsVisible());

    // Chinese text goes in and comes out unchanged.
    const std::wstring question = L"悬浮球挡住了我的游戏窗口";
    ::SendMessageW(m_center.QuestionEdit().TipEdit().GetHwnd(), kedit::KTipEdit::kMsgActivate, 0, 0);
    ASSERT_TRUE(::SetWindowTextW(m_center.QuestionEdit().TipEdit().Edit().GetHwnd(), question.c_str()));
    EXPECT_EQ(m_center.QuestionEdit().GetText(), question);
    ScreenShot(L"setting_center_typed_screen");
    m_center.OnSendBtn();
    EXPECT_FALSE(m_center.QuestionEdit().IsVisible()) << "the result page follows";
    EXPECT_FALSE(m_center.ContactEdit().IsVisible());
    Shot(Draw(), L"setting_center_thanks");
}

TEST_F(SettingCenter, TheContactChoiceOpensBelowItsButtonAndTakesEmail) {
    ShowConfirm(L"", 3);
    Click(131, 216);
    KContactPopupWin& popup = m_center.ContactPopup();
    ASSERT_TRUE(PumpUntil([&] { return popup.GetHwnd() && ::IsWindowVisible(popup.GetHwnd()); }));
    RECT centre{};
    ::GetWindowRect(m_center.GetHwnd(), &centre);
    EXPECT_TRUE(SamePlace(popup.GetHwnd(), {centre.left + 99, centre.top + 225}));
    ASSERT_TRUE(PumpUntil([&] { return popup.GetVM() != nullptr; })) << "its page runs";
    ScreenShot(L"setting_center_contact_screen");
    // The second row is e-mail.
    HWND window = popup.GetHwnd();
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    ASSERT_TRUE(PumpUntil([&] { return popup.Contact() == KContactPopupWin::kEmail; }));
    EXPECT_FALSE(::IsWindowVisible(popup.GetHwnd()));
}

TEST_F(SettingCenter, StopRemindersWritesTheRemindersAndCloses) {
    ASSERT_TRUE(WriteOperationInt(ball_setting::kShowPushMessage, 1));
    ShowConfirm(L"", 3);
    Click(175, 312);
    ASSERT_TRUE(PumpUntil([] { return GetShowPushMessage() == 0; }));
    EXPECT_EQ(GetRemindWeather(0), 1);
    EXPECT_EQ(GetRemindWeather(2), 1);
    EXPECT_TRUE(PumpUntil([&] { return !m_center.GetHwnd(); })) << "the window goes";
    EXPECT_EQ(IsBallShowSetting(), 1) << "the ball stays";
}

TEST_F(SettingCenter, ThePageOpensTheBallsSkinCentre) {
    ShowConfirm(L"", 3);
    const HSQUIRRELVM vm = m_center.GetVM();
    ASSERT_TRUE(vm);
    const SQInteger top = xr::GetTop(vm);
    xr::PushRootTable(vm);
    xr::PushString(vm, L"CppShowSkinCenter");
    ASSERT_TRUE(SQ_SUCCEEDED(xr::SqGetFromTop(vm))) << "registered";
    xr::PushRootTable(vm);
    EXPECT_TRUE(SQ_SUCCEEDED(xr::SqCall(vm, 1, false)));
    xr::SetTop(vm, top);
    EXPECT_EQ(m_ball.skinCentres, 1);
}

TEST_F(SettingCenter, HideAtTheEdgeDocksTheBallAndKeepsItHiding) {
    ASSERT_TRUE(WriteOperationInt(kAutoHideSetting, 0));
    ShowConfirm(L"", 3);
    Click(70, 312);
    ASSERT_TRUE(PumpUntil([] { return IsAutoHideSetting() == 1; }));
    EXPECT_EQ(m_ball.snapped, 1);
    EXPECT_TRUE(PumpUntil([&] { return !m_center.GetHwnd(); }));
    EXPECT_EQ(IsBallShowSetting(), 1);
}

TEST_F(SettingCenter, CloseHidesTheBallEitherWay) {
    // Through the settings page's own switch the choice is the OK button; from another window it
    // closes the ball for good. Both leave the ball hidden.
    for (int fromInt : {1, 3}) {
        ASSERT_TRUE(WriteOperationInt(kBallShowSetting, 1));
        if (!m_center.GetHwnd()) {
            ASSERT_TRUE(m_center.CreateCenter());
        }
        ShowConfirm(L"", fromInt);
        m_center.RefreshSettingInfo();
        Click(280, 312);
        ASSERT_TRUE(PumpUntil([] { return IsBallShowSetting() == 0; })) << fromInt;
        ASSERT_TRUE(PumpUntil([&] { return !m_center.GetHwnd(); })) << fromInt;
    }
}

}  // namespace
