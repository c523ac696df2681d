/*
 * Tests a panel program from its helper functions up to the running executable. Tables of cases
 * first check command parsing, the take-over of forwarded commands, placement and speed text. The
 * last two tests then start the program as a child process and pass it the handle of a test
 * window, the ball, as /floatwnd. Its answers come back through WM_COPYDATA or through an IPC
 * object served by the test. While waiting, the test thread must keep pumping messages, because it
 * owns the ball's window. Destroying the ball is what ends the panel, so both tests finish that
 * way.
 */
#include "panel_command.h"
#include "panel_layout.h"

#include "common/base64.h"
#include "common/bundle.h"
#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/text.h"
#include "suite/lunvara.h"
#include "support/child_process.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>

using namespace lunvara;

namespace {

// Packs the texts into a bundle and passes it on as Base64, since the serialised bytes are binary
// and couldn't stand in a command line. A negative show leaves that key out altogether. The ball
// is always 77.
std::wstring NavigateLine(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& texts, int show) {
    rz::KBundle bundle;
    for (const auto& [key, value] : texts) bundle.PutString(key, value);
    if (show >= 0) bundle.PutInt(L"show", show);
    uint32_t size = 0;
    const uint8_t* bytes = bundle.Serialize(&size);
    return L"/panel_func:Navigate /param:" + rz::Utf8ToWide(rz::Base64Encode(bytes, size)) + L"  /floatwnd:77";
}

}  // namespace

TEST(Lunvara, ReadsWhatACommandLineAsks) {
    // Whatever can't be understood falls back to Record, the speed tab and ball 0, each on its
    // own: a bad /param still keeps the ball. In a Navigate, auto_opt outranks both the tab and
    // show, and without show the tab isn't taken over either.
    const struct {
        const char* what;
        std::wstring line;
        PanelAction action;
        PanelTab tab;
        intptr_t ball;
    } cases[] = {
        {"show the net tab", L"/panel_func:Show /tabName:floatmain#nettab /nFrom:1 /floatwnd:4660 /click_time:5",
         PanelAction::Show, PanelTab::Net, 4660},
        {"show the speed tab", L"/panel_func:Show /tabName:floatmain#speedtab /nFrom:43 /floatwnd:12",
         PanelAction::Show, PanelTab::Speed, 12},
        {"show an unknown tab", L"/panel_func:Show /tabName:floatmain#weathertab", PanelAction::Show, PanelTab::Speed,
         0},
        {"close", L"/panel_func:CloseFloatMain  /floatwnd:9", PanelAction::Hide, PanelTab::Speed, 9},
        {"speed-up", L"/panel_func:NotifyAutoOpt  /floatwnd:9", PanelAction::SpeedUp, PanelTab::Speed, 9},
        {"game speed-up", L"/panel_func:NotifyGameDeepOpt ", PanelAction::SpeedUp, PanelTab::Speed, 0},
        {"preload is recorded", L"/panel_func:PreLoad  /floatwnd:9", PanelAction::Record, PanelTab::Speed, 9},
        {"navigate and show", NavigateLine({{L"to", L"floatmain#nettab"}}, 1), PanelAction::Show, PanelTab::Net, 77},
        {"navigate without show", NavigateLine({{L"to", L"floatmain#nettab"}}, 0), PanelAction::Record, PanelTab::Speed,
         77},
        {"navigate to a speed-up", NavigateLine({{L"extparam", L"auto_opt"}, {L"to", L"floatmain#nettab"}}, 1),
         PanelAction::SpeedUp, PanelTab::Speed, 77},
        {"navigate with a broken param", L"/panel_func:Navigate /param:@@@@ /floatwnd:3", PanelAction::Record,
         PanelTab::Speed, 3},
        {"navigate with Base64 that is no bundle", L"/panel_func:Navigate /param:QUJDRA==", PanelAction::Record,
         PanelTab::Speed, 0},
        {"navigate without a param", L"/panel_func:Navigate", PanelAction::Record, PanelTab::Speed, 0},
        {"no command", L"/floatwnd:5", PanelAction::Record, PanelTab::Speed, 5},
        {"a ball that is no number", L"/panel_func:Show /floatwnd:abc", PanelAction::Show, PanelTab::Speed, 0},
        {"empty", L"", PanelAction::Record, PanelTab::Speed, 0},
    };
    for (const auto& c : cases) {
        const PanelCommand command = ParseCommand(c.line.c_str());
        EXPECT_EQ(command.action, c.action) << c.what;
        EXPECT_EQ(command.tab, c.tab) << c.what;
        // The handle is compared as a number; these values name no real windows.
        EXPECT_EQ(reinterpret_cast<intptr_t>(command.ball), c.ball) << c.what;
    }
    EXPECT_EQ(ParseCommand(nullptr).action, PanelAction::Record);
}

TEST(Lunvara, TakesOverOnlyWideTextUnderItsTag) {
    // Not const, because COPYDATASTRUCT takes a plain void pointer. The text has 16 characters, so
    // it is 34 bytes with its zero and 32 without.
    wchar_t line[] = L"/panel_func:Show";
    const auto tag = kForwardedCommandTag;
    const struct {
        const char* what;
        ULONG_PTR tag;
        DWORD bytes;
        void* data;
        // An empty optional means refused, which is different from an accepted empty text.
        std::optional<std::wstring> taken;
    } cases[] = {
        {"with its zero", tag, sizeof(line), line, std::wstring(line)},
        {"without it", tag, sizeof(line) - sizeof(wchar_t), line, std::wstring(line)},
        {"cut short at a zero inside", tag, 8, line, std::wstring(L"/pan")},
        {"another tag", 1, sizeof(line), line, std::nullopt},
        {"an odd size", tag, 5, line, std::nullopt},
        {"no bytes", tag, 0, line, std::nullopt},
        {"no data", tag, sizeof(line), nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        // The length comes from the byte count: 8 bytes are four characters, "/pan", although the
        // buffer goes on. Five bytes can't be whole characters and are refused.
        const COPYDATASTRUCT data{c.tag, c.bytes, c.data};
        EXPECT_EQ(ForwardedCommand(&data), c.taken) << c.what;
    }
    EXPECT_EQ(ForwardedCommand(nullptr), std::nullopt);
}

TEST(Lunvara, OpensBesideTheBallInsideTheWorkArea) {
    const RECT work{0, 0, 1280, 760};
    const SIZE panel{300, 212};
    // The panel goes 8 pixels left of the ball: 900 - 300 - 8 = 592. At 100 that would be
    // negative, so it goes to the right, at 160 + 8 = 168. With no room on either side it ends at
    // the work area's right edge, 1280 - 300 = 980. Vertically it follows the ball's top but is
    // kept inside: 700 becomes 760 - 212 = 548, and -40 becomes 0.
    const struct {
        const char* what;
        RECT ball;
        POINT at;
    } cases[] = {
        {"room on the left", {900, 300, 960, 360}, {592, 300}},
        {"no room on the left", {100, 300, 160, 360}, {168, 300}},
        {"low on the screen", {900, 700, 960, 760}, {592, 548}},
        {"above the screen", {900, -40, 960, 20}, {592, 0}},
        {"room on neither side", {200, 300, 1100, 360}, {980, 300}},
    };
    for (const auto& c : cases) {
        const POINT at = PanelPosition(c.ball, panel, work);
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
    }
}

TEST(Lunvara, WritesSpeedsAsPeopleReadThem) {
    // The input is in hundredths of a KB, so 1234 is 12.34 and shows as 12.3. From 1024 KB on the
    // unit changes: 102400 is exactly 1.00 MB. The largest input, 42949672.95 KB, gives 41943.04
    // MB and must not overflow on the way.
    const struct {
        uint32_t hundredths;
        const wchar_t* text;
    } cases[] = {
        {0, L"0.0 KB/s"},
        {1234, L"12.3 KB/s"},
        {99990, L"999.9 KB/s"},
        {102400, L"1.00 MB/s"},
        {0xFFFFFFFFu, L"41943.04 MB/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeedText(c.hundredths), c.text) << c.hundredths;
}

namespace {

// The ball as the panel sees it: a window that takes the panel's WM_COPYDATA.
struct FakeBall {
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            // The sender's memory is valid only during the message, so the text is copied. Its
            // length comes from cbData and may include a closing zero.
            if (data->dwData == 1 && data->lpData)
                received.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
            // A nonzero result tells the sender that the data was taken.
            return 1;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // Static because the window procedure has no object to work on. It keeps the last text until a
    // test clears it.
    static inline std::wstring received;
};

// The condition is tested before the clock, so it runs at least once. The wait ends at a message
// or after 20 milliseconds, which also catches changes that send no message here, such as another
// process ending.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        // Looking for messages also lets in those sent from other processes; without it the
        // panel's WM_COPYDATA would never reach the ball.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    return true;
}

// Saves the screen's `area` as a bitmap file when KGP_SHOT names one, for people to look at.
void SaveShot(const RECT& area) {
    const char* path = std::getenv("KGP_SHOT");
    if (!path || !*path) return;
    const int width = area.right - area.left, height = area.bottom - area.top;
    const HDC screen = ::GetDC(nullptr);
    rz::UniqueDc dc(::CreateCompatibleDC(screen));
    rz::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, width, height));
    // The old object is put back before GetDIBits, which requires that the bitmap isn't selected
    // into a DC.
    const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
    ::BitBlt(dc.get(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    ::SelectObject(dc.get(), old);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height means rows from the bottom up, the usual order in a bitmap file.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // Rows are padded to a multiple of four bytes: 301 pixels are 903 bytes and take 904.
    const DWORD stride = (width * 3 + 3) & ~3;
    std::string pixels(stride * height, '\0');
    ::GetDIBits(screen, bitmap.get(), 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly, as 24-bit images need no colour table.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

}  // namespace

TEST(Lunvara, OneRunningPanelOpensBesideTheBallTakesSpeedsAndTellsTheBallWhenItCloses) {
    const std::wstring program = rz::test::SuiteFolder() + kProgramName;
    // Stops at once when the program isn't in the suite's folder, instead of waiting for a window
    // that can't appear.
    ASSERT_NE(::GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES);
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FakeBall::Proc;
    wc.lpszClassName = L"KgpFakeBall";
    ::RegisterClassW(&wc);
    rz::UniqueWindow ball(::CreateWindowExW(WS_EX_TOOLWINDOW, L"KgpFakeBall", L"", WS_POPUP | WS_VISIBLE, 900, 300, 60,
                                            60, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(ball);
    // Every start gets the same ball. Window handles fit in 32 bits, so the cast to int loses
    // nothing.
    const std::wstring tail = rz::Format(L" /floatwnd:%d /EnableAllAnimate:0 /EnableLowPriorityAnimate:0 /click_time:1",
                                         static_cast<int>(reinterpret_cast<intptr_t>(ball.get())));
    // The program's path is quoted in case it contains spaces.
    const auto start = [&](const std::wstring& command) {
        return std::make_unique<rz::test::ChildProcess>(L"\"" + program + L"\" " + command + tail);
    };

    auto first = start(L"/panel_func:Show /tabName:floatmain#nettab /nFrom:1");
    ASSERT_TRUE(first->Started());
    HWND panel = nullptr;
    // The window is looked up again on each try, since it may not exist yet, or may exist before
    // it is shown.
    ASSERT_TRUE(PumpUntil([&] {
        panel = ::FindWindowW(nullptr, kMainWindowTitle);
        return panel && ::IsWindowVisible(panel);
    }));
    RECT at{};
    ::GetWindowRect(panel, &at);
    // Comparing the right edge checks the 8-pixel gap without depending on the panel's width.
    EXPECT_EQ(at.right, 900 - 8) << "left of the ball";
    EXPECT_EQ(at.top, 300);
    const HWND speeds = ::FindWindowExW(panel, nullptr, nullptr, kSpeedWindowTitle);
    ASSERT_NE(speeds, nullptr);
    EXPECT_TRUE(::IsWindowVisible(speeds));
    ::PostMessageW(speeds, kNetSpeedMessage, 12345, 678900);

    // A second start hands its command over and ends; the panel stays one.
    auto again = start(L"/panel_func:Show /tabName:floatmain#speedtab /nFrom:43");
    // Polls with a zero wait instead of blocking, so the ball's messages are still handled while
    // the second process ends.
    ASSERT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(again->Handle(), 0) == WAIT_OBJECT_0; }));
    EXPECT_EQ(again->WaitForExit(1000), 0);
    PumpUntil([] { return false; }, std::chrono::seconds(1));  // lets the panel paint its figures
    SaveShot(at);

    auto close = start(L"/panel_func:CloseFloatMain ");
    ASSERT_TRUE(PumpUntil([&] { return !FakeBall::received.empty(); }));
    // c_str() cuts the text at its first zero, so a closing zero that was sent along doesn't break
    // the comparison.
    EXPECT_EQ(FakeBall::received.c_str(), std::wstring(L"/glidepad_func:NotifyMainWinClose"));
    // The panel has to be hidden by the time the ball is told.
    EXPECT_FALSE(::IsWindowVisible(panel));
    ASSERT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(close->Handle(), 0) == WAIT_OBJECT_0; }));

    // Closing a closed panel tells the ball nothing; the panel ends with the ball.
    FakeBall::received.clear();
    auto twice = start(L"/panel_func:CloseFloatMain ");
    // Waits for this start to end before the ball goes, so the command has been handed over while
    // the ball could still be told.
    ASSERT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(twice->Handle(), 0) == WAIT_OBJECT_0; }));
    ball.reset();
    EXPECT_EQ(first->WaitForExit(10000), 0);
    // Read after the panel has ended, when no late message can come any more.
    EXPECT_TRUE(FakeBall::received.empty());
}

namespace {

// The ball's IPC object as the panel reaches it: keeps what "Navigate" was given.
struct BallService {
    // Runs when the panel calls over IPC, possibly while the test thread reads the fields, so both
    // sides take the mutex. A call without parameters is refused with -1.
    int32_t Navigate(pellix::IParamBag* in, pellix::IParamBag*) {
        if (!in) return -1;
        const KPellixParams params(in);
        std::lock_guard lock(mutex);
        command = params.GetString(L"cmd");
        size = params.GetString(L"ulOptSize");
        return 0;
    }
    std::mutex mutex;
    std::wstring command;
    std::wstring size;
};

}  // namespace

TEST(Lunvara, ASpeedUpRequestRunsTheSpeedUpAndHandsTheFreedBytesToTheBall) {
    // The library is loaded from the suite's folder before its interface is requested.
    ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
    pellix::IServer* server = GetIpcInterface();
    ASSERT_NE(server, nullptr);
    BallService service;
    // The method is registered before serving begins, so no caller can find the object without it.
    // The wrapper keeps a pointer to service, which must live until serving has stopped.
    server->RegisterMethod(L"KSmallGlidePad", L"Navigate",
                           PellixExecWrap<BallService>::Create(&service, &BallService::Navigate));
    server->StartServing(L"KSmallGlidePad");

    // This ball stays hidden and needs no procedure of its own: the answer comes over IPC, and the
    // panel only needs a window whose end it can notice.
    rz::UniqueWindow ball(::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                            nullptr, nullptr));
    ASSERT_TRUE(ball);
    rz::test::ChildProcess panel(
        L"\"" + rz::test::SuiteFolder() + kProgramName + L"\" /panel_func:NotifyAutoOpt " +
        rz::Format(L" /floatwnd:%d /click_time:1", static_cast<int>(reinterpret_cast<intptr_t>(ball.get()))));
    ASSERT_TRUE(panel.Started());
    const auto told = [&] {
        std::lock_guard lock(service.mutex);
        return service.command == L"NotifyOptimizeEnd";
    };
    // Allows a full minute, because a real speed-up runs before the answer comes.
    EXPECT_TRUE(PumpUntil(told, std::chrono::seconds(60)));
    {
        std::lock_guard lock(service.mutex);
        // Checked on its own, as an empty text would pass the digit test below.
        EXPECT_FALSE(service.size.empty());
        EXPECT_EQ(service.size.find_first_not_of(L"0123456789"), std::wstring::npos) << "decimal text";
    }
    // Passes both when there is no such window and when it exists but is hidden.
    EXPECT_EQ(::FindWindowW(nullptr, kMainWindowTitle) && ::IsWindowVisible(::FindWindowW(nullptr, kMainWindowTitle)),
              false)
        << "the speed-up shows no panel";
    ball.reset();
    EXPECT_EQ(panel.WaitForExit(10000), 0);
    // Serving stops after the panel has ended and before service goes out of scope.
    server->StopServing(L"KSmallGlidePad");
    server->RemoveObject(L"KSmallGlidePad");
}
