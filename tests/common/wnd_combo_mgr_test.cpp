#include "common/wnd_combo_mgr.h"
#include "common/handle.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

const RECT kArea{0, 0, 1000, 700};

TEST(WndComboGeometry, ClampsTheGroupIntoTheWorkArea) {
    const struct {
        const char* what;
        RECT bounds;
        POINT offset;
        POINT moved;
    } cases[] = {
        {"free move", {100, 100, 200, 160}, {50, -20}, {50, -20}},
        {"past the left edge", {100, 100, 200, 160}, {-150, 0}, {-100, 0}},
        {"past the right edge", {800, 100, 900, 160}, {150, 0}, {100, 0}},
        {"past the top", {100, 30, 200, 90}, {0, -50}, {0, -30}},
        {"past the bottom and the right", {900, 600, 990, 690}, {30, 30}, {10, 10}},
        {"already outside, no move asked", {-40, 100, 60, 160}, {0, 0}, {40, 0}},
        {"wider than the area: the left edge wins", {-10, 0, 1100, 100}, {0, 0}, {10, 0}},
    };
    for (const auto& c : cases) {
        const POINT moved = ComboGroupOffset(c.bounds, c.offset, kArea);
        EXPECT_EQ(moved.x, c.moved.x) << c.what;
        EXPECT_EQ(moved.y, c.moved.y) << c.what;
    }
    const POINT unread = ComboGroupOffset({-40, 0, 60, 50}, {-5, 0}, std::nullopt);
    EXPECT_EQ(unread.x, -5) << "without a work area the group moves as asked";
}

TEST(WndComboGeometry, BoundsAreTheUnionOfTheContents) {
    EXPECT_FALSE(ComboGroupBounds({}));
    const auto bounds = ComboGroupBounds({{{100, 100, 400, 300}, {140, 50, 100, 190}},  // a ball with wide paddings
                                          {{260, 40, 460, 120}, {0, 0, 0, 0}}});
    ASSERT_TRUE(bounds);
    EXPECT_TRUE(*bounds == (RECT{240, 40, 460, 120}));
}

// Plain visible windows that never take the focus; one may ask for its group's move again from
// inside that move.
class ComboWindows : public ::testing::Test {
protected:
    static inline std::function<void(HWND)> onMove;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_MOVE && onMove) onMove(window);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    static void SetUpTestSuite() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ComboTestWindow";
        ::RegisterClassW(&wc);
    }
    void SetUp() override { ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)); }
    void TearDown() override { onMove = nullptr; }

    rz::UniqueWindow Open(int x, int y, int width, int height, bool visible = true) {
        return rz::UniqueWindow(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"ComboTestWindow", L"",
                                                  WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, width, height, nullptr,
                                                  nullptr, ::GetModuleHandleW(nullptr), nullptr));
    }
    static RECT Rect(const rz::UniqueWindow& window) {
        RECT rect{};
        ::GetWindowRect(window.get(), &rect);
        return rect;
    }

    RECT area{};
    KWndComboMgr group;
};

TEST_F(ComboWindows, MembersMoveTogetherAndStopWithTheirContentOnTheEdge) {
    auto ball = Open(area.left + 300, area.top + 200, 300, 200);
    auto tip = Open(area.left + 600, area.top + 220, 200, 100);
    auto hidden = Open(area.left + 400, area.top + 450, 100, 100, false);
    group.AddWindow(ball.get(), 140, 50, 100, 90);
    group.AddWindow(tip.get(), 0, 0, 0, 0);
    group.AddWindow(hidden.get(), 0, 0, 0, 0);

    ASSERT_TRUE(group.ArrangeGroup(ball.get(), {area.left - 1000, area.top + 200}));
    EXPECT_EQ(Rect(ball).left, area.left - 140) << "the ball's content is flush with the left edge";
    EXPECT_EQ(Rect(tip).left, area.left + 160) << "the tip moved by the same offset";
    EXPECT_EQ(Rect(tip).top, area.top + 220);
    EXPECT_EQ(Rect(hidden).left, area.left + 400) << "a hidden member stays";

    // Pushed partly out from outside the group, a refresh pulls it in again.
    ::SetWindowPos(tip.get(), nullptr, area.right - 50, area.top + 220, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(group.OffsetGroup(tip.get(), 0, 0));
    EXPECT_EQ(Rect(tip).right, area.right);

    EXPECT_TRUE(group.RemoveWindow(tip.get()));
    EXPECT_FALSE(group.RemoveWindow(tip.get())) << "no longer a member";
    EXPECT_FALSE(group.OffsetGroup(tip.get(), 10, 0));
    EXPECT_FALSE(group.OffsetGroup(hidden.get(), 10, 0)) << "a hidden member does not lead";
}

TEST_F(ComboWindows, AHiddenWindowIsAnchoredWithTheGroup) {
    auto ball = Open(area.left + 300, area.top + 200, 300, 200, false);
    auto tip = Open(area.left + 600, area.top + 200, 200, 100);
    group.AddWindow(tip.get(), 0, 0, 0, 0);
    EXPECT_FALSE(group.ArrangeGroup(ball.get(), {area.left + 100, area.top + 100})) << "hidden and not a member";

    ASSERT_TRUE(group.SetAnchor(ball.get(), {area.left + 100, area.top + 100}));
    EXPECT_EQ(Rect(ball).left, area.left + 100);
    EXPECT_EQ(Rect(ball).top, area.top + 100);
    EXPECT_EQ(Rect(tip).left, area.left + 400);
    EXPECT_TRUE(group.RemoveWindow(ball.get())) << "the anchored window joined the group";
}

TEST_F(ComboWindows, AMoveAskedAgainFromInsideItselfIsRefused) {
    auto ball = Open(area.left + 300, area.top + 200, 300, 200);
    auto tip = Open(area.left + 600, area.top + 200, 200, 100);
    group.AddWindow(ball.get(), 0, 0, 0, 0);
    group.AddWindow(tip.get(), 0, 0, 0, 0);
    int again = 0, refused = 0, other = 0;
    onMove = [&](HWND moved) {
        if (moved == ball.get()) {
            ++again;
            if (!group.ArrangeGroup(ball.get(), {area.left + 10, area.top + 10})) ++refused;
        } else if (group.ArrangeGroup(tip.get(), {area.left + 620, area.top + 210})) {
            ++other;  // another window's move goes ahead while the ball's is in progress
        }
    };
    ASSERT_TRUE(group.ArrangeGroup(ball.get(), {area.left + 100, area.top + 200}));
    onMove = nullptr;
    EXPECT_GE(again, 1);
    EXPECT_EQ(refused, again);
    EXPECT_GE(other, 1);
}

}  // namespace
