#include "scripthost/drag_startup_tip.h"

#include "support/object_window.h"

#include <gtest/gtest.h>

namespace {

class DraggedWindow : public KDragStartupTip<DraggedWindow> {
public:
    DraggedWindow()
        : m_window(rz::test::CreateObjectWindow(L"DraggedTipWindow", Proc, this, WS_POPUP | WS_VISIBLE,
                                                WS_EX_TOOLWINDOW, {100, 100, 80, 60})) {}
    ~DraggedWindow() { ::DestroyWindow(m_window); }
    [[nodiscard]] HWND GetHwnd() const { return m_window; }
    [[nodiscard]] POINT Origin() const {
        RECT r{};
        ::GetWindowRect(m_window, &r);
        return {r.left, r.top};
    }
    int pagePresses = 0;
    int pageMoves = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = rz::test::ObjectOfWindow<DraggedWindow>(window);
        LRESULT result = 0;
        if (self && self->ProcessWindowMessage(window, message, wParam, lParam, result, 0)) return result;
        if (self && message == WM_LBUTTONDOWN) ++self->pagePresses;
        if (self && message == WM_MOUSEMOVE) ++self->pageMoves;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND m_window = nullptr;
};

TEST(DragStartupTip, TheWindowFollowsThePressedPointUntilTheRelease) {
    DraggedWindow tip;
    ASSERT_TRUE(tip.GetHwnd());
    ::SetCursorPos(110, 115);
    ::SendMessageW(tip.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 15));
    EXPECT_TRUE(tip.IsTipDragging());
    EXPECT_EQ(tip.pagePresses, 1) << "the page still sees the press";
    ::SetCursorPos(250, 200);
    ::SendMessageW(tip.GetHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 100));
    EXPECT_EQ(tip.Origin().x, 240);
    EXPECT_EQ(tip.Origin().y, 185);
    EXPECT_EQ(tip.pageMoves, 0) << "the moves of a drag are the drag's";
    ::SendMessageW(tip.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 15));
    EXPECT_FALSE(tip.IsTipDragging());
    ::SetCursorPos(400, 300);
    ::SendMessageW(tip.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 100));
    EXPECT_EQ(tip.Origin().x, 240) << "a move after the release moves nothing";
    EXPECT_EQ(tip.pageMoves, 1);
}

TEST(DragStartupTip, ALostCaptureEndsTheDrag) {
    DraggedWindow tip;
    ::SendMessageW(tip.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(tip.IsTipDragging());
    ::SendMessageW(tip.GetHwnd(), WM_CAPTURECHANGED, 0, 0);
    EXPECT_FALSE(tip.IsTipDragging());
}

}  // namespace
