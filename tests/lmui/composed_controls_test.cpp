// The assembled and the simple controls: the owner-event panel and the slider and progress built on
// it, tabs, radios and check boxes in a real host window driven by the mouse, lines and gradients.
#include "lm_fixture.h"

#include "lmui/lm_check_box.h"
#include "lmui/lm_compose_progress.h"
#include "lmui/lm_control_creator.h"
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_icon_wnd.h"
#include "lmui/lm_line_view_ex.h"
#include "lmui/lm_linear_gradient_ctrl.h"
#include "lmui/lm_owner_event_dlg.h"
#include "lmui/lm_radio_box.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_slider_view_ex.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_tab.h"
#include "lmui/lm_tab_ctrl.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace lmtest;

// A control of `T` loaded from XML and placed at `rect`.
template <typename T>
std::unique_ptr<T> LoadControl(const std::string& xml, RECT rect, IContainer* host = nullptr) {
    // One creator for each T, kept until the process ends, so the pointer a dialog holds to it
    // outlives every control a test makes.
    static CLmControlCreator creator;
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    auto control = std::make_unique<T>();
    control->SetAnimationTimeline(host);
    // Only dialogs have children to create. The creator must be set before Load, which builds the
    // child elements through it.
    if constexpr (std::is_base_of_v<CLmDialog, T>) control->SetControlCreator(&creator);
    control->Load(document.RootElement());
    // Set after Load, so it replaces any position in the XML and the control fills the rectangle
    // sent below.
    control->SetAttribute("pos", "0,0,-0,-0", TRUE);
    WINDOWPOS position{};
    position.x = rect.left;
    position.y = rect.top;
    position.cx = rect.right - rect.left;
    position.cy = rect.bottom - rect.top;
    // Sent straight to the control, which needs no window of its own to lay out its children.
    control->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return control;
}

// Keeps the listener calls of an owner-event panel as "call:child id".
class RecordingListener : public CLmOwnerEventDlg::IChildCtrlEventListener {
public:
    std::vector<std::string> calls;
    void OnChildLButtonDown(CLmOwnerEventDlg*, CLmWindow* c, POINT) override { Add("down", c); }
    void OnChildClick(CLmOwnerEventDlg*, CLmWindow* c, POINT) override { Add("click", c); }
    void OnChildMouseEnter(CLmOwnerEventDlg*, CLmWindow* c, POINT) override { Add("enter", c); }
    void OnChildMouseLeave(CLmOwnerEventDlg*, CLmWindow* c) override { Add("leave", c); }
    void OnChildMouseWheel(CLmOwnerEventDlg*, CLmWindow* c, short, WORD, POINT) override { Add("wheel", c); }

private:
    // The brackets make the right side a std::string first; two plain character pointers could not
    // be added. Child 1 being entered gives "enter:1".
    void Add(const char* call, CLmWindow* child) { calls.push_back(call + (":" + std::to_string(child->GetId()))); }
};

// A point of the control packed as mouse messages carry it in lParam.
LPARAM At(int x, int y) { return lm::PackPoint(x, y); }

// The three children stand at x 0 to 10, 20 to 30 and 40 to 50, with gaps between them, so a point
// can also hit no child at all. The recorded calls are compared as whole lists, which checks their
// order and that nothing extra arrived.
TEST(LmOwnerEventDlg, HandsChildMouseEventsToItsListener) {
    auto panel = LoadControl<CLmOwnerEventDlg>(R"(<ownereventdlg>
        <dlg id="1" pos="0,0,10,10"/><dlg id="2" pos="20,0,30,10"/><dlg id="3" pos="40,0,50,10"/>
      </ownereventdlg>)",
                                               RECT{0, 0, 60, 10});
    RecordingListener listener;
    panel->SetListener(&listener);
    CLmWindow* disabled = panel->FindChildByCmdID(3);
    // Disabled through its state after loading, so the child keeps its place and is still found
    // under the mouse.
    disabled->ModifyState(LMS_DISABLED, 0);

    panel->Send(WM_MOUSEMOVE, 0, At(5, 5));
    panel->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    panel->Send(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enter:1", "down:1", "click:1"}));

    // Pressed on 1, released over 2: no click, 1 leaves.
    listener.calls.clear();
    // Child 1 is still hovered from the first round, so no second enter comes before the press.
    panel->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // The release ends the hover of child 1 but does not start one on child 2; its enter comes
    // with the next move.
    panel->Send(WM_LBUTTONUP, 0, At(25, 5));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"down:1", "leave:1"}));
    EXPECT_FALSE(panel->FindChildByCmdID(1)->GetState() & (LMS_HOVER | LMS_PUSHED));
    // 0 stands for no child, here and for HoveredChild.
    EXPECT_EQ(panel->PressedChild(), 0u);

    // A disabled child takes nothing, yet moving onto it ends the hover of the previous one.
    listener.calls.clear();
    panel->Send(WM_MOUSEMOVE, 0, At(25, 5));
    panel->Send(WM_MOUSEMOVE, 0, At(45, 5));
    panel->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(45, 5));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enter:2", "leave:2"}));
    EXPECT_FALSE(disabled->GetState() & (LMS_HOVER | LMS_PUSHED));
    EXPECT_FALSE(panel->FindChildByCmdID(2)->GetState() & LMS_HOVER);

    // The wheel over no child answers 0; over a child it comes back from the child's default
    // handling and still reaches the listener once.
    panel->Send(WM_MOUSEMOVE, 0, At(55, 5));
    listener.calls.clear();
    // The cast to WORD keeps the low 16 bits of the negative turn, which is how the high word of
    // wParam carries a signed delta.
    EXPECT_EQ(panel->Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), At(55, 5)), 0);
    EXPECT_TRUE(listener.calls.empty());
    // The move puts the hover on child 1 first; its enter call is then cleared, so that only the
    // wheel is left to compare.
    panel->Send(WM_MOUSEMOVE, 0, At(5, 5));
    listener.calls.clear();
    EXPECT_EQ(panel->Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), At(5, 5)), 0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"wheel:1"}));

    panel->Send(WM_MOUSELEAVE);
    EXPECT_EQ(panel->HoveredChild(), 0u);
    EXPECT_FALSE(panel->FindChildByCmdID(1)->GetState() & LMS_HOVER);
}

// The span is value * width / maximum, rounded down and kept within 0 and width. 1 of 3 over 200
// gives 66. 29 of 100 must give 29, where 0.29 * 100 in doubles falls just short and would be cut
// to 28. A maximum or width of 0 gives 0.
TEST(LmProgressSpan, ScalesWithoutOverflowOrDivisionByZero) {
    const struct {
        // 64 bits, because the last row multiplies 4294967295 by 300, which does not fit in 32.
        int64_t value, maximum;
        int width, span;
    } cases[] = {
        {50, 100, 100, 50}, {29, 100, 100, 29}, {150, 100, 100, 100}, {-5, 100, 100, 0},
        {5, 0, 100, 0},     {5, 100, 0, 0},     {1, 3, 200, 66},      {4294967295LL, 4294967295LL, 300, 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LmProgressSpan(c.value, c.maximum, c.width), c.span) << c.value << "/" << c.maximum;
}

// Child 3 is the track, 4 the fill over it, 5 the thumb, 1 the minus and 2 the plus button. The
// track runs from x 10 to 110, so with a maximum of 100 the value is simply x - 10.
const char kSlider[] = R"(<sliderviewex>
    <dlg id="3" pos="10,15,110,25"/><dlg id="4" pos="10,15,110,25"/><dlg id="5" pos="0,10,w10,h20"/>
    <dlg id="1" pos="0,30,w10,h10"/><dlg id="2" pos="110,30,w10,h10"/>
  </sliderviewex>)";

TEST(LmSliderViewEx, FollowsPressesDragsStepsAndTheWheel) {
    FakeHost host;
    auto slider = LoadControl<CLmSliderViewEx>(kSlider, RECT{0, 0, 120, 40}, &host);
    CLmWindow* fill = slider->FindChildByCmdID(4);
    CLmWindow* thumb = slider->FindChildByCmdID(5);
    EXPECT_TRUE(fill->IsTransparent()) << "the fill lets presses through to the track";

    // x 60 is 50 pixels into the track, so the value is 50. The fill then ends at 60, and the
    // thumb, 10 wide, is centred there from 55 to 65.
    slider->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(60, 20));
    slider->Send(WM_LBUTTONUP, 0, At(60, 20));
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(fill->GetRect().right, 60);
    EXPECT_EQ(thumb->GetRect().left, 55);
    EXPECT_EQ(thumb->GetRect().right, 65);

    // Dragging the thumb follows the mouse wherever it goes, within the range.
    slider->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(60, 12));
    slider->Send(WM_MOUSEMOVE, MK_LBUTTON, At(90, 12));
    EXPECT_EQ(slider->GetValue(), 80);
    // 300 is far outside the control. The drag goes on and the value stops at the maximum.
    slider->Send(WM_MOUSEMOVE, MK_LBUTTON, At(300, 12));
    EXPECT_EQ(slider->GetValue(), 100);
    slider->Send(WM_LBUTTONUP, 0, At(300, 12));
    // A move without a drag must not change the value; x 30 would otherwise make it 20.
    slider->Send(WM_MOUSEMOVE, 0, At(30, 12));
    EXPECT_EQ(slider->GetValue(), 100) << "the drag ended with the release";

    // At the maximum the plus button changes nothing and asks no repaint.
    host.repaints.clear();
    slider->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(115, 35));
    slider->Send(WM_LBUTTONUP, 0, At(115, 35));
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_TRUE(host.repaints.empty());
    slider->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 35));
    slider->Send(WM_LBUTTONUP, 0, At(5, 35));
    EXPECT_EQ(slider->GetValue(), 99);
    EXPECT_FALSE(host.repaints.empty());

    // One turn of the wheel over the track is one step, though the track hands the wheel back.
    slider->Send(WM_MOUSEMOVE, 0, At(60, 20));
    // A forward turn lowers the value and a backward turn raises it. The answer 1 says that the
    // slider used the wheel, unlike the plain panel, which answers 0.
    EXPECT_EQ(slider->Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(WHEEL_DELTA)), At(60, 20)), 1);
    EXPECT_EQ(slider->GetValue(), 98);
    EXPECT_EQ(slider->Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), At(60, 20)), 1);
    EXPECT_EQ(slider->GetValue(), 99);

    // A maximum of 0 puts everything at the start.
    slider->SetAttribute("max_value", "0", FALSE);
    // The value is held to the new maximum, so 40 becomes 0, and the fill shrinks to no width
    // instead of dividing by zero.
    slider->SetValue(40, true);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(fill->GetRect().right, fill->GetRect().left);
}

// In the first half the track runs from 10 to 10. No mouse position can be turned into a value
// then, so a press and a drag leave 30 as it was.
TEST(LmSliderViewEx, ATrackWithoutWidthOrARemovedTrackLeavesTheValue) {
    auto flat = LoadControl<CLmSliderViewEx>(R"(<sliderviewex current_value="30">
        <dlg id="3" pos="10,15,10,25"/><dlg id="5" pos="0,10,w10,h20"/></sliderviewex>)",
                                             RECT{0, 0, 120, 40});
    flat->Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 12));
    flat->Send(WM_MOUSEMOVE, MK_LBUTTON, At(60, 12));
    EXPECT_EQ(flat->GetValue(), 30);

    auto slider = LoadControl<CLmSliderViewEx>(kSlider, RECT{0, 0, 120, 40});
    // The children are found by id when they are needed, so the slider must cope with one that has
    // been deleted.
    ASSERT_EQ(slider->RemoveChildById(3, TRUE), 1);
    // The value does not depend on the track: it is still taken over, and only the thumb has
    // nowhere to go.
    slider->SetValue(70, true);
    EXPECT_EQ(slider->GetValue(), 70);
    EXPECT_FALSE(slider->FindChildByCmdID(5)->IsVisible(false)) << "without a track the thumb goes";
}

// The control starts at x 20 and is 200 wide, so its offset has to be part of every expected
// position. A value of 25 ends the fill at 20 + 200 * 25 / 100 = 70.
TEST(LmComposeProgress, PlacesFillAndMarkerByItsValue) {
    auto progress = LoadControl<LmComposeProgress>(R"(<composeprogress>
        <dlg id="1" pos="0,0,-0,-0"/><dlg id="2" pos="0,0,-0,-0"/><dlg id="3" pos="0,0,w10,-0"/>
      </composeprogress>)",
                                                   RECT{20, 0, 220, 10});
    CLmWindow* fill = progress->FindChildByCmdID(2);
    CLmWindow* marker = progress->FindChildByCmdID(3);
    progress->SetAttribute("value", "150", FALSE);
    // 150 is cut to the maximum of 100. The fill then ends at 220, and the marker, 10 wide, is
    // centred on that edge and starts at 215.
    EXPECT_EQ(progress->GetValue(), 100u);
    EXPECT_EQ(fill->GetRect().right, 220);
    EXPECT_EQ(marker->GetRect().left, 215);
    progress->SetAttribute("value", "25", FALSE);
    EXPECT_EQ(fill->GetRect().right, 70);
    // Read as unsigned, -1 is larger than any maximum, so it ends at 100 and not at 0.
    progress->SetAttribute("value", "-1", FALSE);
    EXPECT_EQ(progress->GetValue(), 100u) << "compared unsigned";
    // Without a range the fill is empty at the left edge, 20, and the marker is centred there,
    // from 15 on.
    progress->SetAttribute("max_value", "0", FALSE);
    EXPECT_EQ(fill->GetRect().right, 20);
    EXPECT_EQ(marker->GetRect().left, 15);
}

// A wanted page that is hidden or does not exist gives way to the first page that has a head. With
// "100", both cursel 0 and cursel 7 therefore end at page 1.
TEST(LmTabCtrl, ShowsTheCurrentPageAfterBuildingThePages) {
    const struct {
        const char* what;
        const char* cursel;
        // One character for each page, copied into that page's hide attribute.
        const char* hides;  // "1" for a page without a head
        int current;
    } cases[] = {
        {"first", "0", "000", 0},          {"second", "1", "000", 1},       {"first hidden", "0", "100", 1},
        {"current hidden", "2", "001", 0}, {"past the end", "7", "100", 1}, {"negative", "-1", "000", 0},
    };
    for (const auto& c : cases) {
        std::string xml = std::string("<tabctrl cursel=\"") + c.cursel + "\" tabwidth=\"20\" tabheight=\"10\">";
        for (int i = 0; i < 3; ++i)
            xml += std::string("<tab id=\"") + char('1' + i) + "\" hide=\"" + c.hides[i] + "\"/>";
        xml += "<img id=\"9\"/></tabctrl>";
        auto tabs = LoadControl<CLmTabCtrl>(xml, RECT{0, 0, 100, 60});
        // Stops here if the count is wrong, because the loop below asks for pages 0 to 2.
        ASSERT_EQ(tabs->PageCount(), 3) << c.what << ": only tab elements become pages";
        EXPECT_EQ(tabs->CurrentIndex(), c.current) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->Page(i)->IsVisible(false), i == c.current) << c.what << " " << i;
        // The current page fills exactly the frame that the heads leave free.
        EXPECT_TRUE(::EqualRect(&tabs->Page(c.current)->GetRect(), &tabs->FrameRect())) << c.what;
    }
}

// Along the row a head starts at the control's edge plus 5 plus before * (40 + 5), so two heads in
// front give 10 + 5 + 90 = 105. In a column the height counts: 20 + 5 + 2 * (20 + 5) = 75. The
// frame begins 3 pixels after the heads, at 20 + 20 + 3 = 43 or 10 + 40 + 3 = 53.
TEST(LmTabCtrl, PlacesHeadsInARowOrAColumn) {
    const RECT control{10, 20, 210, 120};
    const struct {
        LmTabAlign align;
        // How many heads stand in front of this one. A page without a head does not count, so this
        // can be less than the page's index.
        int before;
        RECT head;
        RECT frame;
    } cases[] = {
        {LmTabAlign::Top, 0, {15, 20, 55, 40}, {10, 43, 210, 120}},
        {LmTabAlign::Top, 2, {105, 20, 145, 40}, {10, 43, 210, 120}},
        {LmTabAlign::Left, 2, {10, 75, 50, 95}, {53, 20, 210, 120}},
    };
    for (const auto& c : cases) {
        const RECT head = LmTabHeadRect(control, SIZE{40, 20}, c.before, 5, 5, c.align);
        const RECT frame = LmTabFrameRect(control, SIZE{40, 20}, 3, c.align);
        EXPECT_TRUE(::EqualRect(&head, &c.head)) << c.before << " " << head.left << "," << head.top;
        EXPECT_TRUE(::EqualRect(&frame, &c.frame)) << c.before;
    }
}

TEST(LmLineViewEx, DrawsInTheColourOfItsState) {
    auto line =
        LoadControl<CLmLineViewEx>(R"(<lineviewex linecolor="ff0000" hover_linecolor="8000ff00"/>)", RECT{0, 0, 20, 4});
    EXPECT_EQ(line->LineColour(), 0xFFFF0000u) << "six digits are opaque";
    // Entering or leaving a state needs a repaint only if that state has another colour than the
    // line itself.
    EXPECT_TRUE(line->NeedRedrawOnState()) << "the hover colour differs";
    line->ModifyState(LMS_HOVER, 0);
    EXPECT_EQ(line->LineColour(), 0x8000FF00u) << "eight digits keep their alpha";
    CLmBitmap target;
    ASSERT_TRUE(target.Create(20, 4));
    target.Clear();
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(dc.get(), target.Handle());
    line->Paint(dc.get(), nullptr);
    // The target was cleared to nothing, so the pixel keeps the line's own alpha.
    EXPECT_EQ(Alpha(target.GetPixel(10, 1)), 0x80);
    // A lower bound, since green scaled by an alpha of 0x80 comes out near 0x80 and may be
    // rounded.
    EXPECT_GT(Green(target.GetPixel(10, 1)), 0x70);

    auto plain =
        LoadControl<CLmLineViewEx>(R"(<lineviewex linecolor="ff0000" push_linecolor="ff0000"/>)", RECT{0, 0, 20, 4});
    EXPECT_FALSE(plain->NeedRedrawOnState()) << "a pushed colour equal to the line changes nothing";
    // An unknown attribute is reported as a failure and not silently dropped.
    EXPECT_EQ(plain->SetAttribute("thickness", "3", FALSE), E_FAIL);
}

// 0 degrees runs to the right, 90 downwards and 180 to the left. At 45 the top right and bottom
// left corners both lie halfway, so both show the middle colour.
TEST(LinearGradientCtrl, RunsAlongItsAngle) {
    // The colours one pixel inside the corners and not the pure ends: at pixel 1 of 80 red has
    // already lost about 255 / 80, or 3, and blue has gained as much.
    constexpr uint32_t kStart = 0xFFFC0003, kStop = 0xFF0600F9, kMiddle = 0xFF81007E;
    const struct {
        const char* angle;
        uint32_t topLeft, topRight, bottomLeft;
    } cases[] = {
        {"0", kStart, kStop, kStart},
        {"45", kStart, kMiddle, kMiddle},
        {"90", kStart, kStart, kStop},
        {"180", kStop, kStart, kStop},
    };
    for (const auto& c : cases) {
        // The two colours are written differently on purpose of coverage: both plain digits and
        // digits after 0x are read.
        auto gradient = LoadControl<LinearGradientCtrl>(
            std::string(R"(<lineargradient startcolor="ff0000" stopcolor="0x0000ff" angle=")") + c.angle + "\"/>",
            RECT{0, 0, 80, 80});
        CLmBitmap target;
        ASSERT_TRUE(target.Create(80, 80));
        target.Clear();
        rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
        rz::SelectedObject selected(dc.get(), target.Handle());
        gradient->Paint(dc.get(), nullptr);
        // Compares alpha, red, green and blue one by one and allows each a difference of 8, since
        // the exact steps of a gradient depend on rounding.
        auto alike = [](uint32_t a, uint32_t b) {
            for (int shift : {0, 8, 16, 24})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
            return true;
        };
        EXPECT_PRED2(alike, target.GetPixel(1, 1), c.topLeft) << c.angle;
        EXPECT_PRED2(alike, target.GetPixel(78, 1), c.topRight) << c.angle;
        EXPECT_PRED2(alike, target.GetPixel(1, 78), c.bottomLeft) << c.angle;
    }
}

TEST(LmIconWnd, LoadsANewIconWhenItsSourceChanges) {
    // The system's icon names are small integers in the shape of pointers, so they can be written
    // as a decimal number into src. With oem set, that number names a system icon.
    const auto application = reinterpret_cast<uintptr_t>(IDI_APPLICATION);
    const auto error = reinterpret_cast<uintptr_t>(IDI_ERROR);
    auto icon =
        LoadControl<CLmIconWnd>("<icon oem=\"1\" src=\"" + std::to_string(application) + "\"/>", RECT{0, 0, 32, 32});
    // A system icon is shared, so loading it again gives the same handle and the two can be
    // compared directly.
    EXPECT_EQ(icon->Icon(), ::LoadIconW(nullptr, IDI_APPLICATION));
    icon->SetAttribute("src", std::to_string(error).c_str(), FALSE);
    CLmBitmap target;
    ASSERT_TRUE(target.Create(32, 32));
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(dc.get(), target.Handle());
    icon->Paint(dc.get(), nullptr);
    EXPECT_EQ(icon->Icon(), ::LoadIconW(nullptr, IDI_ERROR));
    // Rules out that the comparison above held only because both loads failed.
    EXPECT_NE(icon->Icon(), nullptr);
    auto missing = LoadControl<CLmIconWnd>(R"(<icon src="4711"/>)", RECT{0, 0, 16, 16});
    EXPECT_EQ(missing->Icon(), nullptr) << "no such resource in the module: nothing to draw";
    // Painting without an icon has to pass quietly.
    missing->Paint(dc.get(), nullptr);
}

// A host window with tabs, radios in two dialogs, a check box, lines and a gradient.
constexpr uint32_t kBackground = 0xFFF0F0F0;
// Each state and page has a colour of its own, so a single pixel tells which picture was drawn.
constexpr uint32_t kHeadNormal = 0xFFC00000;
constexpr uint32_t kHeadHover = 0xFF00C000;
constexpr uint32_t kHeadCurrent = 0xFF0000C0;
constexpr uint32_t kPageOne = 0xFF808000;
constexpr uint32_t kPageThree = 0xFF008080;
constexpr uint32_t kBox = 0xFFFFFFFF;
constexpr uint32_t kBoxChecked = 0xFF202020;

// Each src is the name of a PNG that SetUp writes into the scratch folder. The layout gives its
// radios no skin, so they rely on the cmn_radio names, while the check boxes name c_box
// themselves. Both use the same two pictures.
const char kSkins[] = R"(<skins>
  <png name="c_bg" src="9501"/>
  <png name="c_tab" src="9502" subwidth="40"/>
  <png name="c_page1" src="9503"/>
  <png name="c_page3" src="9504"/>
  <png name="cmn_radio" src="9505"/>
  <png name="cmn_radio_check" src="9506"/>
  <png name="c_box" src="9505"/>
  <png name="c_box_check" src="9506"/>
</skins>)";

// Page B is hidden and has no head, so the head of C follows that of A at x 40 to 80. The heads
// are 20 high, which leaves the pages y 20 to 100. The check box at 10,10 in page C therefore lies
// at 10,30 to 70,50 in the window.
const char kLayout[] = R"(<layer width="320" height="200" appwin="0" noborder="1" nomove="1" resize="0" layered="1">
  <body width="full" height="full">
    <img pos="0,0,-0,-0" skin="c_bg" transparent="1"/>
    <tabctrl id="200" pos="0,0,200,100" tabwidth="40" tabheight="20" tabskin="c_tab">
      <tab id="201" title="A"><img pos="0,0,-0,-0" skin="c_page1" transparent="1"/></tab>
      <tab id="202" title="B" hide="1"/>
      <tab id="203" title="C"><img pos="0,0,-0,-0" skin="c_page3" transparent="1"/><check id="204" pos="10,10,w60,h20" skin="c_box" skin_check="c_box_check"/></tab>
    </tabctrl>
    <dlg pos="0,110,100,130"><radio id="301" pos="0,0,-0,-0"/></dlg>
    <dlg pos="100,110,200,130"><radio id="302" pos="0,0,-0,-0"/></dlg>
    <check id="401" pos="0,140,100,160" skin="c_box" skin_check="c_box_check" checkbox_size="16" checkbox_sizeH="0"/>
    <lineargradient id="501" pos="220,100,300,180" startcolor="ff0000" stopcolor="0000ff" angle="90"/>
    <hrex id="502" pos="220,20,300,20" size="3" class="c_line"/>
  </body>
</layer>)";

// A host that keeps the click and tab notifications and can refuse selections.
class TabView : public CLmDialogViewEx {
public:
    // Library notifications as code and control id.
    std::vector<std::pair<UINT, uint32_t>> records;
    std::vector<LmTabNotify> tabs;
    // When set, the next selections are answered with a refusal and the tab control must stay on
    // its page.
    bool refuse = false;

protected:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // Library notifications are told apart by wParam. The id has to be tested before
            // lParam is read as an LmNotify, since other notifications carry other structures.
            // Requests to repaint are left out of the records.
            if (wParam == WPARAM(lm::kLibraryNotifyId) && header->code != lm::kNotifyInvalidate)
                records.emplace_back(header->code, reinterpret_cast<const LmNotify*>(lParam)->id);
            if (wParam != WPARAM(lm::kLibraryNotifyId) &&
                (header->code == CLmTabCtrl::kNotifySelect || header->code == CLmTabCtrl::kNotifyHoverChange)) {
                auto* record = reinterpret_cast<LmTabNotify*>(lParam);
                // A copy is kept, because the record belongs to the sender. It is taken before the
                // answer is written, so result in the copy is the one that was sent.
                tabs.push_back(*record);
                // The answer goes back through the sender's own record: a result other than 0
                // refuses the selection.
                if (refuse && header->code == CLmTabCtrl::kNotifySelect) record->result = 1;
                return true;
            }
        }
        // Library notifications arrive here even after being recorded, so recording does not
        // change how the view handles them.
        return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

// Runs against a visible window with the real mouse pointer, so the desktop must be available, and
// another window on top or a moving mouse would disturb the tests.
class ControlsInAHost : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters from here on: folder, pictures, skins and styles, then the layer that
        // names them, then the window.
        UseOnly(folder);
        // Makes a painter that gives every pixel the same colour. The inner lambda copies the
        // colour, as the parameter is gone by the time the painter runs.
        auto solid = [](uint32_t c) { return [c](int, int) { return c; }; };
        ASSERT_TRUE(WritePng(folder / L"9501.png", 320, 200, solid(kBackground)));
        // Three head pictures of 40 pixels side by side, matching the subwidth of c_tab: normal,
        // hovered, current.
        ASSERT_TRUE(WritePng(folder / L"9502.png", 120, 20, [](int x, int) {
            return x < 40 ? kHeadNormal : x < 80 ? kHeadHover : kHeadCurrent;
        }));
        ASSERT_TRUE(WritePng(folder / L"9503.png", 200, 80, solid(kPageOne)));
        ASSERT_TRUE(WritePng(folder / L"9504.png", 200, 80, solid(kPageThree)));
        ASSERT_TRUE(WritePng(folder / L"9505.png", 12, 12, solid(kBox)));
        ASSERT_TRUE(WritePng(folder / L"9506.png", 12, 12, solid(kBoxChecked)));
        ASSERT_TRUE(LmSkinTable::Instance().LoadSkinsFromText(kSkins));
        ASSERT_TRUE(LmStylePool::Instance().LoadStylesFromText(
            R"(<style><class name="c_line" crbg="0000ff" alphabg="255"/></style>)"));
        ASSERT_TRUE(view.LoadLayer(kLayout));
        window = view.CreateViewWnd(nullptr);
        ASSERT_NE(window, nullptr);
        ::SetWindowPos(window, HWND_TOPMOST, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        tabs = dynamic_cast<CLmTabCtrl*>(view.FindChildByCmdID(200));
        ASSERT_NE(tabs, nullptr);
    }
    // The window goes first, so no control is left that could still paint with skins and styles
    // from the emptied tables.
    void TearDown() override {
        view.DestroyViewWnd();
        ResetTables();
    }

    CLmBitmap Snapshot() { return PrintClient(window, 320, 200); }

    // The system's mouse, moved to a point of the client area.
    void MoveTo(int x, int y) {
        // The tests use client coordinates, while the pointer is placed in screen coordinates.
        POINT screen{x, y};
        ::ClientToScreen(window, &screen);
        ::SetCursorPos(screen.x, screen.y);
        INPUT input{};
        input.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 over the primary screen. On a screen 1920
        // wide, pixel 1919 becomes 1919 * 65535 / 1919 = 65535.
        input.mi.dx = screen.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = screen.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &input, sizeof(input));
    }
    void Button(DWORD flag) {
        // Carries no position; the button acts wherever the pointer is, so MoveTo has to come
        // first.
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        ::SendInput(1, &input, sizeof(input));
    }
    // Presses at one point and releases at another; answers whether `done` held afterwards.
    bool Drag(POINT from, POINT to, const std::function<bool()>& done) {
        MoveTo(from.x, from.y);
        Button(MOUSEEVENTF_LEFTDOWN);
        // A plain click has equal points and needs no second move.
        if (to.x != from.x || to.y != from.y) MoveTo(to.x, to.y);
        Button(MOUSEEVENTF_LEFTUP);
        // The input above is only queued. The window sees it while messages are pumped here, so
        // nothing may be checked before this call.
        return PumpUntil(done);
    }
    bool Click(int x, int y, const std::function<bool()>& done) { return Drag({x, y}, {x, y}, done); }
    // Answers whether at least `times` matching notifications have been kept since the records
    // were last cleared; more of them also count as true.
    bool Notified(UINT code, uint32_t id, size_t times = 1) {
        size_t n = 0;
        for (const auto& r : view.records)
            if (r == std::pair{code, id}) ++n;
        return n >= times;
    }
    bool Clicked(uint32_t id, size_t times = 1) { return Notified(lm::kNotifyClick, id, times); }
    // The id must exist in the layout, because the control found is used at once.
    bool Checked(uint32_t id) { return (view.FindChildByCmdID(id)->GetState() & LMS_CHECKED) != 0; }

    ScratchFolder folder;
    TabView view;
    HWND window = nullptr;
    // Borrowed from the view, which owns the control.
    CLmTabCtrl* tabs = nullptr;
};

TEST_F(ControlsInAHost, TabsSwitchPagesAndAskTheHostFirst) {
    CLmBitmap shot = Snapshot();
    // Saves the picture for a person to look at, only when the variable is set; the checks do not
    // depend on it.
    if (const wchar_t* snapshots = _wgetenv(L"LMUI_SNAPSHOT_DIR"))
        SavePng(shot, std::wstring(snapshots) + L"\\controls.png");
    EXPECT_EQ(shot.GetPixel(5, 5), kHeadCurrent) << "the first head is current";
    EXPECT_EQ(shot.GetPixel(45, 5), kHeadNormal) << "the hidden page has no head: the third follows";
    EXPECT_EQ(shot.GetPixel(100, 60), kPageOne);

    // Hovering the other head tells the host and lights it.
    MoveTo(60, 10);
    // Answers the page's index and not the head's place in the row: the second head shown belongs
    // to page 2.
    ASSERT_TRUE(PumpUntil([&] { return tabs->HoveredHead() == 2; }));
    EXPECT_EQ(Snapshot().GetPixel(45, 5), kHeadHover);
    ASSERT_FALSE(view.tabs.empty());
    EXPECT_EQ(view.tabs.back().header.code, CLmTabCtrl::kNotifyHoverChange);
    EXPECT_EQ(view.tabs.back().id, 200u);
    EXPECT_EQ(view.tabs.back().newIndex, 2);
    // No head was hovered before, which is -1 and not 0, because 0 is the first page.
    EXPECT_EQ(view.tabs.back().oldIndex, -1);

    // A refused selection keeps the page.
    view.refuse = true;
    view.tabs.clear();
    // A refusal changes nothing that could be seen on the window, so the wait is for the
    // notification itself.
    ASSERT_TRUE(Click(60, 10, [&] { return !view.tabs.empty() && view.tabs.back().header.code == 5; }));
    EXPECT_EQ(tabs->CurrentIndex(), 0);

    view.refuse = false;
    ASSERT_TRUE(Click(70, 15, [&] { return tabs->CurrentIndex() == 2; }));
    EXPECT_EQ(view.tabs.back().newIndex, 2);
    EXPECT_EQ(view.tabs.back().oldIndex, 0);
    CLmBitmap switched = Snapshot();
    EXPECT_EQ(switched.GetPixel(45, 5), kHeadCurrent);
    EXPECT_EQ(switched.GetPixel(5, 5), kHeadNormal);
    EXPECT_EQ(switched.GetPixel(150, 60), kPageThree);

    // A press in the frame reaches the page: its check box switches.
    ASSERT_TRUE(Click(30, 40, [&] { return Checked(204); }));
    EXPECT_TRUE(Clicked(204));
    // The box is 12 pixels square and centred in a height of 20, so it covers 10,34 to 22,46.
    EXPECT_EQ(Snapshot().GetPixel(14, 40), kBoxChecked);

    // The current head takes no selection.
    view.tabs.clear();
    ASSERT_TRUE(Click(60, 10, [&] { return Clicked(200); }));
    MoveTo(20, 10);
    // Input is handled in order, so once this later hover shows, the click before it has been
    // dealt with and any selection would be in the list.
    ASSERT_TRUE(PumpUntil([&] { return tabs->HoveredHead() == 0; }));
    // Hover changes are allowed in the list; only a selection would be wrong.
    for (const auto& t : view.tabs) EXPECT_NE(t.header.code, CLmTabCtrl::kNotifySelect);
}

// Each radio is the only one in its dialog, so unchecking the other has to reach beyond the
// radio's own parent.
TEST_F(ControlsInAHost, RadiosInDifferentDialogsUncheckEachOther) {
    ASSERT_TRUE(Click(50, 120, [&] { return Checked(301) && Clicked(301); }));
    EXPECT_FALSE(Checked(302));
    CLmBitmap shot = Snapshot();
    // 12 pixels centred in y 110 to 130 cover 114 to 126, so 120 is in the box and 111 is above
    // it.
    EXPECT_EQ(shot.GetPixel(5, 120), kBoxChecked) << "the box is centred in the 20-pixel height";
    EXPECT_EQ(shot.GetPixel(5, 111), kBackground);
    EXPECT_EQ(shot.GetPixel(105, 120), kBox);

    ASSERT_TRUE(Click(150, 120, [&] { return Checked(302) && Clicked(302); }));
    EXPECT_FALSE(Checked(301));
    // The state does not change this time, so the test waits for the second click notification.
    ASSERT_TRUE(Click(180, 115, [&] { return Clicked(302, 2); }));
    EXPECT_TRUE(Checked(302)) << "a checked radio stays checked";
}

TEST_F(ControlsInAHost, ACheckBoxTogglesOnlyWhenReleasedOverIt) {
    ASSERT_TRUE(Click(50, 150, [&] { return Checked(401) && Clicked(401); }));
    CLmBitmap shot = Snapshot();
    // 16 pixels centred in y 140 to 160 begin at 142, so this is the first row of the box and 141
    // is still background. A checkbox_sizeH of 0 takes the width as the height, and the 12-pixel
    // picture is stretched to fit.
    EXPECT_EQ(shot.GetPixel(8, 142), kBoxChecked) << "a square box of checkbox_size";
    EXPECT_EQ(shot.GetPixel(8, 141), kBackground);
    EXPECT_EQ(shot.GetPixel(17, 150), kBackground);

    // Pressed over it, released outside: no toggle and no click.
    view.records.clear();
    // The leave notification shows that the release outside has been handled; only then does the
    // unchanged state mean something.
    ASSERT_TRUE(Drag({70, 155}, {70, 190}, [&] { return Notified(lm::kNotifyLeave, 401); }));
    EXPECT_TRUE(Checked(401));
    EXPECT_FALSE(Clicked(401, 2));
    // A full click afterwards still toggles, so the abandoned press left nothing behind.
    ASSERT_TRUE(Click(90, 145, [&] { return !Checked(401); }));
}

TEST_F(ControlsInAHost, LinesPaintInTheirStyleColour) {
    CLmBitmap shot = Snapshot();
    // The line's position has no height, so its 3 pixels come from the size attribute. y 25 lies
    // clear of them.
    EXPECT_EQ(shot.GetPixel(260, 20), 0xFF0000FFu) << "a horizontal line in the style's colour";
    EXPECT_EQ(shot.GetPixel(260, 25), kBackground);
}

}  // namespace
