// The assistant's recommendation and the menu's assistant row in the host stand-in running the
// built module, on a desktop where the assistant can run: the remote switches on, the suite's
// assistant installed, the drawing check switched to pass and a Windows 10 desktop, as the
// machines that get these tips have.
#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/image_encoder.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/ball_on_screen.h"
#include "support/child_process.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

namespace {

using rz::test::ChildProcess;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;
constexpr int kMenuWidth = 190;
constexpr int kMenuRowHeight = 27;
// The menu window's own message that closes it.
constexpr UINT kMenuClose = 0x8001;

RECT RectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

// The host's visible window of that size, once it shows.
HWND WindowOfWidth(DWORD processId, int width) {
    HWND found = nullptr;
    (void)rz::test::WaitFor([&] {
        for (HWND window : e2e::VisibleWindowsOf(processId)) {
            const RECT r = RectOf(window);
            if (r.right - r.left == width) found = window;
        }
        return found != nullptr;
    });
    return found;
}

bool IsWhiteOnScreen(POINT at) {
    const HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, at.x, at.y);
    ::ReleaseDC(nullptr, screen);
    return colour == RGB(255, 255, 255);
}

// With KGP_BALL_SHOTS naming a folder, the screen around `area` goes there as NAME.png, once the
// window's white shows at `white`.
void ShootScreen(RECT area, POINT white, const wchar_t* name) {
    const wchar_t* folder = _wgetenv(L"KGP_BALL_SHOTS");
    if (!folder) return;
    EXPECT_TRUE(rz::test::WaitFor([&] { return IsWhiteOnScreen(white); })) << "drawn on the screen";
    ::InflateRect(&area, 16, 16);
    const RECT screenRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::IntersectRect(&area, &area, &screenRect);
    const int width = area.right - area.left, height = area.bottom - area.top;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return;
    {
        const HDC screen = ::GetDC(nullptr);
        rz::UniqueDc dc(::CreateCompatibleDC(screen));
        rz::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, width, height));
        const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
        ::BitBlt(dc.get(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        ::SelectObject(dc.get(), old);
        ::ReleaseDC(nullptr, screen);
        Gdiplus::Bitmap picture(bitmap.get(), nullptr);
        CLSID png{};
        if (rz::FindPngEncoder(png))
            picture.Save((std::wstring(folder) + L"\\" + name + L".png").c_str(), &png, nullptr);
    }
    Gdiplus::GdiplusShutdown(token);
}

// The integer `name` of a method's output as suitectl prints it.
int OutputInt(const std::string& output, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(name + "[^-0-9\\n]*(-?[0-9]+)"))) return -99999;
    return std::stoi(match[1]);
}

class AssistantTips : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), copy.path(), {}));
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", copy.path()));
        // Programs that start from here on see a Windows 10 desktop.
        ASSERT_TRUE(registry.SetString(HKEY_CURRENT_USER, L"Software\\Wine", L"Version", L"win10"));
        ASSERT_TRUE(registry.SetDword(HKEY_CURRENT_USER, L"Software\\Halvora\\assistant", L"opengl_check_switch", 1));
        // The module writes its decisions, so that a failure can show them.
        ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, L"Software\\Halvora\\antivirus\\sysopt", L"needWriteLog", 1));
        for (const wchar_t* value :
             {L"operation_glidepad_velmgirlrcmd_times", L"operation_glidepad_velmgirlrcmd_timestamp",
              L"operation_glidepad_varcmd_times", L"operation_glidepad_varcmd_timestamp"})
            registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
        copy.Put(L"quadrix.ini",
                 "[switch]\r\nglide_pad_virtual_assist_switch_v3=1\r\nglide_pad_virtual_assist_switch_v2=1\r\n"
                 "glide_pad_virtual_assist_rcmdtip=1\r\n[raw]\r\n"
                 "glide_pad_virtual_assist_rcmdtip_condition={\"max_times\": \"3\", \"interval\": \"7\"}\r\n");
        copy.Put(L"felmarin.ini", "[groups]\r\n{6FD0D9E3-CB94-43EA-8EF3-D99EFA78B9C4}=1\r\n");
        // The speed-up recommendation showed six days ago, one day short of its interval.
        copy.Put(L"data\\popdata.ini", "[AutoSpeedUpRecommendPop]\r\nlast_show_time=" +
                                           std::to_string(_time64(nullptr) - 6 * 86400) + "\r\n");
    }

    std::string Call(const std::wstring& arguments) {
        ChildProcess call(L"\"" + copy.path() + L"suitectl.exe\" call " + arguments);
        EXPECT_GE(call.WaitForExit(kHostEndMs), 0);
        return call.Output();
    }
    int TipStatus(const wchar_t* name) {
        return OutputInt(Call(std::wstring(L"KFloatTipMgr GetTipStatus tipname:s=") + name), "tipstatus");
    }

    std::string ModuleLog() { return rz::test::ReadFileBytes(copy / L"log\\kglidepad.dll.log"); }

    rz::test::ScratchFolder copy;
    rz::test::RegistryScratch registry;
};

TEST_F(AssistantTips, TheTipsShowAboveTheBallStartTheAssistantAndTheMenuHasItsRow) {
    ChildProcess host(L"\"" + copy.path() + L"ombrel.exe\"");
    ASSERT_TRUE(host.WaitForOutput("ombrel: module started", kHostStartMs)) << host.Output();
    const DWORD hostId = ::GetProcessId(host.Handle());
    const HWND ball = WindowOfWidth(hostId, 300);
    ASSERT_NE(ball, nullptr) << "the ball's window did not show";
    // The window shows before the page is ready; the ball answers its calls, from where its
    // start has placed it, once it is.
    ASSERT_TRUE(rz::test::WaitFor([] { return rz::test::BallRect().right > 0; })) << "the ball never answered";
    const RECT ballRect = RectOf(ball);
    const std::string margins = Call(L"KSmallGlidePad GetGlidePadMargin");
    const RECT disc{ballRect.left + OutputInt(margins, "left"), ballRect.top + OutputInt(margins, "top"),
                    ballRect.right - OutputInt(margins, "right"), ballRect.bottom - OutputInt(margins, "bottom")};

    // Within its interval the speed-up recommendation is admitted, then refuses itself and
    // closes without a window.
    EXPECT_NE(Call(L"KFloatTipMgr ShowTip tipname:s=auto_speed_tip").find("result 0"), std::string::npos);
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"auto_speed_tip") == 3; }));
    EXPECT_EQ(e2e::VisibleWindowsOf(hostId).size(), 1u) << "no window for a refused tip";

    EXPECT_NE(Call(L"KFloatTipMgr ShowTip tipname:s=velm_girl_tip").find("result 0"), std::string::npos);
    const HWND tip = WindowOfWidth(hostId, 280);
    ASSERT_NE(tip, nullptr) << ModuleLog();
    RECT tipRect{};
    EXPECT_TRUE(rz::test::WaitFor([&] { return tipRect = RectOf(tip), tipRect.bottom == disc.top; }))
        << "the card stands on the ball";
    EXPECT_EQ((tipRect.left + tipRect.right) / 2, (disc.left + disc.right) / 2) << "centred over it";
    EXPECT_EQ(TipStatus(L"velm_girl_tip"), 1);
    RECT both{};
    ::UnionRect(&both, &tipRect, &ballRect);
    ShootScreen(both, {tipRect.left + 60, tipRect.top + 24}, L"velm_girl_tip_above_the_ball");

    // Its start button opens the assistant through the suite's main program, and ends the tip.
    ::PostMessageW(tip, WM_MOUSEMOVE, 0, MAKELPARAM(160, 122));
    ::PostMessageW(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 122));
    ::PostMessageW(tip, WM_LBUTTONUP, 0, MAKELPARAM(160, 122));
    const auto lines = rz::test::WaitForRecordedLines(copy.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\"" + rz::WideToUtf8(copy / L"drennick.exe") +
                            "\" /open_assist/assist_param:-preload -apply_role=70001 -apply_theme=2");
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"velm_girl_tip") == 3; }));
    EXPECT_TRUE(rz::test::WaitFor([&] { return !::IsWindowVisible(tip); }));
    // The show is counted, so that the tip keeps away for its interval.
    rz::KRegKey counters;
    DWORD times = 0;
    ASSERT_TRUE(counters.Open(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, true));
    EXPECT_TRUE(counters.QueryDWORD(L"operation_glidepad_velmgirlrcmd_times", times));
    EXPECT_EQ(times, 1u);

    // The assistant's own recommendation needs more memory than the 32-bit build sees here.
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    ASSERT_TRUE(::GlobalMemoryStatusEx(&memory));
    EXPECT_NE(Call(L"KFloatTipMgr ShowTip tipname:s=virtual_assist_tip").find("result 0"), std::string::npos);
    if (memory.ullTotalPhys > 7391412224ull) {
        const HWND second = WindowOfWidth(hostId, 280);
        ASSERT_NE(second, nullptr) << ModuleLog();
        EXPECT_TRUE(rz::test::WaitFor([&] { return RectOf(second).bottom == disc.top; }));
        ::PostMessageW(second, WM_MOUSEMOVE, 0, MAKELPARAM(160, 122));
        ::PostMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 122));
        ::PostMessageW(second, WM_LBUTTONUP, 0, MAKELPARAM(160, 122));
        const auto both = rz::test::WaitForRecordedLines(copy.path(), 2);
        ASSERT_EQ(both.size(), 2u);
        EXPECT_EQ(both[1], "\"" + rz::WideToUtf8(copy / L"drennick.exe") +
                               "\" /open_assist/assist_param:-from=glidepadrcmdtip -main_show=1 -role_show=1");
    }
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"virtual_assist_tip") == 3; }));
    EXPECT_TRUE(rz::test::WaitFor([&] { return e2e::VisibleWindowsOf(hostId).size() == 1; }));

    // The menu opens with the assistant's row on top, and without it once its switch is off.
    const POINT at{(disc.left + disc.right) / 2, (disc.top + disc.bottom) / 2};
    const auto openMenu = [&] {
        ::SetCursorPos(at.x, at.y);
        ::SendMessageW(ball, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x - ballRect.left, at.y - ballRect.top));
        return WindowOfWidth(hostId, kMenuWidth);
    };
    HWND menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const RECT withRow = RectOf(menu);
    RECT menuAndBall{};
    ::UnionRect(&menuAndBall, &withRow, &disc);
    ShootScreen(menuAndBall, {withRow.left + 170, withRow.top + 20}, L"menu_with_the_assistant_row");
    ::PostMessageW(menu, kMenuClose, 0, 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return !::IsWindow(menu); }));
    copy.Put(L"quadrix.ini", "[switch]\r\nglide_pad_virtual_assist_switch_v3=0\r\n");
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const RECT withoutRow = RectOf(menu);
    EXPECT_EQ((withRow.bottom - withRow.top) - (withoutRow.bottom - withoutRow.top), kMenuRowHeight);
    ::PostMessageW(menu, kMenuClose, 0, 0);

    ChildProcess stop(L"\"" + copy.path() + L"suitectl.exe\" stop");
    EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
    EXPECT_EQ(host.WaitForExit(kHostEndMs), 0);
}

}  // namespace
