// The animation item in a real host window, against the test engine beside the test program: the
// player and its segments, the hot region, hovering, the engine's repaint requests and drawing.
#include "lm_fixture.h"

#include "common/handle.h"
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_pag_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace lmtest;

const char kLayout[] = R"(<layer width="120" height="80" appwin="0" noborder="1" nomove="1" resize="0" layered="1">
  <body width="full" height="full">
    <pagitem id="5" pos="20,10,80,40" pagfile="anims\ball">
      <animate_node type="3" startframe="0" endframe="24" durationms="400" rgn="0, 0, -0, -0"/>
      <animate_node type="4" startframe="24" endframe="48" durationms="400" loop="1" caninterrupt="0"/>
      <animate_node type="7" startframe="1" rgn="1,2,3"/>
      <animate_node type="7" startframe="2" endframe="9"/>
    </pagitem>
  </body>
</layer>)";

// The engine's record of its calls since the last question, without the draws unless asked: the
// host paints whenever it serves its messages.
std::string EngineCalls(bool draws = false) {
    using Calls = const char*(__stdcall*)();
    HMODULE engine = ::GetModuleHandleW(L"vantoreel.dll");
    auto calls = engine ? reinterpret_cast<Calls>(reinterpret_cast<void*>(::GetProcAddress(engine, "PagFixtureCalls")))
                        : nullptr;
    if (!calls) return "no engine";
    std::string kept;
    const std::string all = calls();
    for (size_t start = 0, end; start < all.size(); start = end + 1) {
        end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        if (draws || !line.starts_with("draw ")) kept += line + "\n";
    }
    return kept;
}

void RefusePlayers(bool refuse) {
    using Refuse = void(__stdcall*)(int);
    HMODULE engine = ::GetModuleHandleW(L"vantoreel.dll");
    if (auto f = engine ? reinterpret_cast<Refuse>(
                              reinterpret_cast<void*>(::GetProcAddress(engine, "PagFixtureRefusePlayers")))
                        : nullptr)
        f(refuse ? 1 : 0);
}

// A host that keeps the repaint requests posted to it.
class RepaintRecordingView : public CLmDialogViewEx {
public:
    std::vector<RECT> repaints;

protected:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == lm::kMsgRepaintRect)
            repaints.push_back(RECT{LOWORD(wParam), HIWORD(wParam), LOWORD(lParam), HIWORD(lParam)});
        return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

class PagItem : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine stays loaded from the first item on; this empties its record.
        (void)EngineCalls();
        RefusePlayers(false);
    }
    void TearDown() override { RefusePlayers(false); }

    CLmPagItem* Open(RepaintRecordingView& view) {
        EXPECT_TRUE(view.LoadLayer(kLayout));
        HWND window = view.CreateViewWnd(nullptr);
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        ::SetWindowPos(window, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return dynamic_cast<CLmPagItem*>(view.FindChildByCmdID(5));
    }

    void MouseTo(RepaintRecordingView& view, int x, int y) { lmtest::MouseTo(view.Hwnd(), x, y); }
};

TEST_F(PagItem, MakesOnePlayerWithItsSegmentsAndDestroysItWithTheItem) {
    std::string calls;
    {
        RepaintRecordingView view;
        CLmPagItem* item = Open(view);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->PagFile(), L"anims\\ball.pag");
        view.Layout();
        calls = EngineCalls();
        ASSERT_NE(item->Player(), 0u);
        const std::string player = std::to_string(item->Player());
        EXPECT_EQ(calls,
                  "create window=1 offscreen=1 path=anims\\ball.pag size=60x30 rgbfix=1\n"
                  "callback " +
                      player +
                      "\n"
                      "segment " +
                      player +
                      " type=3 frames=0-24 ms=400 loop=0 interrupt=1\n"
                      "segment " +
                      player +
                      " type=4 frames=24-48 ms=400 loop=1 interrupt=0\n"
                      "segment " +
                      player + " type=7 frames=2-9 ms=0 loop=0 interrupt=1\n")
            << "one player for two placements, segments in type order, the later type 7 replacing the first";
        EXPECT_EQ(item->Segments().at(7).region.right, 0) << "a three-value region is ignored";
        EXPECT_EQ(item->SignalPag(6), 1);
        calls = EngineCalls();
        EXPECT_EQ(calls, "next " + player + " value=6\n");
        calls = "destroy " + player + "\n";
    }
    EXPECT_EQ(EngineCalls(), calls);
}

TEST_F(PagItem, HoverPlaysOnceLeavePlaysAndFramesAskForRepaints) {
    RepaintRecordingView view;
    CLmPagItem* item = Open(view);
    ASSERT_NE(item, nullptr);
    const std::string player = std::to_string(item->Player());
    // "-0,-0" runs the hot region from the host's origin to the item's right and bottom.
    const RECT hot = item->HotRegion();
    EXPECT_TRUE(hot.left == 0 && hot.top == 0 && hot.right == 80 && hot.bottom == 40);
    EXPECT_EQ(item->HitTest(5, 5, TRUE), item->Handle());
    EXPECT_EQ(item->HitTest(85, 20, TRUE), 0u);
    (void)EngineCalls();

    MouseTo(view, 10, 10);
    MouseTo(view, 30, 20);
    EXPECT_TRUE(item->IsHovered());
    EXPECT_EQ(EngineCalls(), "play " + player + " type=3 arg=0\n");
    ASSERT_TRUE(PumpUntil([&] { return !view.repaints.empty(); }));
    const RECT& repaint = view.repaints.front();
    EXPECT_TRUE(repaint.left == 20 && repaint.top == 10 && repaint.right == 80 && repaint.bottom == 40);

    MouseTo(view, 100, 70);
    EXPECT_FALSE(item->IsHovered());
    EXPECT_EQ(EngineCalls(), "play " + player + " type=4 arg=1\n");
}

TEST_F(PagItem, DrawsThePlayerAtTheItemsPlace) {
    RepaintRecordingView view;
    ASSERT_NE(Open(view), nullptr);
    CLmBitmap shot;
    ASSERT_TRUE(shot.Create(120, 80));
    shot.Clear();
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    {
        rz::SelectedObject selected(dc.get(), shot.Handle());
        ::SendMessageW(view.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    }
    EXPECT_EQ(shot.GetPixel(21, 11), 0xFF3BA0F2);
    EXPECT_EQ(shot.GetPixel(79, 39), 0xFF3BA0F2);
    EXPECT_EQ(Alpha(shot.GetPixel(10, 5)), 0);
    EXPECT_EQ(Alpha(shot.GetPixel(81, 41)), 0);
}

// Without a player the engine is asked nothing more, and hovering still works.
TEST_F(PagItem, WithoutAPlayerNothingIsPlayedDrawnOrDestroyed) {
    RefusePlayers(true);
    {
        RepaintRecordingView view;
        CLmPagItem* item = Open(view);
        ASSERT_NE(item, nullptr);
        view.Layout();
        EXPECT_EQ(EngineCalls(), "create window=1 offscreen=1 path=anims\\ball.pag size=60x30 rgbfix=1\n")
            << "tried once";
        EXPECT_EQ(item->Player(), 0u);
        MouseTo(view, 30, 20);
        EXPECT_TRUE(item->IsHovered());
        EXPECT_EQ(item->PlayPag(3, 0), 0);
        EXPECT_EQ(item->SignalPag(1), 0);
        CLmBitmap shot;
        ASSERT_TRUE(shot.Create(120, 80));
        rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
        rz::SelectedObject selected(dc.get(), shot.Handle());
        ::SendMessageW(view.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    }
    EXPECT_EQ(EngineCalls(true), "");
}

TEST(PagRegion, TakesExactlyFourValues) {
    const struct {
        const char* text;
        bool taken;
        RECT region;
    } cases[] = {
        {"1,2,30,40", true, {1, 2, 60, 80}},
        {" 1 , 2 , -0 , -0 ", true, {1, 2, -1, -1}},
        {"-0,-0,5,5", true, {0, 0, 10, 10}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        RECT region{};
        EXPECT_EQ(LmParsePagRegion(
                      c.text, [](int v) { return 2 * v; }, region),
                  c.taken)
            << c.text;
        EXPECT_TRUE(::EqualRect(&region, &c.region)) << c.text;
    }
}

}  // namespace
