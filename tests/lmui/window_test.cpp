// Windows, dialogs and the factory: placement, visibility, hit-testing, attributes and groups.
#include "lm_fixture.h"

#include "lmui/lm_control_creator.h"
#include "lmui/lm_dialog.h"
#include "lmui/lm_image_wnd.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_window_map.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace {
using namespace lmtest;

// A dialog loaded from XML and placed at `rect`.
std::unique_ptr<CLmDialog> LoadDialog(const char* xml, RECT rect, IContainer* host = nullptr,
                                      ILmControlCreator* creator = nullptr) {
    TiXmlDocument document;
    document.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    auto dialog = std::make_unique<CLmDialog>();
    // Host and creator are set before Load because the children are made during loading, and tags
    // such as listwnd need the creator.
    dialog->SetAnimationTimeline(host);
    dialog->SetControlCreator(creator);
    dialog->Load(document.RootElement());
    // WINDOWPOS holds a size, not a second corner: the rect 10, 20, 210, 120 becomes 200 by 100 at
    // (10, 20).
    WINDOWPOS position{};
    position.x = rect.left;
    position.y = rect.top;
    position.cx = rect.right - rect.left;
    position.cy = rect.bottom - rect.top;
    dialog->SetAttribute("pos", "0,0,-0,-0", TRUE);
    // This message gives the dialog its rectangle and places the children inside it, so they have
    // no usable rectangles before it.
    dialog->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return dialog;
}

bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

TEST(LmWindow, PlacesChildrenFromTheirPositionAndSize) {
    auto dialog = LoadDialog(R"(<dlg>
        <dlg id="1" pos="0,0,-0,-0"/>
        <dlg id="2" pos="-30,10,-0,40"/>
        <dlg id="3" pos="|-10,0,|10,20"/>
        <dlg id="4" pos="5,6" width="50" height="20"/>
        <dlg id="5" width="full" height="12"/>
        <dlg id="6" pos="1,2,3"/>
      </dlg>)",
                             RECT{10, 20, 210, 120});
    // Expected rectangles share the parent's coordinates and aren't relative to it. The parent
    // spans x 10 to 210, so -30 gives 180, and a bar counts from the centre at 110, so |-10 gives
    // 100. Two numbers set only a corner and leave the size empty, even with width and height
    // given. Three numbers are no valid position and leave an empty rectangle at the parent's
    // corner.
    const struct {
        uint32_t id;
        RECT rect;
    } cases[] = {
        {1, {10, 20, 210, 120}}, {2, {180, 30, 210, 60}}, {3, {100, 20, 120, 40}},
        {4, {15, 26, 15, 26}},   {5, {10, 20, 210, 32}},  {6, {10, 20, 10, 20}},
    };
    for (const auto& c : cases) {
        CLmWindow* child = dialog->FindChildByCmdID(c.id);
        ASSERT_NE(child, nullptr) << c.id;
        EXPECT_TRUE(SameRect(child->GetRect(), c.rect))
            << c.id << ": " << child->GetRect().left << "," << child->GetRect().top << "," << child->GetRect().right
            << "," << child->GetRect().bottom;
    }
    // A window given "pos" after loading is placed again at once.
    dialog->FindChildByCmdID(3)->SetAttribute("pos", "0,0,w40,h30", FALSE);
    // The w and h forms are sizes: 10 + 40 = 50 and 20 + 30 = 50.
    EXPECT_TRUE(SameRect(dialog->FindChildByCmdID(3)->GetRect(), RECT{10, 20, 50, 50}));
}

TEST(LmWindow, AWindowOfAHiddenParentIsNotVisibleAndAsksNoRepaint) {
    FakeHost host;
    auto dialog = LoadDialog(R"(<dlg><dlg id="1" show="0"><dlg id="2" pos="0,0,10,10"/></dlg><dlg id="3"/></dlg>)",
                             RECT{0, 0, 100, 100}, &host);
    CLmWindow* inner = dialog->FindChildByCmdID(2);
    ASSERT_NE(inner, nullptr);
    // With true the parents are asked as well; with false only the window's own flag counts, and
    // that one is still set.
    EXPECT_FALSE(inner->IsVisible(true));
    EXPECT_TRUE(inner->IsVisible(false));
    inner->NotifyInvalidate();
    EXPECT_TRUE(host.repaints.empty());
    // Showing the parent is enough, as the inner window was never hidden itself. Exactly one
    // repaint is expected afterwards, with the inner window's rectangle.
    dialog->FindChildByCmdID(1)->Send(WM_SHOWWINDOW, TRUE);
    inner->NotifyInvalidate();
    ASSERT_EQ(host.repaints.size(), 1u);
    EXPECT_TRUE(SameRect(host.repaints[0], RECT{0, 0, 10, 10}));
}

TEST(LmWindow, RefusesUnknownAttributesAndKeepsBadChoices) {
    CLmDialog dialog;
    EXPECT_EQ(dialog.SetAttribute("no_such", "1", FALSE), E_FAIL);
    EXPECT_EQ(dialog.SetAttribute("onlydrawchild", "1", FALSE), S_OK);
    EXPECT_EQ(dialog.SetAttribute("valign", "middle", FALSE), S_OK);
    CLmImageWnd image;
    // S_OK means that the attribute's name is known. It says nothing about the value: no skin
    // called "a" is loaded here.
    EXPECT_EQ(image.SetAttribute("skin", "a", FALSE), S_OK);
    EXPECT_EQ(image.SetAttribute("onlydrawchild", "1", FALSE), E_FAIL) << "a dialog's attribute, not an image's";
    EXPECT_EQ(image.SetAttribute("id", "12", FALSE), S_OK) << "the window base answers first";
    EXPECT_EQ(image.GetId(), 12u);
}

TEST(LmDialog, HitTestsFloatingFirstAndSkipsTransparentChildren) {
    auto dialog = LoadDialog(R"(<dlg>
        <dlg id="1" pos="0,0,50,50"/>
        <dlg id="2" pos="0,0,50,50" float="1"/>
        <dlg id="3" pos="60,0,100,50"/>
        <dlg id="4" pos="60,0,100,50" transparent="1"/>
        <dlgbtn id="5" pos="0,60,50,100"><dlg id="6" pos="0,0,-0,-0"/></dlgbtn>
        <dlg id="7" pos="60,60,100,100"><dlg id="8" pos="0,0,-0,-0"/></dlg>
      </dlg>)",
                             RECT{0, 0, 100, 100});
    // At (10, 10) the floating 2 wins over 1, and at (70, 10) the transparent 4 is passed over for
    // 3. At (10, 70) the button answers for its child 6, while at (70, 70) the plain dialog 7 lets
    // its child 8 answer. (55, 55) meets no child, so the dialog itself is hit, with id 0.
    const struct {
        POINT point;
        uint32_t id;
    } cases[] = {{{10, 10}, 2}, {{70, 10}, 3}, {{10, 70}, 5}, {{70, 70}, 8}, {{55, 55}, 0}};
    for (const auto& c : cases) {
        // HitTest returns a handle, which the window map turns back into an object.
        CLmWindow* hit = CLmWindowMap::Instance().Find(dialog->HitTest(c.point.x, c.point.y, TRUE));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetId(), c.id) << c.point.x << "," << c.point.y;
    }
    // Outside the dialog the handle itself is 0, unlike a hit on the dialog, whose command id is
    // 0.
    EXPECT_EQ(dialog->HitTest(150, 10, TRUE), 0u);
}

TEST(LmControlFactory, KnowsItsTagsCaseSensitively) {
    // Declared before the dialogs, so it outlives the one that holds a pointer to it.
    CLmControlCreator creator;
    CLmDialog plain, extended;
    extended.SetControlCreator(&creator);
    const struct {
        const char* tag;
        const char* plainClass;
        const char* extendedClass;
    } cases[] = {
        {"dlg", "dlg", "dlg"},           {"text", "text", "text"},
        {"button", "button", "button"},  {"img", "img", "img"},
        {"dlgbtn", "dlgbtn", "dlgbtn"},  {"Dlg", nullptr, nullptr},
        {"listwnd", nullptr, "listwnd"}, {"expendimg", nullptr, "expendimg"},
        {"blink", nullptr, nullptr},     {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Every tag is tried on both dialogs. Only listwnd and expendimg differ: they need the
        // creator.
        for (auto [dialog, expected] : {std::pair{&plain, c.plainClass}, std::pair{&extended, c.extendedClass}}) {
            // The caller owns the control that CreateControl returns.
            std::unique_ptr<CLmWindow> made(LmControlFactory::CreateControl(dialog, c.tag));
            EXPECT_EQ(made != nullptr, expected != nullptr) << c.tag;
            // EXPECT doesn't stop the test, so this keeps a failed case from reading a null
            // control or name.
            if (made && expected) {
                EXPECT_STREQ(made->GetObjectClass(), expected) << c.tag;
            }
        }
    }
    // A list inside a plain dialog of an extended host is still made: dialogs pass the creator on.
    auto dialog =
        LoadDialog(R"(<dlg><dlg id="1"><listwnd id="2"/></dlg></dlg>)", RECT{0, 0, 50, 50}, nullptr, &creator);
    EXPECT_NE(dynamic_cast<CLmListWnd*>(dialog->FindChildByCmdID(2)), nullptr);
}

TEST(LmImageBtn, GroupsCheckOneButtonAtATime) {
    auto dialog = LoadDialog(R"(<dlg>
        <imgbtn id="1" group="g" pos="0,0,10,10"/><imgbtn id="2" group="g" pos="10,0,20,10"/>
        <imgbtn id="3" group="g" pos="20,0,30,10"/>
      </dlg>)",
                             RECT{0, 0, 30, 10});
    // Collects the ids in ascending order, so a second checked button would show up as an extra
    // entry.
    auto checked = [&] {
        std::vector<uint32_t> ids;
        for (uint32_t id : {1u, 2u, 3u})
            if (dialog->FindChildByCmdID(id)->GetState() & LMS_CHECKED) ids.push_back(id);
        return ids;
    };
    // The release alone toggles the button; no press has to come before it.
    dialog->FindChildByCmdID(1)->Send(WM_LBUTTONUP);
    EXPECT_EQ(checked(), (std::vector<uint32_t>{1}));
    dialog->FindChildByCmdID(3)->Send(WM_LBUTTONUP);
    EXPECT_EQ(checked(), (std::vector<uint32_t>{3}));
    dialog->FindChildByCmdID(3)->Send(WM_LBUTTONUP);
    EXPECT_TRUE(checked().empty()) << "clicking the checked one unchecks it";
    EXPECT_EQ(CLmWindowMap::Instance().GroupMembers("g").size(), 3u);

    // Loading again joins once; a deleted control leaves the group it joined.
    TiXmlDocument again;
    again.Parse(R"(<imgbtn id="2" group="h"/>)", nullptr, TIXML_ENCODING_UTF8);
    // The new group replaces the old one: button 2 leaves "g", which drops from three members to
    // two, and is the only one in "h".
    dialog->FindChildByCmdID(2)->Load(again.RootElement());
    EXPECT_EQ(CLmWindowMap::Instance().GroupMembers("g").size(), 2u);
    EXPECT_EQ(CLmWindowMap::Instance().GroupMembers("h").size(), 1u);
    // The window map is shared by the whole process, so members left behind would still be there
    // for later tests.
    dialog.reset();
    EXPECT_TRUE(CLmWindowMap::Instance().GroupMembers("g").empty());
    EXPECT_TRUE(CLmWindowMap::Instance().GroupMembers("h").empty());
}

TEST(LmControls, SmallDrawnControlsPaintTheirOwnShapes) {
    ScratchFolder folder;
    UseOnly(folder);
    // Three bands of 10 pixels, red, green and red, so the colour tells which part of the picture
    // was drawn.
    WritePng(folder / L"8101.png", 30, 10, [](int x, int) { return x < 10 || x >= 20 ? 0xFFFF0000u : 0xFF00FF00u; });
    LmSkinTable::Instance().LoadSkinsFromText(R"(<skins><png name="bar" src="8101"/></skins>)");
    LmStylePool::Instance().LoadStylesFromText(R"(<style><class name="half" alphabg="128"/></style>)");
    CLmControlCreator creator;
    auto dialog = LoadDialog(R"(<dlg>
        <expendimg id="1" pos="0,0,60,10" skin="bar" margin_left="10" margin_right="10"/>
        <expendimg id="2" pos="0,20,60,30" skin="bar" margin_left="25" margin_right="25"/>
        <expendimg id="3" pos="0,40,0,50" skin="bar"/>
        <rundrect id="4" pos="70,0,90,20" class="half"/>
        <rundrectpath id="5" pos="70,30,90,50" crline="0000ff" rndwidht="0"/>
      </dlg>)",
                             RECT{0, 0, 100, 60}, nullptr, &creator);
    CLmBitmap target;
    ASSERT_TRUE(target.Create(100, 60));
    // Starts from all zeros, so a pixel that still reads 0 was not painted.
    target.Clear();
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    rz::SelectedObject selected(dc.get(), target.Handle());
    dialog->Paint(dc.get(), nullptr);
    // Both controls share the skin, and each paint sets its own margins first.
    EXPECT_EQ(target.GetPixel(22, 5), 0xFF00FF00u) << "10-pixel caps: the green middle is stretched";
    // Caps are drawn unscaled, so x 22 shows source column 22, which is in the right red band.
    // With 10-pixel caps the same x falls in the stretched middle.
    EXPECT_EQ(target.GetPixel(22, 25), 0xFFFF0000u) << "25-pixel caps: the left cap reaches the red edge";
    EXPECT_EQ(target.GetPixel(5, 45), 0u) << "zero width draws nothing";
    const uint32_t fill = target.GetPixel(80, 10);
    EXPECT_EQ(Alpha(fill), 128) << "white at the style's background alpha";
    // Colours are stored multiplied by alpha: 255 * 128 / 255 = 128.
    EXPECT_EQ(Red(fill), 128);
    EXPECT_EQ(Blue(target.GetPixel(70, 40)), 255) << "a plain rectangle outline";
    EXPECT_EQ(target.GetPixel(80, 40), 0u) << "not filled";
    // There is no fixture here, so the test empties the shared tables itself.
    ResetTables();
}

}  // namespace
