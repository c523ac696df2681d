// Lists, rows and scroll bars: layout, scrolling, and the events they report.
#include "lm_fixture.h"

#include "lmui/lm_control_creator.h"
#include "lmui/lm_list_item.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_scroll_bar.h"
#include "lmui/lm_scroll_dlg.h"
#include "lmui/lm_tracked_children.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace {
using namespace lmtest;

// Each row has a child with id 7 at x 0 to 30 and a second child without an id from x 40 to the
// right edge. The tests pick their x by this: 10 hits child 7, 50 and 60 hit the other. `extra`
// goes straight behind the height attribute, so it must begin with a space.
std::string Rows(int count, const char* extra = "") {
    std::string xml;
    for (int i = 0; i < count; ++i)
        xml += "<listitem id=\"" + std::to_string(50 + i) + "\" height=\"27\"" + extra +
               "><dlg id=\"7\" pos=\"0,0,30,-0\"/><dlg pos=\"40,0,-0,-0\"/></listitem>";
    return xml;
}

// A list loaded from XML and placed at (0, 0, width, height) under a fake host.
struct ListFixture {
    // Stands in for what a real window would do: the creator and the host are set before Load, so
    // that they are in place while the rows are read, and the size is sent last. Setting the
    // timeline is the only link from the list to the host, so the events in `host.events` depend
    // on it.
    ListFixture(const std::string& rows, int width, int height, const char* attributes = "") {
        TiXmlDocument document;
        document.Parse(("<listwnd id=\"1000\" " + std::string(attributes) + ">" + rows + "</listwnd>").c_str(), nullptr,
                       TIXML_ENCODING_UTF8);
        list.SetControlCreator(&creator);
        list.SetAnimationTimeline(&host);
        list.Load(document.RootElement());
        WINDOWPOS position{};
        position.cx = width;
        position.cy = height;
        list.SetAttribute("pos", "0,0,-0,-0", TRUE);
        // There is no real window to be resized, so the size arrives as a handmade message. Only
        // cx and cy are filled in; the position stays at 0, 0.
        list.Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    }
    // Row events only: the children's (101 and up) are left out.
    std::vector<std::pair<uint32_t, int>> RowEvents() const {
        // A child's event carries the row's code plus 100, for example 102 for a press that is 22
        // on the row. Filtering a copy leaves `host.events` complete for tests that look at the
        // children too.
        std::vector<std::pair<uint32_t, int>> rows;
        for (auto e : host.events)
            if (e.first < 100) rows.push_back(e);
        return rows;
    }
    void Mouse(UINT message, int x, int y, WPARAM wParam = 0) { list.Send(message, wParam, MAKELPARAM(x, y)); }

    // The host and the creator are declared before the list, which holds pointers to both. Members
    // are destroyed in reverse order, so the list goes first.
    FakeHost host;
    CLmControlCreator creator;
    CLmListWnd list;
};

using Events = std::vector<std::pair<uint32_t, int>>;

TEST(LmList, LaysRowsOutOneUnderAnother) {
    ListFixture f(Rows(3), 100, 100);
    EXPECT_EQ(f.list.GetContentSize().cy, 81);
    for (int i = 0; i < 3; ++i) {
        auto* row = static_cast<CLmListItem*>(f.list.GetItem(i));
        // The rows stand at 0, 27 and 54, which makes the content 3 * 27 = 81 high and lets it fit
        // the view of 100.
        EXPECT_EQ(row->GetRect().top, 27 * i);
        EXPECT_EQ(row->Width(), 100);
        EXPECT_EQ(row->ViewVisible(), 1);
        SIZE size{};
        // The answer to the size query is separate from the layout: the row reports a width of 20
        // although it has been laid out 100 wide.
        row->Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
        EXPECT_EQ(size.cx, 20);
        EXPECT_EQ(size.cy, 27);
    }
    EXPECT_FALSE(f.list.ScrollBar()->IsVisible(false)) << "nothing to scroll";
    TiXmlDocument unknown;
    unknown.Parse("<blink/>", nullptr, TIXML_ENCODING_UTF8);
    // A tag the creator does not know and a null element are both refused with -1, and neither
    // leaves a row behind: index 3 stays empty.
    EXPECT_EQ(f.list.AddItem(unknown.RootElement()), -1);
    EXPECT_EQ(f.list.AddItem(nullptr), -1);
    EXPECT_EQ(f.list.GetItem(3), nullptr);
}

TEST(LmList, LaysOutRowsOutsideTheViewOnlyOnceTheyShow) {
    ListFixture f(Rows(6), 100, 60);
    // Row 4 begins at 4 * 27 = 108, below the view of 60. Row 2, at 54, is the last one that still
    // shows in part.
    auto* hidden = static_cast<CLmListItem*>(f.list.GetItem(4));
    EXPECT_EQ(hidden->ViewVisible(), 0);
    EXPECT_TRUE(hidden->IsDirty()) << "its children wait";
    // The maximum is 162 - 60 = 102, so the view now covers 102 to 162 and row 4, at 108 to 135,
    // lies wholly inside it.
    f.list.SetScrollPos(f.list.ScrollBar()->GetMax(), true);
    EXPECT_EQ(hidden->ViewVisible(), 1);
    EXPECT_FALSE(hidden->IsDirty());
    EXPECT_EQ(hidden->FindChildByCmdID(7)->Width(), 30);
}

TEST(LmList, ScrollsByTheWheel) {
    ListFixture f(Rows(6), 100, 100);  // content 162: the bar shows with a maximum of 62
    LmScrollBarCore* bar = f.list.ScrollBar();
    ASSERT_TRUE(bar->IsVisible(false));
    EXPECT_EQ(bar->GetMax(), 62);
    const struct {
        int from;
        short delta;
        int wheelMove;
        int to;
    } cases[] = {
        {10, 240, 0, 0}, {30, 120, 0, 0}, {0, -120, 0, 62}, {0, -120, 20, 20}, {62, -120, 0, 62}, {0, 120, 0, 0},
    };
    for (const auto& c : cases) {
        // A wheelmove of 0 means the default step, which is larger than the 62 pixels there are to
        // scroll, so one notch runs to the end. With 20 the same notch goes from 0 to 20.
        f.list.SetAttribute("wheelmove", std::to_string(c.wheelMove).c_str(), FALSE);
        f.list.SetScrollPos(c.from, true);
        // The wheel delta travels in the high word of wParam as a signed value; positive turns
        // towards the top.
        f.list.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta));
        EXPECT_EQ(bar->GetPos(), c.to) << c.from << " by " << c.delta;
        EXPECT_EQ(f.list.GetItem(0)->GetRect().top, -c.to);
    }
}

TEST(LmList, ReportsHoverPressAndClickOfRows) {
    // The y values used below pick the rows: 10 is in row 0, 30 in row 1, 60 in row 2, and 95 is
    // below the last row, which ends at 81. The codes are 21 for entering, 26 for leaving, 22 for
    // a press and 23 for a click.
    ListFixture f(Rows(3), 100, 100);
    f.Mouse(WM_MOUSEMOVE, 60, 10);
    f.Mouse(WM_MOUSEMOVE, 60, 30);
    EXPECT_EQ(f.RowEvents(), (Events{{21, 0}, {26, 0}, {21, 1}}));
    EXPECT_GE(f.host.toolTips, 2) << "a tooltip for each row entered";
    EXPECT_EQ(f.list.GetItem(1)->GetState() & LMS_HOVER, LMS_HOVER);
    EXPECT_EQ(f.list.GetItem(0)->GetState() & LMS_HOVER, 0u);

    f.host.events.clear();
    f.Mouse(WM_LBUTTONDOWN, 60, 30, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 60, 30);
    EXPECT_EQ(f.RowEvents(), (Events{{22, 1}, {23, 1}}));

    f.host.events.clear();
    f.Mouse(WM_LBUTTONDOWN, 60, 30, MK_LBUTTON);
    // While the button is down, row 1 reports that the mouse left it, but row 2 does not report an
    // enter.
    f.Mouse(WM_MOUSEMOVE, 60, 60, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 60, 60);
    EXPECT_EQ(f.RowEvents(), (Events{{22, 1}, {26, 1}})) << "released over another row: no click";
    EXPECT_EQ(f.list.PressedRow(), 0u);

    // Below the last row there is no row, pressed or released: nothing is reported.
    f.host.events.clear();
    f.Mouse(WM_LBUTTONUP, 60, 95);
    f.Mouse(WM_LBUTTONDOWN, 60, 95, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 60, 95);
    EXPECT_TRUE(f.RowEvents().empty());

    f.Mouse(WM_MOUSEMOVE, 60, 10);
    f.host.events.clear();
    f.list.Send(WM_MOUSELEAVE);
    EXPECT_EQ(f.RowEvents(), (Events{{26, 0}}));
    EXPECT_EQ(f.list.HoveredRow(), 0u);
    // Emptying the list forgets every remembered row.
    f.Mouse(WM_LBUTTONDOWN, 60, 10, MK_LBUTTON);
    // The row is still pressed at this point, so a remembered handle would outlive its row if the
    // list did not drop it.
    f.list.Send(WM_DESTROY);
    EXPECT_EQ(f.list.PressedRow(), 0u);
    EXPECT_EQ(f.list.GetItem(0), nullptr);
}

TEST(LmListItem, ReportsItsChildrenWithAnId) {
    ListFixture f(Rows(2), 100, 100);
    const auto childEvents = [&] {
        Events children;
        for (auto e : f.host.events)
            if (e.first > 100) children.push_back(e);
        return children;
    };
    // Child 7 spans x 0..30; the child at x 40.. has no id and is tracked but never reported.
    f.Mouse(WM_LBUTTONDOWN, 10, 5, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 10, 5);
    // The index in a child's event is that of its row, not the id of the child.
    EXPECT_EQ(childEvents(), (Events{{102, 0}, {103, 0}}));
    f.host.events.clear();
    f.Mouse(WM_LBUTTONDOWN, 10, 5, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 50, 5);
    EXPECT_EQ(childEvents(), (Events{{102, 0}, {106, 0}})) << "released over another child: no click";
    f.host.events.clear();
    // y = 32 is in row 1 and x = 50 is over the child without an id, so the row's own click must
    // still arrive while the child stays silent.
    f.Mouse(WM_MOUSEMOVE, 50, 32);
    f.Mouse(WM_LBUTTONDOWN, 50, 32, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 50, 32);
    EXPECT_EQ(childEvents(), Events{});
    EXPECT_EQ(f.RowEvents().back(), (std::pair<uint32_t, int>{23, 1}));
}

TEST(LmListItem, ReportsACheckBoxWithItsStateAndUniqueId) {
    ListFixture f(R"(<listitem height="27"><check id="8" pos="0,0,30,-0" unique_id="77"/></listitem>)", 100, 100);
    f.Mouse(WM_LBUTTONDOWN, 10, 5, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 10, 5);
    ASSERT_FALSE(f.host.events.empty());
    // Without this flag the test would pass when no click was reported at all, as the loop would
    // then check nothing.
    bool clicked = false;
    for (size_t i = 0; i < f.host.events.size(); ++i)
        if (f.host.events[i].first == 103) {
            clicked = true;
            EXPECT_EQ(f.host.checks[i], (std::pair<uint32_t, uint32_t>{1, 77}));
        }
    EXPECT_TRUE(clicked);
}

// A parent that keeps what its scroll bar tells it.
class BarParent : public CLmDialog {
public:
    std::vector<std::pair<UINT, WPARAM>> told;
    // Notes the message and then hands it on, so the dialog still handles it as usual.
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == lm::kMsgScrollBy || message == lm::kMsgScrollDrag) told.emplace_back(message, wParam);
        return CLmDialog::ProcessMessage(message, wParam, lParam, result);
    }
};

TEST(LmScrollBar, KeepsPositionAndThumbInRange) {
    BarParent parent;
    CLmWindowScollBar bar;
    bar.SetParent(parent.Handle());
    WINDOWPOS position{};
    position.cx = 11;
    position.cy = 100;
    bar.Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    // The arguments are page and content; the maximum is content minus page, 300 - 100 = 200 in
    // the next call, and a bar with a maximum of 0 hides.
    bar.SetRange(100, 100);
    EXPECT_EQ(bar.GetMax(), 0);
    EXPECT_FALSE(bar.IsVisible(false));
    bar.SetRange(100, 300);
    EXPECT_EQ(bar.GetMax(), 200);
    EXPECT_TRUE(bar.IsVisible(false));
    EXPECT_EQ(bar.PixelToPos(1), 3) << "200 / 80 rounded up";
    // Rounding goes away from zero, so dragging by a single pixel moves the content by the same
    // amount in either direction and never by nothing.
    EXPECT_EQ(bar.PixelToPos(-1), -3);
    bar.SetPos(250);
    EXPECT_EQ(bar.GetPos(), 0) << "out of range: ignored";
    bar.SetPos(50);
    // Content minus page would be -200 here, and the position of 50 set just before has to fall
    // back to 0.
    bar.SetRange(300, 100);
    EXPECT_EQ(bar.GetPos(), 0) << "a page larger than the content never gives a negative position";

    bar.SetRange(100, 1000);
    EXPECT_EQ(bar.GetMax(), 900);
    EXPECT_EQ(bar.ThumbLength(), 20) << "10 computed, raised to 20";
    EXPECT_EQ(bar.FreeTrack(), 80);
    // Half of the range puts the thumb half way down the free track: 450 * 80 / 900 = 40.
    bar.SetPos(450);
    EXPECT_EQ(bar.ThumbRect().top, 40);

    // A click on the track below the thumb brings the thumb's bottom there.
    bar.SetPos(0);
    parent.told.clear();
    // The thumb is 20 long, so a bottom at 70 means a top at 50, which is position 50 * 900 / 80,
    // about 563.
    bar.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 70));
    EXPECT_NEAR(bar.ThumbRect().bottom, 70, 1) << "positions round away from zero both ways";
    ASSERT_EQ(parent.told.size(), 2u);
    EXPECT_EQ(parent.told[0].first, lm::kMsgScrollBy);
    // The bar started at 0, so the distance scrolled and the new position are the same number
    // here.
    EXPECT_EQ(int(parent.told[0].second), bar.GetPos());
    EXPECT_EQ(parent.told[1], (std::pair<UINT, WPARAM>{lm::kMsgScrollDrag, WM_LBUTTONDOWN}));

    // A bar shorter than its thumb has no free track and never scrolls backwards.
    position.cy = 10;
    // 10 minus the thumb's 20 would be negative; the free track stops at 0, and the conversions in
    // both directions must then answer 0 instead of dividing by it.
    bar.Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    EXPECT_EQ(bar.FreeTrack(), 0);
    EXPECT_EQ(bar.PixelToPos(5), 0);
    EXPECT_EQ(bar.PosToPixel(100), 0);
}

TEST(LmScrollDlg, HitsItsBarBeforeAFullWidthChild) {
    TiXmlDocument document;
    // The two rows take only 80 of the 100 visible pixels, so it is the height of 300 that makes
    // the bar show.
    document.Parse(
        R"(<scrolldlg pos="0,0,-0,-0" height="300"><listitem id="1" height="40"/><listitem id="2" height="40"/></scrolldlg>)",
        nullptr, TIXML_ENCODING_UTF8);
    FakeHost host;
    CLmControlCreator creator;
    CLMScrollDlg dialog;
    dialog.SetControlCreator(&creator);
    dialog.SetAnimationTimeline(&host);
    dialog.Load(document.RootElement());
    WINDOWPOS position{};
    position.cx = 100;
    position.cy = 100;
    dialog.Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    ASSERT_NE(dialog.ScrollBar(), nullptr);
    EXPECT_TRUE(dialog.ScrollBar()->IsVisible(false));
    // The point (95, 10) lies in the first row, which spans the full width, as well as in the bar.
    EXPECT_EQ(dialog.HitTest(95, 10, TRUE), dialog.ScrollBar()->Handle());
    EXPECT_EQ(dialog.FindChildByCmdID(2)->GetRect().top, 40);
    dialog.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -120));
    EXPECT_EQ(dialog.ScrollBar()->GetPos(), 65);
    EXPECT_EQ(dialog.FindChildByCmdID(1)->GetRect().top, -65);
}

// A child that records the messages it is handed.
struct Recorder : CLmWindow {
    // Returns true without calling the base class, so recording a message is all that happens to
    // it.
    bool ProcessMessage(UINT message, WPARAM, LPARAM lParam, LRESULT&) override {
        heard.emplace_back(message, lParam);
        return true;
    }
    std::vector<std::pair<UINT, LPARAM>> heard;
};

TEST(LmTrackedChildren, ItemMessagesFollowTheChildUnderThePoint) {
    Recorder first, second;
    // The hit test captures this by reference, so assigning another handle moves the mouse to
    // another child.
    uint32_t under = first.Handle();
    const auto hitTest = [&] { return under; };
    const LPARAM at = LmPackItemPoint(POINT{5, 7});
    EXPECT_EQ(at, LPARAM((7 << 16) | 5));

    // The router keeps no state of its own: it returns the new target, and the caller passes that
    // in with the next message. 0 stands for no target.
    uint32_t target = LmRouteItemMessage(LmItemHoverMessage(), 0, at, 0, hitTest);
    EXPECT_EQ(target, first.Handle());
    target = LmRouteItemMessage(LmItemHoverMessage(), 0, at, target, hitTest);
    under = second.Handle();
    // One hover message turns into two here: a leave for the first child, then a hover for the
    // second.
    target = LmRouteItemMessage(LmItemHoverMessage(), 0, at, target, hitTest);
    EXPECT_EQ(target, second.Handle());
    target = LmRouteItemMessage(LmItemClickMessage(), 0, at, target, hitTest);
    EXPECT_EQ(target, 0u) << "a click ends the target";
    // The hit test still names the second child, but a leave goes by the target alone, and that is
    // 0 after the click.
    target = LmRouteItemMessage(LmItemLeaveMessage(), 0, at, target, hitTest);

    using Heard = std::vector<std::pair<UINT, LPARAM>>;
    EXPECT_EQ(first.heard, (Heard{{LmItemHoverMessage(), at}, {LmItemHoverMessage(), at}, {LmItemLeaveMessage(), at}}));
    EXPECT_EQ(second.heard, (Heard{{LmItemHoverMessage(), at}, {LmItemClickMessage(), at}}))
        << "a leave without a target reaches nobody";
}

}  // namespace

TEST(ScrollModel, TheWheelNeverScrollsPastEitherEnd) {
    // A positive shift moves the content down, towards the start, and is taken off the position:
    // from 280 of 300 only 20 pixels are left, so a step of 65 becomes -20.
    const struct {
        const char* what;
        int delta, step, position, maximum, shift;
    } cases[] = {
        {"up from the middle", WHEEL_DELTA, 65, 100, 300, 65},
        {"up near the top stops at 0", WHEEL_DELTA, 65, 20, 300, 20},
        {"up at the top", WHEEL_DELTA, 65, 0, 300, 0},
        {"down from the middle", -WHEEL_DELTA, 65, 100, 300, -65},
        {"down near the end stops at the maximum", -WHEEL_DELTA, 65, 280, 300, -20},
        {"down at the end", -WHEEL_DELTA, 65, 300, 300, 0},
        {"nothing to scroll", -WHEEL_DELTA, 65, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lm_scroll::WheelShift(c.delta, c.step, c.position, c.maximum), c.shift) << c.what;
    // Two notches double the default step; a step other than 0 replaces the default.
    EXPECT_EQ(lm_scroll::WheelStep(2 * WHEEL_DELTA, 0), 2 * lm_scroll::kWheelStep);
    EXPECT_EQ(lm_scroll::WheelStep(WHEEL_DELTA, 30), 30);
}
