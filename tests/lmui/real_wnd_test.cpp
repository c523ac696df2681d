// The real-window places: system windows that follow their controls in a real view host window.
#include "lm_fixture.h"

#include "lmui/lm_dialog_view.h"
#include "lmui/lm_real_wnd_ex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using namespace lmtest;

// A host that keeps the move records of its real windows.
class PlaceView : public CLmDialogViewEx {
public:
    struct Record {
        WPARAM senderId;
        UINT_PTR idField;
        uint32_t controlId;
        RECT rect;
    };
    std::vector<Record> moves;

protected:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CLmRealWnd::kNotifyMoved) {
            const auto* record = reinterpret_cast<const LmRealWndNotify*>(lParam);
            moves.push_back({wParam, record->header.idFrom, record->controlId, record->rect});
            return true;
        }
        return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

// A child window that counts its paints.
struct PaintCounter {
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT) painted.push_back(window);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    static inline std::vector<HWND> painted;
};

// The counting window class, registered by whichever test needs it first.
const wchar_t* PaintCounterClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &PaintCounter::Proc;
        wc.lpszClassName = L"LmTestPaintCounter";
        return ::RegisterClassExW(&wc);
    }();
    (void)atom;
    return L"LmTestPaintCounter";
}

HWND MakeChild(HWND parent, int id) {
    return ::CreateWindowExW(0, PaintCounterClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent,
                             reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
}

RECT ClientRectOf(HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The window's own visible flag; the host stays hidden in this test.
bool Shown(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

class RealWindows : public ::testing::Test {
protected:
    void TearDown() override { view.DestroyViewWnd(); }
    PlaceView view;
};

TEST_F(RealWindows, ChildFollowsItsPlaceAndItsDialog) {
    ASSERT_TRUE(view.LoadLayer(R"(<layer width="200" height="120" noborder="1"><body width="full" height="full">
      <dlg id="600" pos="0,0,-0,-0"><realwnd id="501" pos="20,20,w60,h30"/></dlg>
      <realwnd2 id="502" pos="100,20,w40,h30"/>
      <realwndex id="503" pos="100,60,w40,h30"/>
    </body></layer>)"));
    HWND host = view.CreateViewWnd(nullptr);
    ASSERT_NE(host, nullptr);
    HWND child = MakeChild(host, 501);
    HWND painted = MakeChild(host, 502);
    HWND plain = MakeChild(host, 503);
    EXPECT_EQ(view.moves.size(), 3u) << "each place reports its first placing";
    view.moves.clear();

    view.SetChildAttribute(501, "pos", "30,25,w60,h30");
    EXPECT_TRUE(Same(ClientRectOf(child), RECT{30, 25, 90, 55}));
    ASSERT_EQ(view.moves.size(), 1u);
    EXPECT_EQ(view.moves[0].controlId, 501u);
    EXPECT_EQ(view.moves[0].senderId, WPARAM(::GetDlgCtrlID(host)));
    EXPECT_EQ(view.moves[0].idField, UINT_PTR(::GetDlgCtrlID(host)));
    EXPECT_TRUE(Same(view.moves[0].rect, RECT{30, 25, 90, 55}));

    // The same place again moves nothing and reports nothing.
    ::SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    view.SetChildAttribute(501, "pos", "30,25,w60,h30");
    EXPECT_EQ(ClientRectOf(child).left, 0);
    EXPECT_EQ(view.moves.size(), 1u);

    view.ShowChild(501, FALSE);
    EXPECT_FALSE(Shown(child));
    view.ShowChild(501, TRUE);
    EXPECT_TRUE(Shown(child));
    // Hidden with its dialog; showing the place alone does not bring it back.
    view.ShowChild(600, FALSE);
    EXPECT_FALSE(Shown(child));
    view.ShowChild(501, TRUE);
    EXPECT_FALSE(Shown(child));
    view.ShowChild(600, TRUE);
    EXPECT_TRUE(Shown(child));

    // On a host that is not layered, "realwndex" places a child as "realwnd" does.
    view.SetChildAttribute(503, "pos", "110,70,w30,h20");
    EXPECT_TRUE(Same(ClientRectOf(plain), RECT{110, 70, 140, 90}));

    // The second kind's child paints whenever the host paints.
    PaintCounter::painted.clear();
    Canvas canvas(200, 120);
    ::SendMessageW(host, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.get()), PRF_CLIENT);
    EXPECT_EQ(PaintCounter::painted, std::vector<HWND>{painted});

    // The host's window is asked for at each use, so a window made again still gets its child placed.
    view.DestroyViewWnd();
    host = view.CreateViewWnd(nullptr);
    ASSERT_NE(host, nullptr);
    child = MakeChild(host, 501);
    view.SetChildAttribute(501, "pos", "40,30,w60,h30");
    EXPECT_TRUE(Same(ClientRectOf(child), RECT{40, 30, 100, 60}));
}

TEST_F(RealWindows, HostedWindowStaysOverItsPlaceOnALayeredHost) {
    ASSERT_TRUE(
        view.LoadLayer(R"(<layer width="200" height="120" noborder="1" layered="1"><body width="full" height="full">
      <realwndex id="504" pos="20,30,w50,h40"/>
    </body></layer>)"));
    HWND host = view.CreateViewWnd(nullptr);
    ASSERT_NE(host, nullptr);
    ::SetWindowPos(host, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    HWND hosted = ::CreateWindowExW(WS_EX_TOOLWINDOW, PaintCounterClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hosted, nullptr);
    auto* place = dynamic_cast<CLmRealWndEx*>(view.FindChildByCmdID(504));
    ASSERT_NE(place, nullptr);
    place->SetHostedWindow(hosted);
    auto screenRect = [&] {
        RECT r{};
        ::GetWindowRect(hosted, &r);
        return r;
    };
    EXPECT_TRUE(Same(screenRect(), RECT{120, 130, 170, 170}));

    ::SetWindowPos(host, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Same(screenRect(), RECT{320, 230, 370, 270})) << "moved with the host";

    view.SetChildAttribute(504, "pos", "30,30,w50,h40");
    EXPECT_TRUE(Same(screenRect(), RECT{330, 230, 380, 270})) << "moved with the place";
    ASSERT_FALSE(view.moves.empty());
    EXPECT_EQ(view.moves.back().senderId, WPARAM(lm::kLibraryNotifyId));
    EXPECT_EQ(view.moves.back().idField, lm::kLibraryNotifyId);

    // Hiding the host hides the hosted window, and showing the host brings it back.
    ::ShowWindow(host, SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(hosted));
    ::ShowWindow(host, SW_SHOWNA);
    EXPECT_TRUE(::IsWindowVisible(hosted));
    // A hidden place keeps its window hidden whatever the host does.
    view.ShowChild(504, FALSE);
    EXPECT_FALSE(::IsWindowVisible(hosted));
    ::ShowWindow(host, SW_HIDE);
    ::ShowWindow(host, SW_SHOWNA);
    EXPECT_FALSE(::IsWindowVisible(hosted));
    view.ShowChild(504, TRUE);
    EXPECT_TRUE(::IsWindowVisible(hosted));

    place->Send(WM_DESTROY);
    EXPECT_FALSE(::IsWindow(hosted)) << "destroyed with the place";
    EXPECT_EQ(place->HostedWindow(), nullptr);
}

}  // namespace
