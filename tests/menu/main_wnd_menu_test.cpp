// The right-click menu in a real layered window, filled from the module's own layout, skins,
// styles, strings, pictures and sub-menu page, driven with the real cursor: what it shows, where,
// what a row runs and writes, how it closes, and its sub-menus.
#include "common/ball_commands.h"
#include "common/gdiplus.h"
#include "common/glidepad_settings.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/system_info.h"
#include "common/text.h"
#include "glidepad/k_float_setting_center.h"
#include "glidepad/menu/k_main_wnd_menu.h"
#include "glidepad/menu/menu_placement.h"
#include "glidepad/menu/menu_rows.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using rz::test::PumpUntil;

namespace {

// The class a row carries while it is highlighted; a row without the highlight has an empty class
// name.
constexpr char kHoverClass[] = "menu_list_item_hover_bg_class";

// The ball as the menu sees it, keeping what it was asked.
class RecordingBall : public IMainMenuBall {
public:
    // Each call becomes one line of text, such as "EnableShrink 0 rightmenu 1", so tests can
    // compare arguments and order in a single vector.
    void EnableShrink(int enable, const wchar_t* reason, int update) override {
        calls.push_back(rz::Format(L"EnableShrink %d %s %d", enable, reason, update));
    }
    void ShowSkinCenter() override { calls.push_back(L"ShowSkinCenter"); }
    void LaunchDesktopOrganizer() override { calls.push_back(L"LaunchDesktopOrganizer"); }
    void LaunchWeatherPanel(const wchar_t* command) override {
        calls.push_back(L"LaunchWeatherPanel " + std::wstring(command));
    }
    void LaunchScreenCapture() override { calls.push_back(L"LaunchScreenCapture"); }
    void LaunchScreenRecord() override { calls.push_back(L"LaunchScreenRecord"); }
    void SnapToNearestEdge() override { calls.push_back(L"SnapToNearestEdge"); }
    void ShowSpeedTab(int from) override { calls.push_back(rz::Format(L"ShowSpeedTab %d", from)); }
    bool ForceHideSpeedUpResultTip() override { return false; }
    void CallBallScriptInt(const wchar_t* name, int value) override {
        calls.push_back(rz::Format(L"%s %d", name, value));
    }
    bool IsFloatMainVisible() override { return false; }
    void SendFloatPanelCommand(const std::wstring& command) override { calls.push_back(command); }
    void SetOpacityMode(int mode) override { opacity = mode; }
    RECT GetContentRect() override { return {900, 600, 980, 680}; }
    // Figures no tick of a real ball gives together.
    int GetCpuLoad() override { return 61; }
    int GetMemoryLoad() override { return 47; }
    // Comes back as mode=2 in the close records written for the menu. SceneBall answers 1, which
    // tells the two sources apart.
    int GetUserSceneMode() override { return 2; }

    // Matches the whole line, arguments included; a call made with other arguments does not count.
    [[nodiscard]] int Count(const std::wstring& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::wstring> calls;
    int opacity = 0;
};

RECT WorkArea() {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The records that reached the report stand-in's file since `from` bytes.
std::string RecordsSince(size_t from) {
    const std::string all = rz::test::ReadFileBytes(telvo::RecordFilePath());
    // substr throws when its start lies past the end. The limit turns a file shorter than `from`
    // into an empty result.
    return all.substr(std::min(from, all.size()));
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Builds the text a record must contain. The ampersand after the code keeps code 3 from matching
// 37, and the leading space keeps the name from matching the tail of a longer one. A menu closed
// without a choice is expected as open 0, code 0.
std::string RightClickRecord(int open, int code) {
    return " velm_ball_rclick open=" + std::to_string(open) + "&rclick=" + std::to_string(code) +
           "&balltype=1&popname=&ver=10&skintype_select=&skintype=";
}

// Posts a marker to the thread and serves messages until it arrives: whatever was posted before
// has been handled.
void Drain() {
    static const UINT marker = ::RegisterWindowMessageW(L"MenuTestDrain");
    // One marker covers what was posted before it. Handling those messages can post more, which
    // then lie behind the first marker, so a second round takes them as well.
    for (int round = 0; round < 2; ++round) {
        bool seen = false;
        ::PostThreadMessageW(::GetCurrentThreadId(), marker, 0, 0);
        // Each round gives up quietly after five seconds, so a caller still has to check the state
        // it expects.
        const ULONGLONG end = ::GetTickCount64() + 5000;
        while (!seen && ::GetTickCount64() < end) {
            MSG msg;
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
                continue;
            }
            // A thread message belongs to no window and DispatchMessage would drop it, so the
            // marker is caught here before dispatching.
            if (msg.hwnd == nullptr && msg.message == marker) {
                seen = true;
                continue;
            }
            // The engine's timers advance from this loop, once for each message it dispatches, so
            // page work can go on while the queue is being emptied.
            rz::KXrEngineApi::Instance().XrFireSharedTimer();
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// Kernel handles of this process: the handle values below 65536 that the system knows.
int KernelHandleCount() {
    int count = 0;
    DWORD flags = 0;
    // Kernel handle values are multiples of four, so the steps 4, 8, 12 and so on reach every
    // possible one below the limit. The flags are not used; the success of the call is what
    // counts.
    for (uintptr_t value = 4; value < 65536; value += 4)
        count += ::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != FALSE;
    return count;
}

// GDI objects of this process: a value below 65536 names the object of that index, whatever its
// generation.
int GdiObjectCount() {
    int count = 0;
    // GetObjectType returns 0 for a value that names no object. The step is one here because
    // object indexes are not spaced by four as kernel handles are.
    for (uintptr_t value = 1; value < 65536; ++value) count += ::GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0;
    return count;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM counter) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // Windows of other processes are skipped, but TRUE is still returned: FALSE would end the
    // enumeration and hide the windows after this one.
    if (process != ::GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<int*>(counter);
    ::EnumChildWindows(window, &CountWindow, counter);
    return TRUE;
}

// Windows of this process, top-level and child.
int WindowCount() {
    int count = 0;
    ::EnumWindows(&CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Opens the real menu against a recording ball and two scratch folders. Resources and strings live
// in process-wide singletons, so SetUp rebuilds them for each test, while the engine and the
// report module are loaded once for the suite. A test usually opens the menu, acts on it, pumps
// until its window is gone, and then reads the ball's calls, the settings or the records.
class MenuWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
        // The module handle is not freed, so the library stays loaded for all tests of the suite.
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    }
    void SetUp() override {
        LmResManager& loader = LmResManager::Instance();
        // The folder list comes first, because the skins, styles and strings below are read
        // through the loader. It is cleared since the loader outlives the test and would keep the
        // folders of an earlier one.
        loader.ClearFolders();
        loader.AddFolder(rz::GetModuleDir(nullptr) + L"fixtures");
        ASSERT_TRUE(LmSkinTable::Instance().Reload());
        ASSERT_TRUE(LmStylePool::Instance().Reload());
        std::vector<LmResBuffer> strings;
        ASSERT_TRUE(loader.LoadXmlAll(lm::kStringsXml, strings));
        // The table survives from test to test. Emptying it means that a label seen later comes
        // from the files loaded now.
        LmString::Instance().RemoveAll();
        for (const LmResBuffer& copy : strings) ASSERT_TRUE(LmString::Instance().LoadFromXml(copy.c_str()));
        menu.SetBall(&ball);
        // Two separate folders, so a test can tell which of them a row starts its program from.
        menu.SetFolders({exeDir.path(), installDir.path()});
    }
    // Also runs after tests whose menu has already closed, so CloseMenu has to accept that.
    // Draining afterwards lets messages that are still queued be handled while the menu and the
    // ball exist.
    void TearDown() override {
        menu.CloseMenu();
        Drain();
    }

    // Opens the menu as a right click at `cursor` does.
    HWND Open(POINT cursor) {
        ::SetCursorPos(cursor.x, cursor.y);
        HWND window = menu.CreateMenuWnd(nullptr);
        // ASSERT can't be used in a function that returns a value, so the failure is recorded here
        // and null is returned for the caller to assert on.
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        menu.ShowMenu(nullptr);
        // The sub-menus load their pages through messages. Waiting for both here lets a test use
        // either of them straight after opening.
        EXPECT_TRUE(PumpUntil([&] {
            return menu.CloseOptionsMenu().IsPageReady() && menu.OpacityMenu().IsPageReady();
        })) << "the sub-menu pages";
        return window;
    }

    // Null when there is no menu, no child with this id, or a child of another type, so tests
    // assert on the result before using it.
    CLmListWnd* List() { return dynamic_cast<CLmListWnd*>(menu.FindChildByCmdID(1000)); }

    // Moves the real cursor to a point of the menu's client area and tells the window.
    void MouseTo(int x, int y) {
        // The message carries client coordinates and the cursor needs screen ones. The window's
        // corner is added directly, which relies on the client area starting at that corner. Both
        // are given so that code reading the real cursor and code reading the message see the same
        // point.
        RECT window{};
        ::GetWindowRect(menu.Hwnd(), &window);
        ::SetCursorPos(window.left + x, window.top + y);
        ::SendMessageW(menu.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    void ClickAt(int x, int y) {
        MouseTo(x, y);
        // The handle is kept because the button press may already destroy the window; the release
        // is then skipped rather than sent to a dead handle.
        HWND window = menu.Hwnd();
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        if (::IsWindow(window)) ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The middle of the label of a row.
    [[nodiscard]] static POINT RowPoint(int index) { return {90, menu::RowTop(index) + menu::kRowHeight / 2}; }

    void ClickCommand(int command) {
        const int index = menu.IndexOfCommand(command);
        // Makes sure the index found really belongs to the command before a point is derived from
        // it. A failure leaves this helper only, and the test goes on to its own checks.
        ASSERT_EQ(menu.Items()[size_t(index)].command, command);
        const POINT at = RowPoint(index);
        ClickAt(at.x, at.y);
    }

    // Has the window paint itself into a bitmap, so the result does not depend on what covers the
    // menu on the screen and keeps the alpha that the hole check reads.
    CLmBitmap Snapshot() {
        RECT client{};
        ::GetClientRect(menu.Hwnd(), &client);
        CLmBitmap shot;
        EXPECT_TRUE(shot.Create(client.right, client.bottom));
        // Cleared before painting, so that places the menu leaves unpainted don't show leftover
        // contents.
        shot.Clear();
        rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
        rz::SelectedObject selected(dc.get(), shot.Handle());
        ::SendMessageW(menu.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        return shot;
    }

    // Keeps a picture for people to look at when the run asks for them.
    static void Keep(const CLmBitmap& shot, const std::wstring& name) {
        const wchar_t* folder = _wgetenv(L"MENU_SNAPSHOT_DIR");
        if (!folder) return;
        Gdiplus::Bitmap bitmap(shot.Width(), shot.Height(), PixelFormat32bppPARGB);
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) bitmap.SetPixel(x, y, Gdiplus::Color(shot.GetPixel(x, y)));
        CLSID png{};
        UINT count = 0, size = 0;
        Gdiplus::GetImageEncodersSize(&count, &size);
        // The encoder list is followed by the strings it points to, so the buffer takes the byte
        // size GDI+ reported and not count times the structure size.
        std::vector<BYTE> buffer(size);
        auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
        Gdiplus::GetImageEncoders(count, size, encoders);
        for (UINT i = 0; i < count; ++i)
            if (std::wstring(encoders[i].MimeType) == L"image/png") png = encoders[i].Clsid;
        bitmap.Save((std::wstring(folder) + L"\\" + name + L".png").c_str(), &png, nullptr);
    }

    // Keeps the composited screen around `area` once `painted` holds for it.
    static void KeepScreen(const RECT& area, const std::wstring& name,
                           const std::function<bool(const CLmBitmap&)>& painted) {
        // Without the variable nothing is captured and `painted` is not checked, so a normal run
        // gets no assertion from here.
        if (!_wgetenv(L"MENU_SNAPSHOT_DIR")) return;
        CLmBitmap screen;
        ASSERT_TRUE(screen.Create(area.right - area.left, area.bottom - area.top));
        rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
        rz::SelectedObject selected(dc.get(), screen.Handle());
        // A layered window reaches the screen some time after it is shown, so the copy is
        // repeated, with a fresh desktop DC each time, until the predicate accepts it or three
        // seconds pass.
        auto grab = [&] {
            rz::WindowDc desktop(nullptr);
            ::BitBlt(dc.get(), 0, 0, screen.Width(), screen.Height(), desktop.get(), area.left, area.top, SRCCOPY);
            return painted(screen);
        };
        EXPECT_TRUE(PumpUntil(grab, 3000)) << "the menu on the screen";
        // A copy from the screen brings no useful alpha. Setting it to 255 keeps the saved picture
        // from turning out transparent.
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x) screen.SetPixel(x, y, screen.GetPixel(x, y) | 0xFF000000u);
        Keep(screen, name);
    }

    RecordingBall ball;
    rz::test::ScratchFolder exeDir;
    rz::test::ScratchFolder installDir;
    // Declared last and so destroyed first, while the ball and the folders it was given still
    // exist.
    KMainWndMenu menu;
};

// Two pixels inside each corner are the hardest places: a menu hung from the cursor would cross an
// edge at all but one of them. Each round opens the menu afresh and closes it again.
TEST_F(MenuWindow, OpensWholeOnScreenInEachCornerOfTheWorkArea) {
    const RECT work = WorkArea();
    const struct {
        const wchar_t* name;
        POINT cursor;
    } corners[] = {
        {L"top_left", {work.left + 2, work.top + 2}},
        {L"top_right", {work.right - 2, work.top + 2}},
        {L"bottom_left", {work.left + 2, work.bottom - 2}},
        {L"bottom_right", {work.right - 2, work.bottom - 2}},
    };
    for (const auto& c : corners) {
        const std::string what = rz::WideToUtf8(c.name);
        HWND window = Open(c.cursor);
        ASSERT_NE(window, nullptr) << what;
        ASSERT_EQ(menu.Items().size(), 15u) << what;
        const int height = menu::MenuHeight(15);
        RECT r{};
        ::GetWindowRect(window, &r);
        EXPECT_TRUE(::IsWindowVisible(window)) << what;
        EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) << what;
        EXPECT_EQ(r.right - r.left, menu::kMenuWidth) << what;
        EXPECT_EQ(r.bottom - r.top, height) << what;
        EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom)
            << what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;

        // Every row holds its label from the string table; the icons' rows show their picture.
        CLmListWnd* list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(menu.Items()[0].text, L"AI\x5199\x4F5C");
        // The menu's own items and the list's children must be in the same order, because commands
        // are turned into click positions by their index.
        for (size_t i = 0; i < menu.Items().size(); ++i) {
            EXPECT_FALSE(menu.Items()[i].text.empty()) << i;
            EXPECT_EQ(list->GetItem(int(i))->Handle(), menu.Items()[i].item) << i;
        }
        const CLmBitmap shot = Snapshot();
        int holes = 0, ink = 0;
        for (int y = menu::kListTop; y < height - 6; ++y)
            for (int x = 5; x < 180; ++x) {
                const uint32_t p = shot.GetPixel(x, y);
                // Alpha is the top byte; anything below 255 lets the desktop shine through.
                holes += (p >> 24) != 255;
                // Green stands in for brightness: dark text falls below 0x80, and a white
                // background stays far above it.
                ink += ((p >> 8) & 0xFF) < 0x80;
            }
        EXPECT_EQ(holes, 0) << what << ": the panel is opaque behind every row";
        // Fifteen rows with at least forty dark pixels each on average, 600 in all. A menu that
        // painted its panel but no text or pictures would fail here.
        EXPECT_GT(ink, 15 * 40) << what << ": icons and labels";
        // The arrow floats on the close row's right end, under the separator.
        CLmWindow* arrow = menu.FindChildByCmdID(10005);
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->IsFloating());
        EXPECT_EQ(arrow->GetRect().top, menu.RowTop());
        EXPECT_EQ(arrow->GetRect().right, menu::kMenuWidth - 10);
        // The pixel line just above the close row, taken at the x of the labels.
        EXPECT_EQ(shot.GetPixel(90, menu.RowTop() - 1), 0xFFC9C9C9u) << what << ": the separator";
        Keep(shot, std::wstring(L"menu_") + c.name);
        menu.CloseMenu();
        // Checked without pumping: CloseMenu destroys the window before it returns, unlike
        // PostClose, after which the tests wait.
        EXPECT_FALSE(::IsWindow(window)) << what;
    }
}

TEST_F(MenuWindow, MovesUpWhereBelowTheCursorItWouldLeaveTheWorkArea) {
    RECT saved = WorkArea();
    // Only 400 pixels remain under a cursor placed 100 below the top of this 500 pixel area, so
    // the menu has to move up.
    const RECT low{saved.left, saved.top, saved.right, saved.top + 500};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&low), 0));
    // The work area belongs to the whole system, so it is restored right after opening and before
    // an ASSERT can leave the test. The window keeps the place it was given under the low area.
    HWND window = Open({low.left + 300, low.top + 100});
    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved, 0);
    ASSERT_NE(window, nullptr);
    RECT r{};
    ::GetWindowRect(window, &r);
    EXPECT_EQ(r.bottom, low.bottom) << "its last rows stay on the work area";
    // The menu is pushed up just far enough to end at the lower edge; it does not flip to stand
    // above the cursor.
    EXPECT_EQ(r.top, low.bottom - menu::MenuHeight(15));
}

TEST_F(MenuWindow, HighlightFollowsTheMouse) {
    ASSERT_NE(Open({400, 500}), nullptr);
    CLmListWnd* list = List();
    ASSERT_NE(list, nullptr);
    // Two neighbouring rows and then a distant one, so that both a small step and a jump have to
    // take the highlight off the row before.
    for (int index : {2, 3, 9}) {
        const POINT at = RowPoint(index);
        MouseTo(at.x, at.y);
        ASSERT_TRUE(PumpUntil([&] { return list->GetItem(index)->GetClassName() == kHoverClass; })) << index;
        for (int other = 0; other < int(menu.Items().size()); ++other)
            if (other != index) {
                EXPECT_EQ(list->GetItem(other)->GetClassName(), "") << index << " " << other;
            }
    }
    const CLmBitmap shot = Snapshot();
    // Row 9 was the last one hovered and is still highlighted, so its background is sampled, two
    // pixels below its top edge.
    EXPECT_EQ(shot.GetPixel(150, menu::RowTop(9) + 2), 0xFF3BA0F2u) << "the accent behind the row";
    Keep(shot, L"menu_hover");
}

TEST_F(MenuWindow, ARowRunsItsCommandOnceWritesItsRecordAndCloses) {
    // The same program lies in both folders, so a row that picks the wrong one still starts
    // something, but its line then turns up in the other folder's list.
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(installDir / L"Drennick.exe"));
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(exeDir / L"Drennick.exe"));
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(installDir / L"Corrisk.exe"));
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(exeDir / L"Quenlow.exe"));
    const struct {
        int command;
        int code;
        // Compared by address further down to choose the line counter; null for rows that are
        // handed to the ball.
        const std::wstring* folder;
        const char* line;  // the end of the recorded command line; null when nothing starts
        const wchar_t* call;
    } cases[] = {
        {menu::kPrivacyClean, 44, &installDir.path(), "Drennick.exe\" /tarn:Sallowby /src:50 /tarnfrom:1095 /scan:1",
         nullptr},
        {menu::kDiskSlimming, 45, &installDir.path(), "Drennick.exe\" /tarn:system_slim /from:32 /tarnfrom:1096",
         nullptr},
        {menu::kAiWriting, 47, &installDir.path(), "Drennick.exe\"  /Dremmit.exe  /from:15 /pid:35 /tarnfrom:2297",
         nullptr},
        {menu::kSettings, 22, &installDir.path(), "Drennick.exe\" -Setting_SpeedBall", nullptr},
        {menu::kFeedback, 37, &installDir.path(), "Corrisk.exe\" /from:smallglidepad", nullptr},
        {menu::kTrashClean, 3, &exeDir.path(), "Drennick.exe\" /lite_trash /src:102", nullptr},
        {menu::kScreenshot, 29, &exeDir.path(), "Quenlow.exe\" glidepadmenu", nullptr},
        {menu::kWeatherPanel, 28, nullptr, nullptr, L"LaunchWeatherPanel /weatherpanel /src:18"},
        {menu::kDesktopOrganizer, 43, nullptr, nullptr, L"LaunchDesktopOrganizer"},
        {menu::kScreenRecord, 46, nullptr, nullptr, L"LaunchScreenRecord"},
        {menu::kDeepSpeedUp, 26, nullptr, nullptr, L"ShowSpeedTab 32"},
    };
    size_t installLines = 0, exeLines = 0;
    for (const auto& c : cases) {
        const size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
        HWND window = Open({400, 500});
        ASSERT_NE(window, nullptr);
        ClickCommand(c.command);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); })) << c.command << " closes the menu";
        EXPECT_EQ(Occurrences(RecordsSince(before), RightClickRecord(1, c.code)), 1) << c.command;
        // The check above finds the right record; this one finds any further record of the same
        // name, whatever its code.
        EXPECT_EQ(Occurrences(RecordsSince(before), " velm_ball_rclick "), 1) << c.command << ": no second record";
        if (c.line) {
            size_t& count = c.folder == &installDir.path() ? installLines : exeLines;
            // The counter is a reference, so raising it here also sets the number that the next
            // case with this folder starts from.
            const std::vector<std::string> lines = rz::test::WaitForRecordedLines(*c.folder, ++count);
            ASSERT_EQ(lines.size(), count) << c.command << " starts its program once";
            const std::string& line = lines.back();
            const std::string end = c.line;
            // Just the end of the line is compared, since it begins with the path of a scratch
            // folder. The size is tested first because the subtraction would wrap on a shorter
            // line.
            EXPECT_TRUE(line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0)
                << line;
        }
        if (c.call) {
            EXPECT_EQ(ball.Count(c.call), 1) << rz::WideToUtf8(c.call);
        }
    }
}

TEST_F(MenuWindow, KeepOnTopAndHideAtEdgeChangeTheBallsSettings) {
    // These are the settings in actual use, with no registry scratch around them, so they are read
    // now and written back at the end.
    const int topmost = rz::IsTopmostSetting(), autoHide = rz::IsAutoHideSetting();
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(menu.Items()[13].icon, topmost ? "menu_check" : "");
    size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
    ClickCommand(menu::kKeepOnTop);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
    EXPECT_EQ(rz::IsTopmostSetting(), topmost ? 0 : 1);
    // The code tells the direction: 39 when the row switched keep on top off, 40 when it switched
    // it on.
    EXPECT_EQ(Occurrences(RecordsSince(before), RightClickRecord(1, topmost ? 39 : 40)), 1);

    window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(menu.Items()[13].icon, topmost ? "" : "menu_check") << "the check follows the setting";
    ClickCommand(menu::kHideAtEdge);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
    // This row is expected to end at 1 whatever the saved value was, while keep on top goes to the
    // opposite of its own.
    EXPECT_EQ(rz::IsAutoHideSetting(), 1);
    // The final 0 sets this call apart from the "EnableShrink 1 rightmenu 1" that closing the menu
    // makes.
    EXPECT_EQ(ball.Count(L"EnableShrink 1 rightmenu 0"), 1);
    EXPECT_EQ(ball.Count(L"SnapToNearestEdge"), 1);
    rz::SetGlidePadTopMost(topmost);
    rz::SetGlidePadAutoHide(autoHide);
}

TEST_F(MenuWindow, DraggingOffCancelsAndLosingActivationClosesWithOneRecord) {
    const size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    // Opening alone already makes one call, which switches shrinking off while the menu is up;
    // closing has to pair it with the call that switches it on.
    EXPECT_EQ(ball.calls, (std::vector<std::wstring>{L"EnableShrink 0 rightmenu 1"}));
    // Pressed on a row, released beside the menu.
    const POINT row = RowPoint(2);
    MouseTo(row.x, row.y);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, row.y));
    MouseTo(260, row.y);
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(260, row.y));
    // To show that nothing happened, the queue has to be emptied first; otherwise a choice that
    // was merely posted would go unnoticed.
    Drain();
    EXPECT_FALSE(menu.ItemChosen());
    ASSERT_TRUE(::IsWindow(window));

    // Another window takes the activation.
    rz::UniqueWindow other(::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                                             nullptr, nullptr, nullptr, nullptr));
    ::SetActiveWindow(window);
    ::SetActiveWindow(other.get());
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
    EXPECT_EQ(ball.calls, (std::vector<std::wstring>{L"EnableShrink 0 rightmenu 1", L"EnableShrink 1 rightmenu 1"}));
    const std::string records = RecordsSince(before);
    // Closing without a choice still writes a record, with open 0 and code 0, and the next check
    // allows no second one.
    EXPECT_EQ(Occurrences(records, RightClickRecord(0, 0)), 1) << records;
    EXPECT_EQ(Occurrences(records, " velm_ball_rclick "), 1);
}

TEST_F(MenuWindow, TheArrowOpensTheCloseSubMenuWhoseChoiceChangesTheBall) {
    const int showOption = rz::GetBallShowOption();
    const size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    KFloatSubMenuWin& sub = menu.CloseOptionsMenu();
    // The sub-menu window is created and its page loaded along with the menu, but it stays hidden
    // until the arrow is used.
    EXPECT_FALSE(::IsWindowVisible(sub.GetHwnd()));
    const RECT arrow = menu.FindChildByCmdID(10005)->GetRect();
    ClickAt((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(sub.GetHwnd()) != FALSE; }));
    RECT menuRect{}, subRect{};
    ::GetWindowRect(window, &menuRect);
    ::GetWindowRect(sub.GetHwnd(), &subRect);
    EXPECT_EQ(subRect.top, menuRect.top + menu.RowTop());
    // The sub-menu overlaps the menu's right edge by nine pixels, and its top is level with the
    // close row.
    EXPECT_EQ(subRect.left, menuRect.right - 9);
    EXPECT_EQ(subRect.right - subRect.left, 120);
    EXPECT_EQ(subRect.bottom - subRect.top, 150);
    const RECT both{menuRect.left - 10, menuRect.top - 10, subRect.right + 10,
                    std::max(menuRect.bottom, subRect.bottom) + 10};
    KeepScreen(both, L"menu_with_close_options", [&](const CLmBitmap& screen) {
        // The captured area starts ten pixels left of and above the menu, so ten is added to a
        // menu position. White here, and something other than black inside the sub-menu, mean that
        // both windows have been drawn.
        const uint32_t panel = screen.GetPixel(90 + 10, menu::RowTop(2) + 10) & 0xFFFFFF;
        const uint32_t card = screen.GetPixel(subRect.left - both.left + 60, subRect.top - both.top + 140) & 0xFFFFFF;
        return panel == 0xFFFFFF && card != 0;
    });

    // Clicking into the sub-menu activates it; the menu stays for the row to run.
    ::SetActiveWindow(sub.GetHwnd());
    // The activation change may lead to a posted close. Handling everything queued first makes the
    // next check prove that the menu really stays.
    Drain();
    ASSERT_TRUE(::IsWindow(window)) << "the menu stays while its sub-menu is active";
    EXPECT_TRUE(::IsWindowVisible(sub.GetHwnd()));

    // The row "weather" of the page.
    const int target = showOption == rz::kBallShowWeather ? rz::kBallShowSingle : rz::kBallShowWeather;
    const int y = target == rz::kBallShowWeather ? 100 : 124;
    ::SetCursorPos(subRect.left + 60, subRect.top + y);
    ::SendMessageW(sub.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(60, y));
    ::SendMessageW(sub.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, y));
    ::SendMessageW(sub.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(60, y));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); })) << "the choice closes the menu";
    EXPECT_EQ(rz::GetBallShowOption(), target);
    const std::string records = RecordsSince(before);
    EXPECT_EQ(Occurrences(records, RightClickRecord(1, target == rz::kBallShowWeather ? 31 : 32)), 1) << records;
    // The type in this record is the chosen option plus five, so it follows `target` and not the
    // row's position.
    EXPECT_EQ(
        Occurrences(records, " velm_weather_open typeis=1&poptype=" + std::to_string(target + 5) + "&ver=6&from_=2"), 1)
        << records;
    // Puts back the user's own choice, which this test changed without a registry scratch.
    rz::SetBallShowOption(showOption);
}

TEST_F(MenuWindow, ActivationElsewhereClosesTheMenuEvenWithASubMenuOpen) {
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    // Shows the sub-menu directly, without a click on the arrow, so the test is about activation
    // alone.
    menu.CloseOptionsMenu().ShowBesideMenu(window, menu.RowTop());
    rz::UniqueWindow other(::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                                             nullptr, nullptr, nullptr, nullptr));
    ::SetActiveWindow(menu.CloseOptionsMenu().GetHwnd());
    Drain();
    ASSERT_TRUE(::IsWindow(window));
    // Back to the menu: the sub-menu steps aside and the menu stays.
    ::SetActiveWindow(window);
    Drain();
    ASSERT_TRUE(::IsWindow(window));
    // The sub-menu only hides here; its window is kept, because it is shown again just below.
    EXPECT_FALSE(::IsWindowVisible(menu.CloseOptionsMenu().GetHwnd()));
    menu.CloseOptionsMenu().ShowBesideMenu(window, menu.RowTop());
    ::SetActiveWindow(menu.CloseOptionsMenu().GetHwnd());
    Drain();
    ::SetActiveWindow(other.get());
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));

    // Without sub-menu windows, no active window at all is no sub-menu either.
    window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    // With both windows destroyed there is no sub-menu handle to compare with, and with nothing
    // active GetActiveWindow returns null. Two nulls must not be taken for an active sub-menu, or
    // the menu would stay open.
    menu.OpacityMenu().Destroy();
    menu.CloseOptionsMenu().Destroy();
    ::SetActiveWindow(window);
    ::SetActiveWindow(nullptr);
    ::SendMessageW(window, WM_NCACTIVATE, FALSE, 0);
    // Confirms the starting point: if some window had become active after all, the case would not
    // be tested.
    ASSERT_EQ(::GetActiveWindow(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
}

TEST_F(MenuWindow, CloseForNowStoresTheClosingAndReportsIt) {
    rz::test::RegistryScratch registry;
    // Points the suite's folder at the scratch one, so the file of the show setting is written
    // there and not into a real installation.
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", installDir.path()));
    ASSERT_TRUE(::CreateDirectoryW((installDir / L"data").c_str(), nullptr)) << "the show setting's file lies there";
    // The row writes these values itself, so the scratch is told about them before the click.
    for (const wchar_t* name :
         {L"ombrel_glidepad_show", L"ombrel_glidepad_closetemporarily", L"ombrel_speedupballswitch_pop"})
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, std::wstring(rz::kOperationValuePrefix) + name);
    const size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    ClickCommand(menu::kCloseForNow);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
    EXPECT_EQ(rz::IsBallShowSetting(), 0);
    EXPECT_EQ(rz::GetCloseTemporarily(), 1);
    EXPECT_EQ(Occurrences(RecordsSince(before), RightClickRecord(1, 20)), 1);
}

// The settings centre as its close confirmation's OK sees the ball.
class SceneBall : public IFloatSettingCenterBall {
public:
    int GetCpuLoad() override { return 61; }
    int GetMemoryLoad() override { return 47; }
    int GetUserSceneMode() override { return 1; }
    void SnapToNearestEdge() override {}
    void ShowSkinCenter() override {}
};

TEST_F(MenuWindow, EachWayOfClosingTheBallWritesOneCloseRecord) {
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", installDir.path()));
    ASSERT_TRUE(::CreateDirectoryW((installDir / L"data").c_str(), nullptr)) << "the show setting's file lies there";
    for (const wchar_t* name :
         {L"ombrel_glidepad_show", L"ombrel_glidepad_closetemporarily", L"ombrel_speedupballswitch_pop"})
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, std::wstring(rz::kOperationValuePrefix) + name);
    // The machine part of the expected record. 61 and 47 are the loads RecordingBall answers, and
    // the rest is read from this machine through the same helpers, so the test does not depend on
    // the hardware.
    const std::wstring machine = L"&cpu=" + telvo::EncodeValue(rz::GetCpuName()) +
                                 rz::Format(L"&cpufrequency=%d&cpuuse=61&memory=%d&memoryuse=47", int(rz::GetCpuMHz()),
                                            int(rz::GetTotalMemoryMB()));
    const std::wstring tail =
        rz::Format(L"&test=%d&skin_id=", rz::GetGlidePadAbResult()) + telvo::EncodeValue(rz::GetLastSkinName());
    SceneBall centreBall;
    const struct {
        const char* what;
        std::function<void()> close;
        std::wstring values;
    } cases[] = {
        {"the menu's row", [&] { ClickCommand(menu::kCloseForNow); },
         L"from_=7&typeis=0&ver=11" + machine + L"&mode=2" + tail},
        {"the close sub-menu's row", [&] { menu.CloseOptionsMenu().OnMenuItem(KFloatSubMenuWin::kCloseUntilRestart); },
         L"from_=6&typeis=0&ver=11" + machine + L"&mode=2" + tail},
        {"the settings centre's confirmation",
         [&] {
             // The settings centre reports empty processor and memory fields with zero loads,
             // although its ball would answer 61 and 47; the ball's mode 1 does reach the record.
             KFloatSettingCenter centre;
             centre.SetBall(&centreBall);
             centre.OnBtnOk();
         },
         L"from_=5&typeis=1&ver=11&cpu=&cpufrequency=&cpuuse=0&memory=&memoryuse=0&mode=1" + tail},
    };
    for (const auto& c : cases) {
        // The case before left the setting at 0, so without this the check for 0 would pass even
        // if nothing was closed.
        rz::WriteBallShowSetting(1);
        const size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
        HWND window = Open({400, 500});
        ASSERT_NE(window, nullptr);
        c.close();
        // The settings centre does not close the menu, so the test does. For the two rows the
        // closing may still be waiting in the queue, and then this asks a second time; the number
        // of close records must stay at one even so.
        if (::IsWindow(window)) menu.PostClose();
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); })) << c.what;
        EXPECT_EQ(rz::IsBallShowSetting(), 0) << c.what;
        const std::string records = RecordsSince(before);
        // The line break at the end makes the whole record match, so extra values after the skin
        // name would fail.
        EXPECT_EQ(Occurrences(records, " velm_ball_close:4903 " + rz::WideToUtf8(c.values) + "\n"), 1) << c.what << "\n"
                                                                                                       << records;
        EXPECT_EQ(Occurrences(records, " velm_ball_close:4903 "), 1) << c.what << ": one record";
    }
}

TEST_F(MenuWindow, TheAssistantStartsOnlyBesideItsRuntimeFolder) {
    const std::wstring arguments = L"-from=glidepad -main_show=1";
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(installDir / L"app\\assistant\\Corbanel.exe"));
    // The program is in place already, so the missing cef folder alone has to make this return
    // false.
    EXPECT_FALSE(menu::RunAssistantSettings(installDir.path(), arguments)) << "no runtime folder";
    ASSERT_TRUE(::CreateDirectoryW((installDir / L"cef").c_str(), nullptr));
    ASSERT_TRUE(menu::RunAssistantSettings(installDir.path(), arguments));
    const std::vector<std::string> lines = rz::test::WaitForRecordedLines(installDir / L"app\\assistant\\", 1);
    ASSERT_EQ(lines.size(), 1u);
    // The complete line is compared here: the quoted full path, one space, and the arguments
    // unchanged.
    EXPECT_EQ(lines[0],
              "\"" + rz::WideToUtf8(installDir / L"app\\assistant\\Corbanel.exe") + "\" " + rz::WideToUtf8(arguments));
    wchar_t path[4096] = {};
    ::GetEnvironmentVariableW(L"Path", path, 4096);
    // A backwards search limited to position 0 finds a match at the very start or none. The
    // semicolon makes sure the entry is the folder itself and not a longer name beginning with it.
    EXPECT_EQ(std::wstring(path).rfind(installDir / L"cef;", 0), 0u) << "the runtime first on the search path";
}

TEST_F(MenuWindow, TheScreenshotRowShowsItsHotKeyWhenTheToolIsInstalled) {
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey,
                                   std::wstring(rz::kOperationValuePrefix) + L"accelerator_switch", L"1"));
    // Joins the texts of the hot key's children in order. A question mark stands for a missing
    // list, row or panel, so it can't be mistaken for a panel that is there but shows no hot key.
    auto hotkey = [&]() -> std::wstring {
        CLmListWnd* list = List();
        auto* row = list ? dynamic_cast<CLmDialog*>(list->GetItem(menu.IndexOfCommand(menu::kScreenshot))) : nullptr;
        auto* panel = row ? dynamic_cast<CLmDialog*>(row->FindChildByCmdID(10003)) : nullptr;
        if (!panel) return L"?";
        std::wstring text;
        for (const auto& child : panel->Children())
            if (child->GetClassName() == "menu_hotkey_txt_class") text += child->GetText();
        return text;
    };
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(hotkey(), L"") << "no screenshot tool in the install folder";
    // The menu is closed and opened again because the tool is put in place after the first
    // opening; the second one has to notice it.
    menu.CloseMenu();
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(installDir / L"Quenlow.exe"));
    ASSERT_NE(Open({400, 500}), nullptr);
    EXPECT_EQ(hotkey(), L"Ctrl+Alt+A");
    const CLmBitmap shot = Snapshot();
    int ink = 0;
    const int top = menu::RowTop(menu.IndexOfCommand(menu::kScreenshot));
    // Only the right part of the row is searched, from x 120 to 179. The limit 0xD0 is higher than
    // the one used for labels, so lighter text counts too.
    for (int y = top; y < top + menu::kRowHeight; ++y)
        for (int x = 120; x < 180; ++x) ink += ((shot.GetPixel(x, y) >> 8) & 0xFF) < 0xD0;
    EXPECT_GT(ink, 10) << "the hot key is drawn at the row's right";
    Keep(shot, L"menu_hotkey");
}

// The system's own mouse input, as a user gives it: the cursor moves, the button goes down and up.
void RealClick(POINT screen) {
    ::SetCursorPos(screen.x, screen.y);
    // Zeroed, so the input moves nothing and the buttons act where the cursor was just put. Press
    // and release go in one SendInput call, so no other input can come between them.
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

TEST_F(MenuWindow, ARealClickOnARowRunsIt) {
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    RECT r{};
    ::GetWindowRect(window, &r);
    const POINT row = RowPoint(menu.IndexOfCommand(menu::kWeatherPanel));
    // Here the system itself decides which window is under the cursor, so the menu also has to be
    // on top and take mouse input at that point; the clicks sent by ClickAt don't test that.
    RealClick({r.left + row.x, r.top + row.y});
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
    EXPECT_EQ(ball.Count(L"LaunchWeatherPanel /weatherpanel /src:18"), 1);
}

TEST_F(MenuWindow, OpeningAndClosingLeavesNothingBehind) {
    // The first opening fills the library's pools and loads the engine's pages for good.
    HWND window = Open({400, 500});
    ASSERT_NE(window, nullptr);
    menu.CloseMenu();
    Drain();
    // Counted after one full round and a drain, so that what is created once and kept for good is
    // already part of the numbers.
    const int handles = KernelHandleCount(), objects = GdiObjectCount(), windows = WindowCount();
    constexpr int kOpenings = 200;
    for (int i = 0; i < kOpenings; ++i) {
        // The x position runs through 400 to 406, so the menu does not open at the same place each
        // time.
        window = Open({400 + i % 7, 500});
        ASSERT_NE(window, nullptr) << i;
        // Closes by a posted request, so each round goes through the message loop before the next
        // opening.
        menu.PostClose();
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); })) << i;
    }
    Drain();
    // Exact equality is asked for: a single handle left behind per opening would show up as a
    // difference of 200.
    EXPECT_EQ(KernelHandleCount(), handles);
    EXPECT_EQ(GdiObjectCount(), objects);
    EXPECT_EQ(WindowCount(), windows);
    // Guards the comparisons above: a counter that sees nothing would give 0 both times and pass.
    EXPECT_GT(objects, 0) << "the count sees the GDI objects";
    EXPECT_GT(handles, 0) << "the count sees the handles";
}

}  // namespace
