// The ball under the real mouse: the drag box, a drag that stays where it was dropped after a
// restart, and hovering that opens the float panel program beside the ball and closes it once the
// cursor has gone.
#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "glidepad/ball_messages.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "suite/lunvara.h"
#include "support/page_pump.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

// A ball drawn where the product draws it, in the middle of its 300 x 200 window.
constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"150\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA[ function SFShowTail(a, b = 0) {} function SFOnDraging() {}"
    " function SqIsShrinkImgShow() { return false; } ]]></script></svg>";
// The centre of the circle in kPage, in window coordinates. Add the window's left and top to get
// the screen point the cursor needs: a window at (1000, 500) has its ball centre at (1150, 600).
constexpr POINT kBallCentre{150, 100};

class TestBall : public KSmallGlidePad {
public:
    TestBall() : KSmallGlidePad(nullptr, nullptr) {}
    // Answers the ball page's address with kPage and leaves other addresses to the base class. The
    // length is sizeof(kPage) - 1 because the closing zero of the literal is no part of the SVG.
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        if (std::wstring_view(url) != L"res:///smallfloatwndmain2_60.svg") return KXrWin::OnLoadRes(page, url, sink);
        sink->Write(kPage, sizeof(kPage) - 1);
        return 0;
    }
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override {
        // Only counts the move; the ball still handles the message itself, so its behaviour is the
        // same as without the counter.
        if (message == WM_MOUSEMOVE) ++moves;
        return KSmallGlidePad::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    }
    int moves = 0;
};

// The ball with its own page from the module's resources.
class PageBall : public KSmallGlidePad {
public:
    PageBall() : KSmallGlidePad(nullptr, nullptr) {}
};

// SendInput feeds the system's own input queue, so the press goes to whatever lies under the
// cursor at that moment. The cursor has to be on the ball first, and the ball sees the event only
// once messages are pumped.
void Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

// Puts the real cursor on a screen point, as a mouse move does.
void MoveCursor(POINT at) {
    ::SetCursorPos(at.x, at.y);
    // The offsets in the zeroed INPUT are 0, so this relative move leaves the cursor on the point
    // just set and only adds a move event.
    Button(MOUSEEVENTF_MOVE);
}

RECT RectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

// Looks through the top-level windows of the whole desktop by title, because the panel is a
// program of its own. A panel that exists but is hidden counts as none.
HWND VisiblePanel() {
    const HWND panel = ::FindWindowW(nullptr, lunvara::kMainWindowTitle);
    return panel && ::IsWindowVisible(panel) ? panel : nullptr;
}

class BallMouse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    // Parks the cursor in the corner so that a new ball is not hovered from the start. A panel
    // from an earlier test may take a while to go, and VisiblePanel would mistake it for this
    // test's own.
    void SetUp() override {
        MoveCursor({0, 0});
        ASSERT_TRUE(PumpUntil([&] { return VisiblePanel() == nullptr; }, 30000)) << "no panel left open";
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, perhaps in the middle of a drag. Without this
        // release the left button would stay down for the following tests and for the desktop.
        Button(MOUSEEVENTF_LEFTUP);
        ::DeleteFileW(CloudFile().c_str());
        // The drag test leaves its drop point in these two values; resetting them keeps the next
        // test's ball from starting there.
        WriteOperationInt(ball_setting::kPositionX, 0);
        WriteOperationInt(ball_setting::kPositionY, 0);
    }
    // A ball whose float panel is the suite's own program; the rest of the ball finds no install
    // folder, as in the ball's other tests.
    template <typename Ball>
    std::unique_ptr<Ball> MakeBall() {
        // The value exists only while the constructor runs: it is written just before and removed
        // just after. What the ball looks up later in its life no longer finds the suite folder.
        EXPECT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", test::SuiteFolder()));
        auto ball = std::make_unique<Ball>();
        m_registry.Remove(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath");
        return ball;
    }
    static std::wstring CloudFile() { return GetModuleDir(nullptr) + L"cloudctrl.config"; }

    static void Open(TestBall& ball) {
        // A failed ASSERT in a helper such as this or MoveBy leaves only the helper; the calling
        // test is marked as failed but runs on.
        ASSERT_EQ(ball.CreateBallWindow(), 0);
        ball.ShowWindow(TRUE);
        ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    }
    static void Close(TestBall& ball) {
        ball.ShowWindow(FALSE);
        ball.Uninit();
        ball.Destroy();
        ball.StopHardwareSampler();
    }
    // Moves the cursor by (dx, dy) from `from` and waits until the ball has seen the move.
    static void MoveBy(TestBall& ball, POINT from, int dx, int dy) {
        // The count is taken before the cursor moves, so an earlier move cannot satisfy the wait.
        // The test is for more than the old count, not for one more, since a single MoveCursor may
        // bring several move messages.
        const int seen = ball.moves;
        MoveCursor({from.x + dx, from.y + dy});
        ASSERT_TRUE(PumpUntil([&] { return ball.moves > seen; }));
    }

    test::RegistryScratch m_registry;
};

}  // namespace

TEST_F(BallMouse, ADragLeavesTheBoxOnlyRightOrDownByOnePixelAndStaysWhereDroppedAfterARestart) {
    // Declared outside the block because it must outlive the first ball: the second ball is
    // compared with it.
    POINT dropped{};
    {
        const auto owned = MakeBall<TestBall>();
        TestBall& ball = *owned;
        Open(ball);
        const RECT start = RectOf(ball.GetHwnd());
        const POINT press{start.left + kBallCentre.x, start.top + kBallCentre.y};
        MoveBy(ball, press, 0, 0);
        Button(MOUSEEVENTF_LEFTDOWN);
        // The press travels through the input queue, so the drag is armed only after some pumping.
        // Moving on before that would test a plain hover instead of the drag box.
        ASSERT_TRUE(PumpUntil([&] { return ball.IsDragArmed(); }));

        // Each offset counts from the press point, not from the last cursor position. After (-1,
        // -1) the step to (1, 0) moves the cursor two pixels, yet it lies only one pixel right of
        // the press.
        MoveBy(ball, press, -1, -1);
        EXPECT_FALSE(ball.IsDragging()) << "one pixel up and left stays inside the box";
        MoveBy(ball, press, 1, 0);
        EXPECT_TRUE(ball.IsDragging()) << "one pixel right leaves it";

        MoveBy(ball, press, 120, 90);
        // The window follows the cursor by the full distance from the press: 120 right and 90
        // down, with no pixel lost to the drag box.
        ASSERT_TRUE(PumpUntil([&] { return RectOf(ball.GetHwnd()).left == start.left + 120; }));
        EXPECT_EQ(RectOf(ball.GetHwnd()).top, start.top + 90);
        Button(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return !ball.IsDragArmed(); }));
        EXPECT_FALSE(ball.IsDragging());
        dropped = {start.left + 120, start.top + 90};
        int x = 0, y = 0;
        // The values in the registry are the window's left and top corner on the screen, not the
        // ball's centre, so they equal the dropped point directly.
        ASSERT_TRUE(RegReadInt(ball_setting::kPositionX, x));
        ASSERT_TRUE(RegReadInt(ball_setting::kPositionY, y));
        EXPECT_EQ(x, dropped.x);
        EXPECT_EQ(y, dropped.y);
        // The second ball appears at the same place; a cursor left there would hover it at once.
        MoveCursor({0, 0});
        Close(ball);
    }
    // A new object shares nothing with the first ball but the stored position, which stands for
    // the restart.
    const auto second = MakeBall<TestBall>();
    TestBall& again = *second;
    Open(again);
    const RECT placed = RectOf(again.GetHwnd());
    EXPECT_EQ(placed.left, dropped.x);
    EXPECT_EQ(placed.top, dropped.y);
    Close(again);
}

TEST_F(BallMouse, HoveringOpensTheFloatPanelBesideTheBallAndItClosesOnceTheCursorHasGone) {
    // Written before the ball is made so that its settings are in place from the beginning. The
    // ball is to open the panel after 300 ms and close it 600 ms after the cursor has gone.
    ASSERT_TRUE(test::WriteFileBytes(CloudFile(),
                                     "[KSmallGlidePad]\r\nForbidOpenFloatmain=0\r\n"
                                     "OpenFloatmainElapseMSForOtherMode=300\r\nAutoCloseFloatmain=600\r\n"));
    const auto owned = MakeBall<TestBall>();
    TestBall& ball = *owned;
    Open(ball);
    EXPECT_EQ(ball.GetOpenFloatmainElapseMS(), 300) << "no game and no office work: the other scene";
    const RECT rect = RectOf(ball.GetHwnd());
    MoveBy(ball, {rect.left + kBallCentre.x, rect.top + kBallCentre.y}, 0, 0);
    EXPECT_TRUE(ball.IsHovered());

    HWND panel = nullptr;
    // The long limit leaves time for another program to start. The lambda keeps the handle it
    // finds, so the position check below looks at the same window.
    ASSERT_TRUE(PumpUntil([&] { return (panel = VisiblePanel()) != nullptr; }, 30000));
    EXPECT_TRUE(ball.HasHoverFired());
    // The panel must end at or before the ball's centre line, which puts it on the left: with the
    // window at x = 1500 its right edge may be at most 1650.
    EXPECT_LE(RectOf(panel).right, rect.left + kBallCentre.x) << "beside the ball";

    MoveCursor({0, 0});
    ASSERT_TRUE(PumpUntil([&] { return !ball.IsHovered(); })) << "the cursor left the ball";
    ASSERT_TRUE(PumpUntil([&] { return VisiblePanel() == nullptr; }, 30000)) << "closed after the delay";

    // The page opens it again on a tab of its own.
    ball.ChangeToFullFloatWnd(L"netTab", std::nullopt);
    // The cursor is still in the corner, so this panel comes from the call and not from a hover.
    ASSERT_TRUE(PumpUntil([&] { return VisiblePanel() != nullptr; }, 30000));
    Close(ball);
    EXPECT_TRUE(PumpUntil([&] { return VisiblePanel() == nullptr; }, 30000)) << "the ball closes it as it goes";
}

TEST_F(BallMouse, ByDefaultHoveringOpensNoPanel) {
    const auto owned = MakeBall<TestBall>();
    TestBall& ball = *owned;
    Open(ball);
    // TearDown deletes the settings file after each test, so 600 is what the ball uses without
    // one.
    EXPECT_EQ(ball.GetOpenFloatmainElapseMS(), 600);
    const RECT rect = RectOf(ball.GetHwnd());
    MoveBy(ball, {rect.left + kBallCentre.x, rect.top + kBallCentre.y}, 0, 0);
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    // Read before the wait for the hover, so that a record written when it fires lies behind this
    // offset.
    const size_t before = test::ReadFileBytes(telvo::RecordFilePath()).size();
    ASSERT_TRUE(PumpUntil([&] { return ball.HasHoverFired(); }));
    EXPECT_EQ(VisiblePanel(), nullptr);
    // Only the records written since this hover count: earlier runs share the file.
    const auto hoverRecord = [&] {
        const std::string all = test::ReadFileBytes(telvo::RecordFilePath());
        // substr throws when the start lies past the end. If the file has become shorter, say from
        // 500 bytes to 120, min gives 120 and the new part is simply empty.
        const std::string mine = all.substr(std::min(before, all.size()));
        const size_t at = mine.find(" velm_ball_clicknew:");
        return at != std::string::npos && mine.find("click=5", at) != std::string::npos;
    };
    EXPECT_TRUE(PumpUntil(hoverRecord)) << "the new ball-click record with click 5";
    MoveCursor({0, 0});
    Close(ball);
}

TEST_F(BallMouse, ADisplayChangePushesTheBallInAndASizeSeenBeforePutsItBack) {
    RECT screen{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0));
    const auto owned = MakeBall<TestBall>();
    TestBall& ball = *owned;
    Open(ball);
    const RECT start = RectOf(ball.GetHwnd());  // the default corner, stored for this size at page ready
    const rz::Paddings p = ball.GetContentPaddings();
    // The drawn ball ends at start.right - p.right, so a work area ending 100 pixels further left
    // has to push the window 100 to the left, and likewise 50 up. The transparent padding may
    // stick out. The last step must stay last: it also gives the desktop its own work area back.
    const struct {
        const char* what;
        RECT workArea;
        POINT at;
    } steps[] = {
        {"a smaller work area pushes the drawn ball in",
         {screen.left, screen.top, start.right - p.right - 100, start.bottom - p.bottom - 50},
         {start.left - 100, start.top - 50}},
        {"the first size again puts it back", screen, {start.left, start.top}},
    };
    for (const auto& s : steps) {
        RECT area = s.workArea;
        // With flags 0 Windows changes the area without telling other windows, so the test sends
        // WM_DISPLAYCHANGE itself. SendMessageW returns after the ball has handled it, and the
        // position can be read at once.
        ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0)) << s.what;
        ::SendMessageW(ball.GetHwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(screen.right, screen.bottom));
        const RECT now = RectOf(ball.GetHwnd());
        EXPECT_EQ(now.left, s.at.x) << s.what;
        EXPECT_EQ(now.top, s.at.y) << s.what;
    }
    Close(ball);
}

TEST_F(BallMouse, AClickOnTheTailOpensTheFloatPanelOnTheNetTab) {
    // Needs the page from the resources: in kPage SFShowTail is an empty function and there is no
    // tail to click.
    const auto owned = MakeBall<PageBall>();
    PageBall& ball = *owned;
    ASSERT_EQ(ball.CreateBallWindow(), 0);
    ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    ball.ShowWindow(TRUE);
    rz::CallScriptIntInt(ball.GetVM(), L"SFShowTail", 1, 1);  // at once, without its slide
    const RECT rect = RectOf(ball.GetHwnd());
    const POINT tail{rect.left + 250, rect.top + 80};  // the tail's middle, right of the ball
    MoveCursor(tail);
    ASSERT_TRUE(PumpUntil([&] { return ball.IsHovered(); }));
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    HWND panel = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (panel = VisiblePanel()) != nullptr; }, 30000));
    EXPECT_FALSE(ball.IsDragging()) << "a click is no drag";
    // The ball's window handle goes to the panel as a signed decimal number, so the expected text
    // is built by the same cast.
    const std::string shown = "/panel_func:Show /tabName:floatmain#nettab /nFrom:1 /floatwnd:" +
                              std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(ball.GetHwnd())));
    EXPECT_NE(test::ReadFileBytes(test::SuiteFolder() + L"lunvara_commands.txt").find(shown), std::string::npos);
    MoveCursor({0, 0});
    // The same order as in Close, which takes a TestBall and cannot be used here.
    ball.ShowWindow(FALSE);
    ball.Uninit();
    ball.Destroy();
    ball.StopHardwareSampler();
    EXPECT_TRUE(PumpUntil([&] { return VisiblePanel() == nullptr; }, 30000));
}

TEST_F(BallMouse, ForgedValuesInItsMessagesMoveNothingAndOpenNothing) {
    const auto owned = MakeBall<TestBall>();
    TestBall& ball = *owned;
    Open(ball);
    const HWND window = ball.GetHwnd();
    const RECT before = RectOf(window);
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } forged[] = {
        {WM_DISPLAYCHANGE, 7, MAKELPARAM(10, 10)},  // the size it names is not read
        {WM_MOVE, 0, MAKELPARAM(-500, -500)},      {WM_GLIDEPAD_SET_CLICK_FLAG, WPARAM(-1), 12345},
        {WM_GLIDEPAD_CLOSE_POPUPS, 99, 99},        {WM_MOUSELEAVE, 5, 5},
    };
    // Posted rather than sent, so they wait in the queue like messages from another program.
    for (const auto& f : forged) ::PostMessageW(window, f.message, f.wParam, f.lParam);
    // The high word tells which kinds of message are in the queue now, the low word only what has
    // been added since the last look. Zero there means that no posted message is left.
    ASSERT_TRUE(PumpUntil([] { return HIWORD(::GetQueueStatus(QS_POSTMESSAGE)) == 0; })) << "all handled";
    EXPECT_TRUE(::IsWindow(window));
    const RECT after = RectOf(window);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(VisiblePanel(), nullptr);
    Close(ball);
}
