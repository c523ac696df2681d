// The library at work: a small menu-like layout in a real layered host window, painted into a
// 32-bit bitmap and driven with the mouse.
#include "lm_fixture.h"

#include "common/text.h"
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

namespace {
using namespace lmtest;

// Panel pixels have alpha FF and green F6. Green is far above the 0x90 limit of the label scan, so
// bare panel never counts as text.
constexpr uint32_t kPanel = 0xFFF4F6F8;
constexpr uint32_t kIconNormal = 0xFF2E7D32;
constexpr uint32_t kIconHot = 0xFFFFFFFF;

// t_icon is 40 pixels wide with a subwidth of 20, which gives two sub-pictures. SetUp writes no
// 9199.png, so t_missing is a skin that is known by name but has no picture.
const char kSkins[] = R"(<skins>
  <png name="t_bg_up" src="9101"/>
  <png name="t_bg_center" src="9102"/>
  <png name="t_bg_down" src="9103"/>
  <png name="t_icon" src="9104" subwidth="20"/>
  <png name="t_missing" src="9199"/>
</skins>)";

// The hover colour here is the one the tests later expect as 0xFF3BA0F2, so the two must change
// together.
const char kStyles[] = R"(<style>
  <class name="t_text" textmode="24" gdiplus="1" gdipluscalctxt="1" crtext="141414"/>
  <class name="t_item" crbghover="3ba0f2" cursor="hand" alphabg="255" bggdiplus="1"/>
</style>)";

// The labels are spelled as UTF-8 byte escapes, so they don't depend on how the source is saved.
// Rows refer to them by id, as in %str500%.
const char kStrings[] =
    "<string><s id=\"500\">\xE6\xB7\xB1\xE5\xBA\xA6\xE5\x8A\xA0\xE9\x80\x9F</s>"
    "<s id=\"501\">\xE5\x9E\x83\xE5\x9C\xBE\xE6\xB8\x85\xE7\x90\x86</s></string>";

// Negative coordinates count from the right or bottom edge and -0 is the edge itself. The list
// therefore covers x 5 to 180 and y 7 to 120. With 27-pixel rows, row 0 takes y 7 to 34 and row 1
// takes 34 to 61, and all mouse and pixel positions in the tests are derived from this.
const char kLayout[] = R"(<layer width="190" height="120" appwin="0" noborder="1" nomove="1" resize="0" layered="1">
  <body width="full" height="full">
    <img pos="0,0" skin="t_bg_up" transparent="1"/>
    <expendimg id="101" pos="0,7,-0,-6" skin="t_bg_center" margin_left="10" margin_right="10" skinalpha="255" transparent="1"/>
    <img id="102" pos="0,-6" skin="t_bg_down" transparent="1"/>
    <listwnd id="1000" pos="5,7,-10,-0"/>
  </body>
</layer>)";

// The row's text is only a placeholder, %str500% for id 500, so the string table must be loaded
// for a label to appear. The offsets are relative to the row: text at 40 begins at x 45 in the
// window.
std::string RowXml(int stringId) {
    return "<listitem height=\"27\"><dlg id=\"10003\" pos=\"0,0,-0,-0\" class=\"t_item\" onlydrawchild=\"1\">"
           "<img id=\"10000\" pos=\"12,3\" skin=\"t_icon\" sub=\"0\"/>"
           "<text id=\"10001\" pos=\"40,0,-0,-0\" class=\"t_text\" crtext=\"121212\">%str" +
           std::to_string(stringId) + "%</text></dlg></listitem>";
}

// A host that keeps every library notification it sends itself.
class RecordingView : public CLmDialogViewEx {
public:
    // Only list notifications carry an event and an index; for the others both stay 0.
    struct Record {
        UINT code;
        uint32_t id;
        uint32_t event;
        int index;
    };
    // The records pile up in order of arrival until a test clears them, so each test clears them
    // just before the input it measures.
    std::vector<Record> records;

protected:
    // The values are copied out because lParam points to the sender's data. The message then goes
    // on to the base class in every case, so recording changes nothing in how the view reacts.
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_NOTIFY && wParam == WPARAM(lm::kLibraryNotifyId)) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The code decides which structure lParam really points to, so it is tested before the
            // cast to LmListNotify.
            if (header->code == lm::kNotifyList) {
                const auto* list = reinterpret_cast<const LmListNotify*>(lParam);
                records.push_back({header->code, list->listId, list->event, list->index});
            } else if (header->code != lm::kNotifyInvalidate) {
                records.push_back({header->code, reinterpret_cast<const LmNotify*>(lParam)->id, 0, 0});
            }
        }
        return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

class ViewHost : public ::testing::Test {
protected:
    // The folder is chosen and filled before the skins that name its pictures are loaded. The
    // slices are 185 pixels wide and 7 and 6 high; the layout's centre begins at 7 and ends 6
    // above the bottom to match.
    void SetUp() override {
        UseOnly(folder);
        auto solid = [](uint32_t c) { return [c](int, int) { return c; }; };
        ASSERT_TRUE(WritePng(folder / L"9101.png", 185, 7, solid(kPanel)));
        ASSERT_TRUE(WritePng(folder / L"9102.png", 185, 20, solid(kPanel)));
        ASSERT_TRUE(WritePng(folder / L"9103.png", 185, 6, solid(kPanel)));
        // The colour changes at x 20, exactly where the second sub-picture starts, so one pixel
        // tells which of the two was drawn.
        ASSERT_TRUE(WritePng(folder / L"9104.png", 40, 20, [](int x, int) { return x < 20 ? kIconNormal : kIconHot; }));
        ASSERT_TRUE(LmSkinTable::Instance().LoadSkinsFromText(kSkins));
        ASSERT_TRUE(LmStylePool::Instance().LoadStylesFromText(kStyles));
        ASSERT_TRUE(LmString::Instance().LoadFromXml(kStrings));
    }
    // The window goes first, while the tables its controls draw from are still filled. This also
    // runs after tests whose view has no window at that point.
    void TearDown() override {
        view.DestroyViewWnd();
        ResetTables();
    }

    // Rows 0 and 2 share a label and row 1 has the other. Each document dies at the end of its
    // turn, so its element must not be used after AddItem. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void FillRows(CLmListWnd& list) {
        for (int id : {500, 501, 500}) {
            TiXmlDocument row;
            row.Parse(RowXml(id).c_str(), nullptr, TIXML_ENCODING_UTF8);
            ASSERT_GE(list.AddItem(row.RootElement()), 0);
        }
        // One layout after the last row places all three, instead of one layout for each row
        // added.
        list.Relayout(false);
    }

    // Paints the window into a 32-bit bitmap of its own.
    CLmBitmap Snapshot() { return PrintClient(view.Hwnd(), 190, 120); }
    // The qualifier is needed, since this member hides the free function of the same name and
    // would otherwise call itself.
    void MouseTo(int x, int y) { lmtest::MouseTo(view.Hwnd(), x, y); }

    // Declared before the view, so the folder is destroyed after it.
    ScratchFolder folder;
    RecordingView view;
};

TEST_F(ViewHost, PaintsALayeredLayoutWithVisibleAlphaWhereControlsDraw) {
    ASSERT_TRUE(view.LoadLayer(kLayout));
    HWND window = view.CreateViewWnd(nullptr);
    ASSERT_NE(window, nullptr);
    // Masking with the four bits and comparing with the same four fails if even one of them is
    // absent.
    const LONG exStyle = ::GetWindowLongW(window, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_CONTROLPARENT),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_CONTROLPARENT);
    EXPECT_FALSE(::GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_FALSE(view.IsMovable());

    // The cast also checks that the tag made a real list and not some other control with this id.
    auto* list = dynamic_cast<CLmListWnd*>(view.FindChildByCmdID(1000));
    ASSERT_NE(list, nullptr);
    FillRows(*list);
    ::SetWindowPos(window, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    // The samples below cover each slice: y 2 lies in the top one (0 to 7), 10 and 60 in the
    // centre (7 to 114), and 117 in the bottom one (114 to 120).
    CLmBitmap shot = Snapshot();
    // The panel is opaque behind the rows, and the three slices meet without a gap.
    for (int y : {2, 10, 60, 117}) EXPECT_EQ(Alpha(shot.GetPixel(92, y)), 255) << y;
    // x 187 is inside the 190-pixel window but beyond the picture, so it shows that the slice
    // isn't stretched and that untouched pixels stay transparent.
    EXPECT_EQ(Alpha(shot.GetPixel(187, 3)), 0) << "right of the 185-pixel top slice";
    // The first row's icon at (5 + 12, 7 + 3), in its normal picture.
    EXPECT_EQ(shot.GetPixel(5 + 12 + 5, 7 + 3 + 5), kIconNormal);
    // The label is drawn in the row, darker than the panel, and opaque.
    int textPixels = 0;
    // The scan covers row 0 only, from the text's left edge at 5 + 40 to the list's right edge at
    // 190 - 10, which keeps the icon out.
    for (int y = 7; y < 34; ++y)
        for (int x = 45; x < 180; ++x)
            if (Green(shot.GetPixel(x, y)) < 0x90 && Alpha(shot.GetPixel(x, y)) == 255) ++textPixels;
    // The limit is low on purpose, as the number of dark pixels depends on the font at hand.
    EXPECT_GT(textPixels, 20);

    // Without this variable no pictures are saved, and the comparison with the real screen further
    // down is skipped too.
    const wchar_t* snapshots = _wgetenv(L"LMUI_SNAPSHOT_DIR");
    if (snapshots) SavePng(shot, std::wstring(snapshots) + L"\\view_host.png");

    // Hovering the second row highlights it and switches nothing else.
    MouseTo(60, 7 + 27 + 13);
    // Zero stands for no hovered row. The wait pumps messages because the hover need not be in
    // place when MouseTo returns.
    ASSERT_TRUE(PumpUntil([&] { return list->HoveredRow() != 0; }));
    CLmBitmap hot = Snapshot();
    EXPECT_EQ(hot.GetPixel(150, 7 + 27 + 2), 0xFF3BA0F2) << "highlight of the hovered row";
    EXPECT_EQ(Alpha(hot.GetPixel(150, 7 + 2)), 255);
    EXPECT_NE(hot.GetPixel(150, 7 + 2), 0xFF3BA0F2) << "the first row stays plain";
    if (snapshots) {
        SavePng(hot, std::wstring(snapshots) + L"\\view_host_hover.png");
        // What the screen shows once the compositor has blended the window in.
        ::SendMessageW(window, WM_PAINT, 0, 0);
        RECT onScreen{};
        ::GetWindowRect(window, &onScreen);
        // The bitmap has a 20-pixel margin on each side of the window, so a window pixel (150, 36)
        // is found at (170, 56).
        CLmBitmap screen;
        screen.Create(onScreen.right - onScreen.left + 40, onScreen.bottom - onScreen.top + 40);
        rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
        // The bitmap stays selected while grab runs, so each copy lands directly in the pixels
        // that GetPixel reads.
        rz::SelectedObject selected(dc.get(), screen.Handle());
        auto grab = [&] {
            rz::WindowDc desktop(nullptr);
            ::BitBlt(dc.get(), 0, 0, screen.Width(), screen.Height(), desktop.get(), onScreen.left - 20,
                     onScreen.top - 20, SRCCOPY);
            // The alpha byte is masked off, since a copy from the screen gives no meaningful
            // alpha.
            return (screen.GetPixel(20 + 150, 20 + 7 + 27 + 2) & 0xFFFFFF) == 0x3BA0F2;
        };
        // The copy is taken again until the colour shows or three seconds pass, because the
        // compositor blends the window in its own time.
        EXPECT_TRUE(PumpUntil(grab, 3000)) << "the highlighted row on the screen";
        // Alpha is forced to opaque before saving; otherwise the picture could come out
        // transparent.
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x) screen.SetPixel(x, y, screen.GetPixel(x, y) | 0xFF000000u);
        SavePng(screen, std::wstring(snapshots) + L"\\view_host_screen.png");
    }

    // Press and release on the same row: press 22, then click 23 for row 1.
    view.records.clear();
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 7 + 27 + 13));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(60, 7 + 27 + 13));
    // Events from 100 up come from the row's child and are left out here. Comparing whole vectors
    // also checks the order, press before click.
    std::vector<uint32_t> events;
    for (const auto& r : view.records)
        if (r.code == lm::kNotifyList && r.id == 1000 && r.index == 1 && r.event < 100) events.push_back(r.event);
    EXPECT_EQ(events, (std::vector<uint32_t>{CLmListWnd::kPress, CLmListWnd::kClick}));
}

TEST_F(ViewHost, PressOnOneRowAndReleaseOnAnotherIsNoClick) {
    ASSERT_TRUE(view.LoadLayer(kLayout));
    HWND window = view.CreateViewWnd(nullptr);
    ASSERT_NE(window, nullptr);
    auto* list = dynamic_cast<CLmListWnd*>(view.FindChildByCmdID(1000));
    ASSERT_NE(list, nullptr);
    FillRows(*list);
    ::SetWindowPos(window, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    MouseTo(60, 20);
    // Cleared after the first move, so the hover it causes isn't counted.
    view.records.clear();
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 20));
    // The pointer goes from y 20 in row 0 to y 47 in row 1 while the button is down.
    MouseTo(60, 20 + 27);
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(60, 20 + 27));
    // Nothing is filtered by row or event, so the expected list is complete: row 1 must report
    // nothing at all during the drag.
    std::vector<std::pair<uint32_t, int>> events;
    for (const auto& r : view.records)
        if (r.code == lm::kNotifyList) events.emplace_back(r.event, r.index);
    // The row reports its child's press (102) and leave (106); the list the row's.
    const std::vector<std::pair<uint32_t, int>> expected = {
        {102, 0}, {CLmListWnd::kPress, 0}, {106, 0}, {CLmListWnd::kLeave, 0}};
    EXPECT_EQ(events, expected);
    // The press must be forgotten even though it led to no click.
    EXPECT_EQ(list->PressedRow(), 0u);
}

TEST_F(ViewHost, AWindowThatCannotResizeComesBackFromMaximisedAtItsOwnSize) {
    ASSERT_TRUE(view.LoadLayer(R"(<layer width="120" height="80" resize="0"><body/></layer>)"));
    HWND window = view.CreateViewWnd(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWMAXIMIZED);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.bottom - rect.top, 80);
    EXPECT_FALSE(::GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE);
    MONITORINFO monitor{};
    // GetMonitorInfoW needs the size filled in beforehand and fails without it.
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // The tolerance of one pixel allows for rounding when the free space is odd. On a work area
    // 1280 wide starting at 0, left is (1280 - 120) / 2 = 580.
    EXPECT_NEAR(rect.left, work.left + (work.right - work.left - 120) / 2, 1) << "centred on the work area";
    EXPECT_NEAR(rect.top, work.top + (work.bottom - work.top - 80) / 2, 1);
}

// Tries each value below 65536 as a handle and counts those that have an object type. This relies
// on handles being recognised in that range, which is why the test first checks that the count
// isn't zero.
int CountGdiObjects() {
    int count = 0;
    for (uintptr_t value = 1; value < 65536; ++value)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    // Returning FALSE would end the enumeration at the first window.
    return TRUE;
}

// Counts only top-level windows of the calling thread, so other threads and child windows don't
// disturb the comparison.
int CountThreadWindows() {
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The view outlives its window, which is made again at every opening.
TEST_F(ViewHost, OpeningAndClosingTheWindowLeavesNothingBehind) {
    // The layout is loaded once, and the openings below all reuse the same controls.
    ASSERT_TRUE(view.LoadLayer(kLayout));
    // Hidden: without a window manager, the virtual display makes every shown layered window
    // wait seconds for its unmapping when it is destroyed.
    auto openOnce = [&] {
        HWND window = view.CreateViewWnd(nullptr);
        ASSERT_NE(window, nullptr);
        auto* list = dynamic_cast<CLmListWnd*>(view.FindChildByCmdID(1000));
        ASSERT_NE(list, nullptr);
        // The list survives its window, so it is sent WM_DESTROY before every refill, the first
        // one included.
        list->Send(WM_DESTROY);
        FillRows(*list);
        ::SendMessageW(window, WM_PAINT, 0, 0);
        MouseTo(60, 20);
        Snapshot();
        view.DestroyViewWnd();
    };
    // The first opening is a warm-up: whatever is made once and then kept is already part of the
    // baseline.
    openOnce();
    const int gdi = CountGdiObjects(), windows = CountThreadWindows();
    EXPECT_GT(gdi, 0) << "the count sees GDI objects";
    // Thirty rounds turn a leak of one object per opening into a difference of thirty.
    for (int i = 0; i < 30; ++i) openOnce();
    EXPECT_EQ(CountGdiObjects(), gdi);
    EXPECT_EQ(CountThreadWindows(), windows);
    // The mouse was over row 0 when the window closed, so the hot control has to be cleared by the
    // closing itself.
    EXPECT_EQ(view.HotControl(), 0u);
    EXPECT_EQ(view.PressedControl(), 0u);
}

// Malformed or unknown parts of a layout leave those controls out or blank and never crash.
TEST_F(ViewHost, DamagedLayoutsLeaveControlsOutOrBlank) {
    // The cases keep a pointer into this string, so it must not change or go away before the loop
    // ends.
    std::string deep = "<layer width=\"50\" height=\"50\"><body>";
    for (int i = 0; i < 20000; ++i) deep += "<dlg>";
    const struct {
        const char* what;
        const char* layout;
        // Says whether loading succeeds, which also decides whether a window can be created.
        bool loads;
        // Counts direct children of the body only, so four nested dialogs still make 1.
        size_t bodyChildren;
    } cases[] = {
        {"nested beyond what the parser survives", deep.c_str(), false, 0},
        {"not xml", "<layer width=\"10\"", false, 0},
        {"wrong root", "<layout width=\"10\" height=\"10\"/>", false, 0},
        {"empty text", "", false, 0},
        {"unknown tag", R"(<layer width="50" height="50"><body><blink/><img skin="t_icon"/></body></layer>)", true, 1},
        {"wrong case", R"(<layer width="50" height="50"><body><Dlg/><IMG/></body></layer>)", true, 0},
        {"missing skin", R"(<layer width="50" height="50"><body><img skin="no_such"/></body></layer>)", true, 1},
        {"missing picture", R"(<layer width="50" height="50"><body><img skin="t_missing"/></body></layer>)", true, 1},
        {"bad numbers",
         R"(<layer width="x" height="-9"><body><text pos="a,b,c" crtext="zz" font="q">t</text></body></layer>)", true,
         1},
        {"listwnd in a dialog", R"(<layer width="50" height="50"><body><dlg><listwnd/></dlg></body></layer>)", true, 1},
        {"deep nesting",
         R"(<layer width="50" height="50"><body><dlg><dlg><dlg><dlgbtn><img/></dlgbtn></dlg></dlg></dlg></body></layer>)",
         true, 1},
        {"stray text", R"(<layer width="50" height="50">text<body>more<img skin="t_icon"/></body></layer>)", true, 1},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh view, so nothing from an earlier layout can hide a failure.
        RecordingView host;
        EXPECT_EQ(host.LoadLayer(c.layout), c.loads) << c.what;
        EXPECT_EQ(host.Body().Children().size(), c.bodyChildren) << c.what;
        HWND window = host.CreateViewWnd(nullptr);
        EXPECT_EQ(window != nullptr, c.loads) << c.what;
        // Views that failed to load end here. The others are asked to print with a null DC and
        // then to update, and must survive both.
        if (!window) continue;
        ::SendMessageW(window, WM_PRINTCLIENT, 0, 0);
        ::UpdateWindow(window);
        host.DestroyViewWnd();
    }
}

}  // namespace
