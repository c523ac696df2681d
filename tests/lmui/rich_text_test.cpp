// The rich text controls in a real view host window: markup laid out, wrapped and painted into a
// 32-bit bitmap, links hovered and clicked with the real mouse, and damaged markup survived.
#include "lm_fixture.h"

#include "common/text.h"

#include "lmui/lm_dialog_view.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_rich_markup_walk.h"
#include "lmui/lm_rich_offset_obj.h"
#include "lmui/lm_rich_text.h"
#include "lmui/lm_rich_text2_wnd.h"
#include "lmui/lm_rich_text_ex.h"
#include "lmui/lm_richtext_obj.h"
#include "lmui/lm_style_pool.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using namespace lmtest;

// Colours are rrggbb hex. The line spacing of 20 lets the tests compute line tops by hand, as in
// 10, 30, 50 for a control at 10. rt_flat has a spacing of zero to try the layout without any line
// height, and link and hover colours are pure blue and green so that painted pixels can be told
// apart.
const char kStyles[] = R"(<style>
  <class name="rt_panel" crbg="ffffff" crtext="000000"/>
  <class name="rt_text" linespacing="20" spacing="0" textmode="0"/>
  <class name="rt_centre" linespacing="20" textmode="1"/>
  <class name="rt_margin" linespacing="20" x-margin="30" textmode="0"/>
  <class name="rt_flat" linespacing="0" textmode="0"/>
  <class name="rt_link" crtext="0000ff" crhover="00ff00"/>
  <class name="rt2_box" linespacing="20" textmode="0"/>
  <class name="rt2_gdi" crtext="0000ff" crhover="00ff00" textmode="0" cursor="hand"/>
  <class name="rt2_plus" crtext="0000ff" crhover="00ff00" textmode="0" gdiplus="1"/>
  <class name="rt2_plain" crtext="000000" textmode="0"/>
</style>)";

// The layout of one control of `tag` with `attributes` and `markup` on a white panel.
std::string Layout(const std::string& tag, const std::string& attributes, const std::string& markup) {
    // The tag is pasted straight after the opening bracket that ends the literal, so "richtext"
    // gives a richtext element with id 5, the id that Open looks up. Attributes and markup go in
    // unescaped, so a caller must quote and nest them itself. The layer measures 240 by 140, the
    // size Snapshot captures.
    return R"(<layer width="240" height="140"><body width="full" height="full">)"
           R"(<dlg pos="0,0,-0,-0" class="rt_panel"><)" +
           tag + " id=\"5\" " + attributes + ">" + markup + "</" + tag + "></dlg></body></layer>";
}

// The window that owns the host: it keeps the link clicks the plain rich text sends it.
class Owner {
public:
    Owner() {
        // The static makes the registration happen once per process. Each test builds its own
        // Owner, and registering the same class name a second time would fail.
        static const ATOM atom = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &Owner::Proc;
            wc.lpszClassName = L"LmTestRichTextOwner";
            return ::RegisterClassExW(&wc);
        }();
        (void)atom;
        // The this pointer travels as the creation parameter, which Proc picks up in WM_NCCREATE
        // to connect the window to its object.
        m_window =
            ::CreateWindowExW(0, L"LmTestRichTextOwner", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, this);
    }
    // The window goes first, while the clicks vector still exists, so a message sent during
    // destruction can still use the object.
    ~Owner() { ::DestroyWindow(m_window); }
    [[nodiscard]] HWND Hwnd() const { return m_window; }

    struct Click {
        HWND from;
        uint32_t linkId;
        std::string className;
    };
    std::vector<Click> clicks;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        // A message that comes before WM_NCCREATE finds no stored pointer and goes to
        // DefWindowProcW. WM_NCCREATE itself also continues there, because its result must be TRUE
        // for the window to be created.
        auto* self = reinterpret_cast<Owner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_NOTIFY) {
            // The notification record begins with its header, so the code can be read first. The
            // link fields are used only once the code says that this is a link click.
            const auto* record = reinterpret_cast<const LmRichTextLinkNotify*>(lParam);
            if (record->header.code == CLmRichText::kLinkClicked)
                self->clicks.push_back({record->header.hwndFrom, record->linkId, record->className});
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND m_window = nullptr;
};

// A host that keeps the notifications sent to it: the link clicks of the rich text with images,
// and the library's own records.
class RecordingView : public CLmDialogViewEx {
public:
    // The library flag tells the two sources apart: true for the library's own records, which get
    // an empty class name here, and false for a link click.
    struct Record {
        bool library;
        UINT code;
        uint32_t id;
        std::string className;
    };
    std::vector<Record> records;
    // Called for each library record, as a page's handler would be.
    std::function<void(const Record&)> onRecord;

protected:
    // It only listens: whatever is recorded, the message still goes on to the base class, so the
    // view behaves as it would without the recording.
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The control id in wParam decides how lParam is cast. A link click comes under an id
            // other than kLibraryNotifyId, and the two record types must not be mixed up.
            if (wParam != WPARAM(lm::kLibraryNotifyId) && header->code == CLmRichText::kLinkClicked) {
                const auto* link = reinterpret_cast<const LmRichTextLinkNotify*>(lParam);
                records.push_back({false, header->code, link->linkId, link->className});
            } else if (wParam == WPARAM(lm::kLibraryNotifyId) && header->code != lm::kNotifyInvalidate) {
                records.push_back({true, header->code, reinterpret_cast<const LmNotify*>(lParam)->id, ""});
                // The handler gets a reference into the vector. It must read the record before it
                // does anything that sends another notification, since a further push_back can
                // move the elements.
                if (onRecord) onRecord(records.back());
            }
        }
        return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

// The usual path of a test is Open, then Snapshot, then a look at the links or pieces. Painting is
// what fills them in, so reading them before the first Snapshot finds nothing useful.
class RichText : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTables();
        ASSERT_TRUE(LmStylePool::Instance().LoadStylesFromText(kStyles));
    }
    void TearDown() override {
        // The view's window goes before the tables are reset, and before the owner, which is
        // destroyed later with the fixture's members.
        view.DestroyViewWnd();
        ResetTables();
    }

    // Opens the layout's window shown at the top, owned by `owner`.
    // Shown windows take seconds to go away on a display without a window manager.
    template <typename Control>
    Control* Open(const std::string& layout, bool show = true) {
        // A failure here is reported without stopping, and the result is null when there is no
        // window or when child 5 is not of the wanted type. That is why each caller asserts the
        // pointer. To open a second layout in one test, destroy the view's window first.
        EXPECT_TRUE(view.LoadLayer(layout.c_str()));
        HWND window = view.CreateViewWnd(owner.Hwnd());
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        // Only the tests that use the real mouse need the window on screen. It is made topmost so
        // that no other window takes the input, and SWP_NOSIZE makes the two zero sizes
        // meaningless.
        if (show) ::SetWindowPos(window, HWND_TOPMOST, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return dynamic_cast<Control*>(view.FindChildByCmdID(5));
    }

    CLmBitmap Snapshot() { return PrintClient(view.Hwnd(), 240, 140); }

    // Pixels of `shot` inside `rect` whose colour is near `rgb`.
    static int CountNear(const CLmBitmap& shot, RECT rect, uint32_t rgb) {
        // The right and bottom edges are excluded and the rectangle is cut to the bitmap, so a
        // rectangle partly outside is counted only where pixels exist.
        int count = 0;
        for (int y = std::max(0L, rect.top); y < std::min(LONG(shot.Height()), rect.bottom); ++y)
            for (int x = std::max(0L, rect.left); x < std::min(LONG(shot.Width()), rect.right); ++x) {
                const uint32_t p = shot.GetPixel(x, y);
                // Each channel may differ by at most 59, which lets in the darker part of
                // antialiased glyph edges. For 0x0000FF that means blue from 196 up with red and
                // green up to 59, so white, black and the green hover colour all stay out.
                if (std::abs(Red(p) - int((rgb >> 16) & 0xFF)) < 60 &&
                    std::abs(Green(p) - int((rgb >> 8) & 0xFF)) < 60 && std::abs(Blue(p) - int(rgb & 0xFF)) < 60)
                    ++count;
            }
        return count;
    }

    // The real mouse: the cursor moved there, then pressed and released when asked.
    void MouseTo(POINT client) {
        POINT screen = client;
        ::ClientToScreen(view.Hwnd(), &screen);
        ::SetCursorPos(screen.x, screen.y);
        INPUT move{};
        move.type = INPUT_MOUSE;
        // Absolute mouse input spans 65536 units across the screen, and the added 32768 aims at
        // the middle of the pixel. On a screen 1920 wide, x 301 becomes 10291, which scales back
        // to 301.5. Without the half it would be 10274, which scales back to 300.99 and can land
        // one pixel to the left.
        move.mi.dx = LONG((screen.x * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN));
        move.mi.dy = LONG((screen.y * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN));
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &move, sizeof(move));
    }
    static void Click() {
        // Press and release go in one SendInput call, so no other input can come between them.
        // They carry no position and act wherever the cursor is, so MouseTo has to come first.
        INPUT press[2]{};
        press[0].type = press[1].type = INPUT_MOUSE;
        press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, press, sizeof(INPUT));
    }
    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

    // Members are destroyed in reverse order, so the view goes before the owner whose window it
    // was created with.
    Owner owner;
    RecordingView view;
    ScratchFolder folder;
};

TEST(RichTextWalk, FitsTheMostCharactersThatFitAndAlwaysOneAtALineStart) {
    // Every character is 6 wide here, which makes the expected counts plain division: a room of 40
    // takes 6 characters, as 36 fits and 42 does not. A room of 30 takes exactly 5, so a run that
    // just touches the edge still fits.
    auto sixEach = [](int n) { return 6.0 * n; };
    const struct {
        const char* what;
        int count;
        double room;
        // At a line start one character is placed even in a room of -50, because a caller that
        // placed none and moved to the next line would never advance. With a count of zero the
        // result stays zero.
        bool lineStart;
        int placed;
    } cases[] = {
        {"all fit", 5, 100, false, 5},
        {"exactly fits", 5, 30, false, 5},
        {"cut in the middle", 10, 40, false, 6},
        {"none fit mid-line", 3, 5, false, 0},
        {"none fit at the start", 3, 5, true, 1},
        {"no room at all", 3, -50, true, 1},
        {"nothing to place", 0, 100, true, 0},
        {"a long run", 100000, 600, false, 100},
        {"one of one", 1, 6, false, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(LmRichFitCount(c.count, c.room, c.lineStart, sixEach), c.placed) << c.what;
}

TEST(RichTextWalk, AnOffsetBeyondTheLineGoesOnDownTheFollowingLines) {
    // Line box of a control from 0 to 100 with margin 0: W is 100.
    const struct {
        // The distance runs on through the line width: from 10, an offset of 250 reaches 260,
        // which is two full lines of 100 and 60 more, so x is 60 and y is 2 * 20 = 40. The last
        // case would be 42949672 lines down by plain division. The expected y stands for 9999999
        // lines with x back at the start, so the advance has a limit.
        const char* what;
        double x;
        // The offset needs 64 bits: 0xFFFFFFFF must arrive as a large positive number, while -20
        // must stay negative.
        int64_t offset;
        int left, right, margin;
        double x2, y2;
    } cases[] = {
        {"within the line", 10, 30, 0, 100, 0, 40, 0},
        {"one line on", 80, 50, 0, 100, 0, 30, 20},
        {"three lines on", 10, 250, 0, 100, 0, 60, 40},
        {"a width of zero moves right only", 5, 50, 0, 0, 0, 55, 0},
        {"negative width moves right only", 5, 50, 0, 10, 20, 55, 0},
        {"backwards", 50, -20, 0, 100, 0, 30, 0},
        {"the largest offset stays finite", 0, 0xFFFFFFFF, 0, 100, 0, 0, 199999980},
    };
    for (const auto& c : cases) {
        const LmRichPen pen = LmRichOffsetPen(LmRichPen{c.x, 0}, c.offset, c.left, c.right, c.margin, 20);
        EXPECT_DOUBLE_EQ(pen.x, c.x2) << c.what;
        EXPECT_DOUBLE_EQ(pen.y, c.y2) << c.what;
    }
}

TEST_F(RichText, WrapsRunsAndMovesALinkThatDoesNotFitWholeToTheNextLine) {
    auto* text = Open<CLmRichText>(Layout("richtext", R"(pos="10,10,130,130" class="rt_text" linkclass="rt_link")",
                                          "a run of text that is wider than one line <a id=\"42\">the link</a> tail"));
    ASSERT_NE(text, nullptr);
    CLmBitmap shot = Snapshot();
    ASSERT_EQ(text->Links().size(), 1u);
    const LmRichLink& link = text->Links()[0];
    EXPECT_EQ(link.id, 42);
    EXPECT_EQ(link.text, L"the link");
    // The link keeps a floating-point rectangle, and HitRect turns it into the whole-pixel one
    // used for the mouse and for counting pixels.
    const RECT hit = CLmRichText::HitRect(link);
    EXPECT_GE(hit.top, 10 + 20) << "the run wrapped before the link";
    EXPECT_LE(hit.right, 130) << "the link lies whole inside the line";
    EXPECT_EQ((hit.top - 10) % 20, 0) << "on a line";
    // Glyph shapes depend on the installed fonts, so only a small minimum of coloured pixels is
    // asked for, not an exact count.
    EXPECT_GT(CountNear(shot, hit, 0x0000FF), 5) << "the link in the link style's colour";
    EXPECT_GT(CountNear(shot, RECT{10, 10, 130, 30}, 0x000000), 20) << "the first line of the run";
    EXPECT_EQ(CountNear(shot, RECT{131, 0, 240, 140}, 0x000000), 0) << "nothing outside the control";

    // A later paint places the link at the same place and draws the text after it once.
    Snapshot();
    // Still one link after a second paint: each paint has to replace the recorded links, not add
    // to them.
    ASSERT_EQ(text->Links().size(), 1u);
    EXPECT_TRUE(::EqualRect(&hit, &(const RECT&)CLmRichText::HitRect(text->Links()[0])));

    // The real mouse over the link hovers it, and a click reports its id to the host's owner.
    MouseTo(Centre(hit));
    // HoveredLink gives the position in Links, so the first link is 0 although its id is 42. Input
    // from SendInput arrives through the message queue, so the state has to be polled while
    // messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return text->HoveredLink() == 0; })) << "hovered by the real mouse";
    EXPECT_GT(CountNear(Snapshot(), hit, 0x00FF00), 5) << "the hover colour";
    Click();
    ASSERT_TRUE(PumpUntil([&] { return !owner.clicks.empty(); })) << "the click reached the owner";
    EXPECT_EQ(owner.clicks[0].linkId, 42u);
    // The sender named in the header is the host window, not the control, and the class name is
    // the control's tag.
    EXPECT_EQ(owner.clicks[0].from, view.Hwnd());
    EXPECT_EQ(owner.clicks[0].className, "richtext");
}

TEST_F(RichText, PressingOneLinkAndReleasingOnAnotherSendsNothing) {
    auto* text = Open<CLmRichText>(Layout("richtext", R"(pos="10,10,230,130" class="rt_text")",
                                          "<a id=\"1\">first</a><br/><a id=\"2\">second</a>"),
                                   false);
    // The window stays hidden here, since the messages go straight to the control and need no
    // cursor.
    ASSERT_NE(text, nullptr);
    Snapshot();
    ASSERT_EQ(text->Links().size(), 2u);
    const POINT first = Centre(CLmRichText::HitRect(text->Links()[0]));
    const POINT second = Centre(CLmRichText::HitRect(text->Links()[1]));
    EXPECT_GT(second.y, first.y);
    auto at = [](POINT p) { return MAKELPARAM(p.x, p.y); };
    text->Send(WM_MOUSEMOVE, 0, at(first));
    text->Send(WM_LBUTTONDOWN, MK_LBUTTON, at(first));
    text->Send(WM_MOUSEMOVE, MK_LBUTTON, at(second));
    text->Send(WM_LBUTTONUP, 0, at(second));
    // A second release without a press must be silent as well.
    text->Send(WM_LBUTTONUP, 0, at(second));
    EXPECT_TRUE(owner.clicks.empty());
    // The full press and release on one link shows that the silence above came from the mismatch
    // and not from links that never answer.
    text->Send(WM_LBUTTONDOWN, MK_LBUTTON, at(second));
    text->Send(WM_LBUTTONUP, 0, at(second));
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].linkId, 2u);
}

TEST_F(RichText, ACentredTextRecordsItsLinkOnceAtTheCentredPlace) {
    auto* text = Open<CLmRichText>(Layout("richtext", R"(pos="20,10,220,130" class="rt_centre")", "<a>go</a>"), false);
    ASSERT_NE(text, nullptr);
    Snapshot();
    // A centred line must be measured before it can be placed. A count of one shows that measuring
    // does not record the link a second time.
    ASSERT_EQ(text->Links().size(), 1u);
    const LmRichLink& link = text->Links()[0];
    EXPECT_EQ(link.id, 0) << "a link without id";
    const float middle = (link.rect.left + link.rect.right) / 2;
    // The control runs from 20 to 220, so its middle is 120. The tolerance leaves room for
    // fractional text widths.
    EXPECT_NEAR(middle, 120, 1.5);
}

TEST_F(RichText, SizesBoldAndMarginsChangeWhereTextGoes) {
    auto* text = Open<CLmRichText>(Layout("richtext", R"(pos="0,0,240,140" class="rt_margin")",
                                          "<a id=\"1\">Wide</a><b><a id=\"2\">Wide</a></b><s size=\"10\"><a "
                                          "id=\"3\">Wide</a></s><s size=\"1z\"><a id=\"4\">Wide</a></s>"),
                                   false);
    ASSERT_NE(text, nullptr);
    Snapshot();
    ASSERT_EQ(text->Links().size(), 4u);
    const auto& links = text->Links();
    EXPECT_FLOAT_EQ(links[0].rect.left, 30) << "the margin";
    // Bold is only required not to be narrower, since a font may give both weights the same width.
    EXPECT_GE(links[1].rect.Width(), links[0].rect.Width()) << "bold";
    // Sizes are read as hex, so "10" adds 16. The check asks for a gain of more than 8, as the
    // rendered height need not follow the request exactly.
    EXPECT_GT(links[2].rect.Height(), links[0].rect.Height() + 8) << "\"10\" is sixteen pixels larger";
    EXPECT_FLOAT_EQ(links[3].rect.Height(), links[0].rect.Height()) << "a value with a non-hex character is 0";
}

TEST_F(RichText, MovingTheControlDropsItsLinksUntilTheNextPaint) {
    auto* text =
        Open<CLmRichText>(Layout("richtext", R"(pos="10,10,200,100" class="rt_text")", "<a id=\"7\">x</a>"), false);
    ASSERT_NE(text, nullptr);
    Snapshot();
    ASSERT_EQ(text->Links().size(), 1u);
    EXPECT_TRUE(text->IsLaidOut());
    text->SetAttribute("pos", "40,30,200,100", FALSE);
    // The links go at once, not at the next paint, so that a mouse message in between cannot hit a
    // link at its old place.
    EXPECT_TRUE(text->Links().empty());
    EXPECT_FALSE(text->IsLaidOut());
    ::InvalidateRect(view.Hwnd(), nullptr, FALSE);
    // The layout has to run before the paint, and only then does the control record its link
    // again, at the new left edge of 40.
    view.Layout();
    Snapshot();
    ASSERT_EQ(text->Links().size(), 1u);
    EXPECT_FLOAT_EQ(text->Links()[0].rect.left, 40);
}

TEST_F(RichText, TheYaHeiNudgeMovesOnlyTheTopAndBottom) {
    LmFontPool& fonts = LmFontPool::Instance();
    // The face is copied, because the default font is about to be replaced and must be put back at
    // the end. The pool is shared by the whole process.
    const std::wstring face = fonts.DefaultFace();
    const int height = fonts.DefaultHeight();
    fonts.SetDefaultFont(L"Microsoft YaHei", -12);
    auto* text = Open<CLmRichText>(Layout("richtext", R"(pos="10,40,200,100" class="rt_margin")", "<a>x</a>"), false);
    // A plain test is used here and the assertion on the pointer waits until the font is restored,
    // because a failed ASSERT leaves the function at once and later tests would run with the wrong
    // font.
    if (text) {
        Snapshot();
        // The second paint is what shows that the nudge does not add up: the top must stay at 37
        // and not go on to 34.
        Snapshot();
        const RECT rect = text->GetRect();
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.right, 200);
        EXPECT_EQ(rect.top, 40 - 3) << "moved up once, by 3 + 3 * 0";
        ASSERT_EQ(text->Links().size(), 1u);
        // The left edge of 10 plus the margin of 30 gives 40. A margin applied twice would give
        // 70.
        EXPECT_FLOAT_EQ(text->Links()[0].rect.left, 40) << "the margin applied once";
    }
    fonts.SetDefaultFont(face, height);
    ASSERT_NE(text, nullptr);
}

// Markup is outside input: none of these crashes, divides by zero or keeps painting for ever.
TEST_F(RichText, DamagedMarkupPaintsAndEnds) {
    std::string deep, undeep;
    // Opening and closing tags are built together, so the 200 levels are balanced: this case tests
    // depth, not broken nesting.
    for (int i = 0; i < 200; ++i) deep += "<b>", undeep += "</b>";
    const std::string nested = deep + "deep<a id=\"3\">x</a>" + undeep;
    const std::string longText(20000, 'w');
    const struct {
        const char* what;
        const char* attributes;
        std::string markup;
        // This is the number of links expected after painting. Links without text or with an
        // unusable id still count, as do links in a control of no width.
        size_t links;
    } cases[] = {
        {"empty", R"(pos="10,10,100,100" class="rt_text")", "", 0},
        {"zero width", R"(pos="10,10,10,100" class="rt_text")", "text that cannot fit <a>l</a>", 1},
        {"margins wider than the control", R"(pos="0,0,40,100" class="rt_margin")", "abc<o offset=\"40\"/>d", 0},
        {"no line spacing", R"(pos="10,10,60,100" class="rt_flat")", "a long run of text in a narrow box", 0},
        {"nested deeply", R"(pos="0,0,240,140" class="rt_text")", nested, 1},
        {"a long text", R"(pos="0,0,240,140" class="rt_text")", longText, 0},
        {"a long text in no width", R"(pos="0,0,0,140" class="rt_text")", longText.substr(0, 2000), 0},
        {"largest offsets", R"(pos="0,0,240,140" class="rt_text")",
         "<o offset=\"FFFFFFFF\"/>a<o offset=\"7FFFFFFF\"/>b<o offset=\"80000000\"/>c", 0},
        {"bad values", R"(pos="0,0,240,140" class="rt_text" defaultfont="zz")",
         "<s size=\"qq\"><g align=\"x\"><c color=\"nothex\">t</c></g></s><o offset=\"-\"/>", 0},
        {"links without text or id", R"(pos="0,0,240,140" class="rt_text")", "<a/><a id=\"x\"><b>b</b></a>", 2},
        {"unknown elements", R"(pos="0,0,240,140" class="rt_text")", "<blink>x<img/></blink><br><br/></br>", 0},
        {"groups", R"(pos="0,0,240,140" class="rt_text")",
         "<g align=\"c\"><s size=\"8\">a<a>b</a></s></g><g align=\"b\">c</g>", 1},
    };
    // Both controls must give the same link counts for the same markup, so the table runs once for
    // each tag.
    for (const char* tag : {"richtext", "richtextex"})
        for (const auto& c : cases) {
            auto* text = Open<CLmRichText>(Layout(tag, c.attributes, c.markup), false);
            ASSERT_NE(text, nullptr) << c.what;
            Snapshot();
            // The second paint works on a control that has already been laid out, and the count
            // below would show links being recorded twice.
            Snapshot();
            EXPECT_EQ(text->Links().size(), c.links) << tag << ": " << c.what;
            // The same view is used for the next case, so its window must be gone before Open
            // creates another.
            view.DestroyViewWnd();
        }
}

TEST_F(RichText, ForceCursorShowsTheHandEverywhere) {
    auto* text = Open<CLmRichText>(Layout("richtext", R"(pos="10,10,200,100" forcecursor="1")", "plain"), false);
    ASSERT_NE(text, nullptr);
    text->OnSetCursor();
    // LoadCursorW returns the shared handle for a system cursor, so comparing handles is enough.
    // The text has no link, so only the attribute can have chosen the hand.
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    text->SetAttribute("forcecursor", "0", FALSE);
    text->OnSetCursor();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(RichText, PicturesSitInlineShrunkToTheLineAndALinkClickNotifiesTheHostItself) {
    // The top byte is full opacity. The pixel counts below leave it out and compare 0xE02020.
    const uint32_t red = 0xFFE02020;
    ASSERT_TRUE(WritePng(folder / L"tall.png", 40, 60, [&](int, int) { return red; }));
    ASSERT_TRUE(WritePng(folder / L"small.png", 10, 8, [&](int, int) { return red; }));
    // The markup is built from narrow strings, so each path is converted to the ANSI code page
    // before it goes into the src attribute.
    const std::string tall = rz::WideToCodePage(folder / L"tall.png", CP_ACP);
    const std::string small = rz::WideToCodePage(folder / L"small.png", CP_ACP);
    const std::string missing = rz::WideToCodePage(folder / L"none.png", CP_ACP);
    // Three lines are made, each a picture followed by a link, and then a fourth with a size
    // element. The left edge of each link shows how far the picture before it moved the pen.
    const std::string markup = "<img src=\"" + tall + "\"/><a id=\"1\">a</a><br/><img src=\"" + small +
                               "\"/><a id=\"2\">b</a><br/><img src=\"" + missing +
                               "\"/><a id=\"3\">c</a><br/><s size=\"20\"><a id=\"4\">d</a></s>";
    auto* text = Open<CLmRichTextEx>(Layout("richtextex", R"(pos="10,10,230,130" class="rt_text")", markup), false);
    ASSERT_NE(text, nullptr);
    CLmBitmap shot = Snapshot();
    ASSERT_EQ(text->Links().size(), 4u);
    const auto& links = text->Links();
    // Shrinking keeps the proportions: 40 * 20 / 60 is 13.3, cut to 13.
    EXPECT_FLOAT_EQ(links[0].rect.left, 10 + 13) << "60 high on a 20-pixel line: shrunk to 13 x 20";
    // The exact count of 260 means that the picture fills its whole box with no blended edge.
    EXPECT_EQ(CountNear(shot, RECT{10, 10, 23, 30}, 0xE02020), 13 * 20);
    EXPECT_FLOAT_EQ(links[1].rect.left, 10 + 10) << "a smaller picture keeps its size";
    EXPECT_EQ(CountNear(shot, RECT{10, 30, 20, 38}, 0xE02020), 10 * 8);
    EXPECT_FLOAT_EQ(links[2].rect.left, 10) << "a missing picture does not move the pen";
    // The plain rich text enlarges its text for the same element, as the test of sizes above
    // shows.
    EXPECT_FLOAT_EQ(links[3].rect.Height(), links[2].rect.Height()) << "sizes mean nothing here";
    EXPECT_FLOAT_EQ(links[2].rect.top, 10 + 40);

    const POINT at = Centre(CLmRichText::HitRect(links[1]));
    text->Send(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    // This is again the position in the list, so the link with id 2 is 1 here.
    EXPECT_EQ(text->HoveredLink(), 1u);
    text->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    text->Send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The plain rich text reports to the owner of the host window, while this control reports to
    // the host, where RecordingView keeps the click.
    EXPECT_TRUE(owner.clicks.empty()) << "not the owner";
    std::vector<std::pair<uint32_t, std::string>> clicks;
    // Library records pass through the same list, so they are filtered out before the single click
    // is compared.
    for (const auto& r : view.records)
        if (!r.library) clicks.emplace_back(r.id, r.className);
    EXPECT_EQ(clicks, (std::vector<std::pair<uint32_t, std::string>>{{2, "richtextex"}}));
}

TEST_F(RichText, ACentredTextWithPicturesCountsThemInItsWidth) {
    const uint32_t red = 0xFFE02020;
    ASSERT_TRUE(WritePng(folder / L"pic.png", 20, 20, [&](int, int) { return red; }));
    const std::string pic = rz::WideToCodePage(folder / L"pic.png", CP_ACP);
    const std::string markup = "<img src=\"" + pic + "\"/><img src=\"" + pic + "\"/><a id=\"9\">x</a>";
    auto* text = Open<CLmRichTextEx>(Layout("richtextex", R"(pos="20,10,220,130" class="rt_centre")", markup), false);
    ASSERT_NE(text, nullptr);
    CLmBitmap shot = Snapshot();
    ASSERT_EQ(text->Links().size(), 1u);
    const LmRichLink& link = text->Links()[0];
    // The two pictures take 40 pixels and the link takes the rest. With a link 10 wide the line
    // uses 50, so it starts at 20 + (200 - 50) / 2 = 95 and the link at 135.
    const float used = 40 + link.rect.Width();
    const float left = 20 + (200 - used) / 2;
    EXPECT_NEAR(link.rect.left, left + 40, 0.5);
    EXPECT_EQ(CountNear(shot, RECT{20, 10, 220, 30}, 0xE02020), 2 * 20 * 20) << "each picture drawn once";
    // The rectangle is drawn in by two pixels on each side to allow for rounding of the start. All
    // 576 pixels must be red, so the two pictures touch without a gap.
    EXPECT_EQ(CountNear(shot, RECT{LONG(left) + 2, 12, LONG(left) + 38, 28}, 0xE02020), 36 * 16);
}

TEST(RichText2Layout, AnOffsetGoesOnDownTheFollowingLines) {
    const struct {
        // The position is taken relative to the left edge of the line: from 50 in a line from 10
        // to 110, 40 + 250 is 290, which is two lines and 90 more, so x is 100 and y is 40.
        // Reaching the right edge exactly already counts as the start of the next line, as in 0 +
        // 100 giving x 0 and y 20.
        const char* what;
        float x;
        int length;
        float left, right;
        float x2, y2;
    } cases[] = {
        {"within the line", 10, 30, 0, 100, 40, 0},
        {"250 after 40 on a 100-pixel line", 40, 250, 0, 100, 90, 40},
        {"from a line box at 10", 50, 250, 10, 110, 100, 40},
        {"to the line's end", 0, 100, 0, 100, 0, 20},
        {"a width of zero moves right only", 5, 50, 0, 0, 55, 0},
        {"a negative width moves right only", 5, 50, 10, 0, 55, 0},
        {"backwards", 50, -20, 0, 100, 30, 0},
    };
    for (const auto& c : cases) {
        const LmRichLayoutPen pen = CLmRichOffsetObj::Advance(LmRichLayoutPen{c.x, 0}, c.length, c.left, c.right, 20);
        EXPECT_FLOAT_EQ(pen.x, c.x2) << c.what;
        EXPECT_FLOAT_EQ(pen.y, c.y2) << c.what;
    }
}

// The pieces of the text object at `index`.
const std::vector<std::unique_ptr<CLmRichTextSubTextObj>>& PiecesOf(CLmRichText2Wnd& control, size_t index) {
    // The empty list lives for the whole program, so a reference to it can be returned for an
    // index past the end or an object of another kind. A test then fails on the size instead of
    // reading past the objects.
    static const std::vector<std::unique_ptr<CLmRichTextSubTextObj>> none;
    if (index >= control.Objects().size()) return none;
    auto* text = dynamic_cast<CLmRichtextObj*>(control.Objects()[index].get());
    return text ? text->Pieces() : none;
}

TEST_F(RichText, SecondTextEndingAtTheRightEdgeSendsTheNextTextToTheNextLine) {
    const std::string markup = R"(<text class="rt2_plain">measure</text><text class="rt2_plain">next</text>)";
    auto* control =
        Open<CLmRichText2Wnd>(Layout("richtext2", R"(pos="10,10,w200,h100" class="rt2_box")", markup), false);
    ASSERT_NE(control, nullptr);
    Snapshot();
    ASSERT_EQ(PiecesOf(*control, 0).size(), 1u);
    // The rectangle is copied, because the pieces are laid out anew after the control is resized.
    const LmRectF first = PiecesOf(*control, 0)[0]->GetRect();
    EXPECT_FLOAT_EQ(first.left, 10);
    // The first text leaves room on the 200-pixel line, so the second must begin exactly where it
    // ends.
    EXPECT_FLOAT_EQ(PiecesOf(*control, 1)[0]->GetRect().left, first.right) << "on the same line";

    // As wide as the first text: it ends exactly at the right edge.
    const int width = int(first.Width());
    // The w and h prefixes give a size instead of a right and bottom edge, so the control keeps
    // its corner at 10,10 and shrinks to the width of the first text.
    view.SetChildAttribute(5, "pos", ("10,10,w" + std::to_string(width) + ",h100").c_str());
    EXPECT_TRUE(control->NeedsLayout());
    Snapshot();
    ASSERT_EQ(PiecesOf(*control, 0).size(), 1u);
    EXPECT_FLOAT_EQ(PiecesOf(*control, 0)[0]->GetRect().right, float(10 + width));
    const auto& next = PiecesOf(*control, 1);
    ASSERT_FALSE(next.empty());
    EXPECT_FLOAT_EQ(next[0]->GetRect().left, 10);
    // The first line is full, so the next text starts one line spacing lower, at 10 + 20, with no
    // empty piece left behind on the first line.
    EXPECT_FLOAT_EQ(next[0]->GetRect().top, 30);

    // A move without a resize lays the text out again at the new place.
    view.SetChildAttribute(5, "pos", ("50,20,w" + std::to_string(width) + ",h100").c_str());
    EXPECT_TRUE(control->NeedsLayout());
    Snapshot();
    EXPECT_FLOAT_EQ(PiecesOf(*control, 0)[0]->GetRect().left, 50);
}

TEST_F(RichText, SecondTextPlacesACharacterWiderThanTheLineClippedOnALineOfItsOwn) {
    auto* control = Open<CLmRichText2Wnd>(
        Layout("richtext2", R"(pos="10,10,13,130" class="rt2_box")", R"(<text class="rt2_plain">WM</text>)"), false);
    ASSERT_NE(control, nullptr);
    Snapshot();
    const auto& pieces = PiecesOf(*control, 0);
    // The control is only 3 pixels wide, so neither letter fits. Each still gets a piece on its
    // own line, cut at the right edge of 13, with tops at 10 and 30.
    ASSERT_EQ(pieces.size(), 2u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_FLOAT_EQ(pieces[i]->GetRect().right, 13) << i;
        EXPECT_FLOAT_EQ(pieces[i]->GetRect().top, 10 + 20 * float(i)) << i;
    }
    EXPECT_EQ(pieces[1]->GetText(), L"M");
}

TEST_F(RichText, SecondTextDrawsWithGdiAndGdiPlusAndShowsHoverOnEveryObjectWhenBroadcast) {
    const std::string markup = R"(<text id="71" notifymsg="1" class="rt2_gdi" tip="one">WWWW</text><break/>)"
                               R"(<text id="72" notifymsg="1" class="rt2_plus">WWWW</text><break/>)"
                               R"(<text class="rt2_plain">plain</text>)";
    auto* control = Open<CLmRichText2Wnd>(
        Layout("richtext2", R"(pos="10,10,230,130" class="rt2_box" broadcaststate="1")", markup), false);
    ASSERT_NE(control, nullptr);
    CLmBitmap shot = Snapshot();
    ASSERT_EQ(PiecesOf(*control, 0).size(), 1u);
    // Breaks are objects too, so the second text has index 2 and the break before it index 1.
    ASSERT_EQ(PiecesOf(*control, 2).size(), 1u);
    const RECT gdi = PiecesOf(*control, 0)[0]->GetIntRect();
    const RECT plus = PiecesOf(*control, 2)[0]->GetIntRect();
    EXPECT_EQ(plus.top, 30);
    EXPECT_GT(CountNear(shot, gdi, 0x0000FF), 10) << "GDI text in the style's colour";
    // Both classes share the same colours, so the GDI and GDI+ paths can be held to the same
    // check.
    EXPECT_GT(CountNear(shot, plus, 0x0000FF), 10) << "GDI+ text in the style's colour";

    // Through the host, as the mouse would: hover the first, and both take the hover look.
    const POINT over = Centre(gdi);
    ::SendMessageW(view.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_EQ(control->Hovered(), control->Objects()[0].get());
    EXPECT_EQ(view.ToolTipText(), L"one");
    CLmBitmap hot = Snapshot();
    EXPECT_GT(CountNear(hot, gdi, 0x00FF00), 10);
    EXPECT_GT(CountNear(hot, plus, 0x00FF00), 10) << "broadcast";
    ::SendMessageW(view.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    ::SendMessageW(view.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    std::vector<std::pair<UINT, uint32_t>> sent;
    for (const auto& r : view.records)
        if (r.library && r.id >= 71) sent.emplace_back(r.code, r.id);
    // Broadcasting spreads the hover to both objects with notifymsg, in their order, but the click
    // comes only from the one under the mouse. The third text asks for no notifications and sends
    // none.
    const std::vector<std::pair<UINT, uint32_t>> expected = {
        {lm::kNotifyHover, 71}, {lm::kNotifyHover, 72}, {lm::kNotifyClick, 71}};
    EXPECT_EQ(sent, expected);

    ::SendMessageW(view.Hwnd(), WM_MOUSELEAVE, 0, 0);
    // Only the hover bit is tested, so other state bits do not matter.
    for (const auto& object : control->Objects()) EXPECT_EQ(object->GetOwnState() & LMS_HOVER, 0u);
    CLmBitmap left = Snapshot();
    EXPECT_EQ(CountNear(left, plus, 0x00FF00), 0) << "leaving clears them all";
}

TEST_F(RichText, SecondTextStopsHandlingAClickWhoseReceiverReloadedIt) {
    const std::string markup = R"(<text id="81" notifymsg="1" class="rt2_gdi">click</text>)";
    auto* control = Open<CLmRichText2Wnd>(Layout("richtext2", R"(pos="10,10,230,130" class="rt2_box")", markup), false);
    ASSERT_NE(control, nullptr);
    Snapshot();
    TiXmlDocument other;
    // The replacement is parsed beforehand, so the handler only has to call Load. The document
    // must live until the click has been handled.
    other.Parse(R"(<richtext2 pos="10,10,230,130"><text id="82" notifymsg="1">new</text></richtext2>)", nullptr,
                TIXML_ENCODING_UTF8);
    // The reload happens inside the notification, while the control is still handling the release,
    // so the object that was clicked is replaced before control returns to it. The id test keeps
    // the handler from reloading on any other record.
    view.onRecord = [&](const RecordingView::Record& r) {
        if (r.code == lm::kNotifyClick && r.id == 81) control->Load(other.RootElement());
    };
    const POINT at = Centre(PiecesOf(*control, 0)[0]->GetIntRect());
    control->Send(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    control->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    control->Send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(control->Objects().size(), 1u);
    EXPECT_EQ(control->Objects()[0]->GetId(), 82);
    // Nothing of the old object may carry over: a state written after the notification would show
    // on the new text, and the hovered pointer would refer to an object that is gone.
    EXPECT_EQ(control->Objects()[0]->GetOwnState(), 0u);
    EXPECT_EQ(control->Hovered(), nullptr);
    // The new content has not been laid out yet, so a paint is needed before its pieces can be
    // counted.
    Snapshot();
    EXPECT_EQ(PiecesOf(*control, 0).size(), 1u);
}

TEST_F(RichText, SecondTextSurvivesDamagedContent) {
    const std::string longText = "<text>" + std::string(20000, 'w') + "</text>";
    // The offsets reach both ends of the int range, where adding them to a position in plain int
    // arithmetic would overflow. The other rows cover no width, no line height, unknown elements
    // and attributes that are not numbers.
    const struct {
        const char* what;
        const char* attributes;
        std::string markup;
    } cases[] = {
        {"nothing", R"(pos="0,0,240,140" class="rt2_box")", ""},
        {"a long text", R"(pos="0,0,240,140" class="rt2_box")", longText},
        {"empty text", R"(pos="0,0,240,140" class="rt2_box")", "<text/><text class=\"none\"></text>"},
        {"zero width", R"(pos="10,10,10,140" class="rt2_box")", "<text>abc</text><offset length=\"30\"/>"},
        {"zero line height", R"(pos="0,0,20,140" class="rt_flat")", "<text>a long text in no lines</text><break/>"},
        {"huge offsets", R"(pos="0,0,240,140" class="rt2_box")",
         "<offset length=\"2147483647\"/><text>a</text><offset length=\"-2147483648\"/><text>b</text>"},
        {"unknown and nested", R"(pos="0,0,240,140" class="rt2_box")",
         "<blink><text>x</text></blink><Text>y</Text><text adjust=\"q\" id=\"z\">z<b>w</b></text>"},
    };
    for (const auto& c : cases) {
        auto* control = Open<CLmRichText2Wnd>(Layout("richtext2", c.attributes, c.markup), false);
        // Beyond this there is no check on the result: a case passes when painting and the mouse
        // messages return.
        ASSERT_NE(control, nullptr) << c.what;
        Snapshot();
        ::SendMessageW(view.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        ::SendMessageW(view.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::SendMessageW(view.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // Painting again after the mouse messages covers any state that they changed.
        Snapshot();
        view.DestroyViewWnd();
    }
}

}  // namespace
