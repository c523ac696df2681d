// The ball's drag and skin mix-ins in a real page window, driven by real mouse input.
#include "glidepad/drag_glide_pad.h"
#include "glidepad/skin/k_float_skin.h"
#include "glidepad/skin/k_shrink_skin.h"
#include "scripthost/kxr_win.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/scratch_folder.h"

#include "support/page_pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace rz;

namespace {

using rz::test::PumpUntil;

const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

TEST(DragGeometry, APressStaysAClickInsideItsBox) {
    const POINT press{50, 40};
    const struct {
        const char* what;
        POINT point;
        bool past;
    } cases[] = {
        {"on the press", {50, 40}, false}, {"one left and up", {49, 39}, false}, {"one right", {51, 40}, true},
        {"one down", {50, 41}, true},      {"two left", {48, 40}, true},         {"far away", {150, 90}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPastDragBox(press, c.point), c.past) << c.what;
    const POINT origin = DragWindowOrigin({700, 500}, {20, 30});
    EXPECT_EQ(origin.x, 680);
    EXPECT_EQ(origin.y, 470);
}

constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"120\">"
    "<rect width=\"200\" height=\"120\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA[ ::tail <- -1; function SFShowTail(v) { ::tail = v; } function SqTail() { return ::tail; } "
    "]]></script></svg>";

class BallWin : public KXrWin, public KDragGlidePad<BallWin>, public KFloatSkin<BallWin>, public KShrinkSkin<BallWin> {
public:
    explicit BallWin(KShrinWelkery& looks) : KFloatSkin(nullptr), KShrinkSkin(looks) {}

    bool shrunk = false;
    bool optimizing = false;
    bool dragging = false;
    bool uploadMark = false;
    int dragStarts = 0;
    int ownPresses = 0;
    int releases = 0;
    bool ready = false;
    std::vector<std::wstring> skins;
    int listChanges = 0;
    std::vector<std::wstring> shrinkSkins;

    bool IsShrunk() const { return shrunk; }
    bool IsOptimizing() const { return optimizing; }
    bool IsDragging() const { return dragging; }
    void SetDragging(bool value) { dragging = value; }
    bool IsUploadMarkShown() const { return uploadMark; }
    void DragStart() {
        ++dragStarts;
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(GetHwnd(), &cursor);
        if (IsPastDragBox(DragPressPoint(), cursor)) dragging = true;
    }

    bool Open(const RECT& rect) {
        if (Create(nullptr, WS_POPUP, WS_EX_TOOLWINDOW, rect, 0, 0) != 0) return false;
        LoadPage(L"mem:///ball.svg");
        ShowWindow(TRUE);
        return PumpUntil([&] { return ready; });
    }
    void OnPageReady() override { ready = true; }
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        if (std::wstring_view(url) != L"mem:///ball.svg") return KXrWin::OnLoadRes(page, url, sink);
        sink->Write(kPage, sizeof(kPage) - 1);
        return 0;
    }
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override {
        if (KDragGlidePad::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
        if (DispatchSkinChanged(message, result) || DispatchShrinkSkinChanged(message, result)) return TRUE;
        if (message == WM_LBUTTONDOWN) ++ownPresses;
        if (message == WM_LBUTTONUP) ++releases;
        return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    }
    void ApplySkinChange(const wchar_t* name, int) override { skins.emplace_back(name); }
    void ApplySkinListChange() override { ++listChanges; }
    void ApplyShrinkSkinChange(const wchar_t* name) override { shrinkSkins.emplace_back(name); }
};

class BallMixIns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        Api().XrInitThread();
    }
    void SetUp() override {
        ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
        ASSERT_TRUE(win.Open({area.left + 100, area.top + 100, area.left + 300, area.top + 220}));
    }
    // Each test lets go of the button itself: input sent here would reach the next test's window.
    void TearDown() override {
        win.Destroy();
        PumpUntil([&] { return !win.GetHwnd(); });
    }

    static void Button(DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        ::SendInput(1, &input, sizeof(input));
    }
    // Puts the real cursor on a screen point, as a mouse move does.
    static void MoveCursor(int x, int y) {
        ::SetCursorPos(x, y);
        Button(MOUSEEVENTF_MOVE);
    }
    [[nodiscard]] RECT Rect() const {
        RECT rect{};
        ::GetWindowRect(win.GetHwnd(), &rect);
        return rect;
    }

    RECT area{};
    test::ScratchFolder folder;
    KShrinWelkery looks{folder.path()};
    BallWin win{looks};
};

TEST_F(BallMixIns, TheWindowFollowsADragAndShowsItsTailWhenDropped) {
    const RECT start = Rect();
    MoveCursor(start.left + 20, start.top + 30);
    Button(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return win.IsDragArmed(); }));
    EXPECT_EQ(win.ownPresses, 1) << "the press goes on to the window";
    EXPECT_EQ(::GetCapture(), win.GetHwnd());

    for (int step = 1; step <= 5; ++step) {
        MoveCursor(start.left + 20 + step * 20, start.top + 30 + step * 10);
        ASSERT_TRUE(PumpUntil([&] { return Rect().left == start.left + step * 20; })) << "step " << step;
    }
    EXPECT_EQ(Rect().top, start.top + 50);
    EXPECT_GE(win.dragStarts, 5);
    EXPECT_TRUE(win.dragging);

    Button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !win.IsDragArmed(); }));
    EXPECT_FALSE(win.dragging);
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqTail"), 1);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(BallMixIns, ADockedOrBusyBallRefusesTheDrag) {
    const RECT start = Rect();
    MoveCursor(start.left + 20, start.top + 30);
    win.shrunk = true;
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return win.releases == 1; }));
    EXPECT_TRUE(win.IsDragDisabled());
    // Out of the edge but still speeding up: still refused.
    win.shrunk = false;
    win.optimizing = true;
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return win.releases == 2; }));
    EXPECT_TRUE(win.IsDragDisabled());
    EXPECT_EQ(win.ownPresses, 0) << "the refused presses were swallowed";
    win.optimizing = false;
    Button(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return win.IsDragArmed(); }));
    EXPECT_EQ(win.ownPresses, 1);
    EXPECT_FALSE(win.IsDragDisabled());

    // The capture taken by another window disarms the drag.
    UniqueWindow other(
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    ::SetCapture(other.get());
    EXPECT_FALSE(win.IsDragArmed());
    ::ReleaseCapture();
    MoveCursor(start.left + 120, start.top + 60);
    Button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return win.releases == 3; }));
    EXPECT_EQ(Rect().left, start.left) << "a disarmed drag moves nothing";
}

TEST_F(BallMixIns, SkinNoticesFromOtherThreadsApplyTheLastName) {
    std::thread manager([&] {
        win.OnSkinChanged(L"first", 1);
        win.OnSkinChanged(L"second", 1);
        win.OnSkinListChanged();
        win.OnShrinkSkinChanged(L"snow");
    });
    manager.join();
    ASSERT_TRUE(PumpUntil([&] { return win.skins.size() == 2 && win.shrinkSkins.size() == 1; }));
    EXPECT_EQ(win.skins[0], L"second");
    EXPECT_EQ(win.skins[1], L"second");
    EXPECT_EQ(win.shrinkSkins[0], L"snow");
    ASSERT_TRUE(PumpUntil([&] { return win.listChanges == 1; }));
}

// Observers that never got a window; they only need to leave their managers' lists.
struct SkinObserver : KFloatSkin<SkinObserver> {
    using KFloatSkin::KFloatSkin;
    HWND GetHwnd() const { return nullptr; }
};
struct LookObserver : KShrinkSkin<LookObserver> {
    using KShrinkSkin::KShrinkSkin;
    HWND GetHwnd() const { return nullptr; }
};

TEST(SkinObservers, LeaveTheirManagersWhenDestroyed) {
    test::ScratchFolder folder;
    KFloatSkinMgr skins(folder.path());
    KShrinWelkery looks(folder.path());
    const auto count = [](auto& manager) {
        int observers = 0;
        manager.ForEachObserver([&](auto*) { ++observers; });
        return observers;
    };
    {
        SkinObserver skin(&skins);
        LookObserver look(looks);
        skin.SkinClient().AddObserver(&skin);
        looks.AddObserver(&look);
        ASSERT_EQ(count(skins), 1);
        ASSERT_EQ(count(looks), 1);
    }
    EXPECT_EQ(count(skins), 0);
    EXPECT_EQ(count(looks), 0);
}

}  // namespace
