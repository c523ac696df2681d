/*
 * Runs pages in real layered windows and checks when they draw and what ends up in their pixels. A
 * page is created, given a resource callback that serves a constant SVG text, loaded, and then
 * driven by pumping messages until its script and first frame are there. The last test instead
 * changes nodes by hand and composes each frame itself, to compare partial updates with complete
 * redraws. Page tests finish by destroying the window and then freeing the closed pages.
 */
#include "message_pump.h"
#include "page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace sorvane;

namespace {

// The repeating timer counts in the root table, where Ticks can read it. Only the fifth tick
// touches the picture, and it changes both rectangles within one callback.
const char kPage[] =
    "<svg width=\"120\" height=\"80\"><rect id=\"a\" width=\"50\" height=\"50\" fill=\"#3BA0F2\"/>"
    "<rect id=\"b\" x=\"60\" width=\"50\" height=\"50\" fill=\"#3BA0F2\"/><script><![CDATA["
    "::n <- 0;\n"
    "xr.timer(10, function() {\n"
    "  ::n++;\n"
    "  if (::n == 5) {\n"
    "    xr.attr(\"a\", \"fill\", \"#E5484D\");\n"
    "    xr.attr(\"b\", \"fill\", \"#2DBE6C\");\n"
    "  }\n"
    "}, true);\n"
    "]]></script></svg>";

const char kGradientPage[] =
    "<svg width=\"120\" height=\"80\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">"
    "<stop offset=\"0\" stop-color=\"#FF0000\"/><stop offset=\"1\" stop-color=\"#0000FF\"/></linearGradient></defs>"
    "<g transform=\"translate(10,10)\" opacity=\"0.5\"><rect width=\"100\" height=\"60\" fill=\"url(#g)\"/></g>"
    "<text id=\"t\" x=\"60\" y=\"50\" width=\"40\" font-size=\"12\" text-anchor=\"middle\">天气晴朗</text></svg>";

// The user pointer picks the text: a page that leaves resourceUser unset gets kPage, and one that
// sets it gets the gradient page.
int XR_CALL Serve(void* page, XrPage*, const wchar_t*, IXrResSink* sink) {
    const char* text = page ? kGradientPage : kPage;
    sink->Write(text, std::strlen(text));
    return 0;
}

SQInteger Ticks(XrPage* page) {
    HSQUIRRELVM v = page->vm;
    const SQInteger top = sq_gettop(v);
    // This stays -1 until the script has defined its counter, so waiting for 1 or more also waits
    // for the script.
    SQInteger n = -1;
    sq_pushroottable(v);
    sq_pushstring(v, L"n", -1);
    if (SQ_SUCCEEDED(sq_get(v, -2))) sq_getinteger(v, -1, &n);
    // Puts the stack back to its former height whether or not the counter was found, so that
    // repeated polling does not fill the page's VM.
    sq_settop(v, top);
    return n;
}

using sorvane::test::PumpUntil;

}  // namespace

TEST(Frames, AreDrawnOnlyWhenSomethingChanged) {
    XrWindowCreate create{};
    create.style = WS_POPUP;
    create.exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    create.x = create.y = 100;
    create.width = 120;
    create.height = 80;
    XrPage* page = CreatePage(create, nullptr);
    ASSERT_NE(page, nullptr);
    // The callback must be in place before StartLoad, because it supplies the page's text.
    page->callbacks.resource = Serve;
    StartLoad(page, L"mem:///frames.svg");
    ::ShowWindow(page->window, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return page->scriptReady && Ticks(page) >= 1; }));
    // The drawing so far is the baseline; the later counts are compared with it and not with a
    // fixed number.
    const int first = page->frameCount;
    EXPECT_GE(first, 1);
    ASSERT_TRUE(PumpUntil([&] { return Ticks(page) >= 4; }));
    EXPECT_EQ(page->frameCount, first) << "timers that change nothing draw nothing";
    // Ticks after the fifth change nothing again, so waiting for the ninth gives a surplus frame
    // time to show up.
    ASSERT_TRUE(PumpUntil([&] { return Ticks(page) >= 9; }));
    EXPECT_EQ(page->frameCount, first + 1) << "two changes at once make one frame";
    // Row 25, column 25 of a frame 120 pixels wide, which lies inside the first rectangle and must
    // have its new colour.
    EXPECT_EQ(page->frame.px[25 * 120 + 25], 0xFFE5484Du);
    ::DestroyWindow(page->window);
    FreeClosedPages();
}

TEST(Frames, PaintGradientsThroughGroupsWithOpacity) {
    XrWindowCreate create{};
    create.style = WS_POPUP;
    create.exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    create.width = 120;
    create.height = 80;
    XrPage* page = CreatePage(create, nullptr);
    ASSERT_NE(page, nullptr);
    page->callbacks.resource = Serve;
    // Any non-null pointer would make Serve choose the gradient page.
    page->callbacks.resourceUser = page;
    StartLoad(page, L"mem:///gradient.svg");
    ASSERT_TRUE(PumpUntil([&] { return page->scriptReady && page->frameCount > 0; }));
    auto at = [&](int x, int y) { return page->frame.px[size_t(y) * 120 + size_t(x)]; };
    // The rectangle starts at x 10 and is 100 wide, so these points are about 2% and 97% along the
    // gradient. Pixels are premultiplied: at half opacity nearly full red comes to about 125, not
    // 255, hence the bound of 100.
    const uint32_t left = at(12, 20), right = at(107, 20);
    EXPECT_NEAR(int(left >> 24), 128, 2) << "half opacity from the group";
    EXPECT_GT((left >> 16) & 0xFF, 100u) << "red at the start";
    EXPECT_LT(left & 0xFF, 20u);
    EXPECT_GT(right & 0xFF, 100u) << "blue at the end";
    // The group is moved by (10,10), so the page's corner stays wholly transparent.
    EXPECT_EQ(at(5, 5), 0u) << "the group's place is kept";
    // Four characters in 40 pixels make two lines.
    const Sprite& text = page->doc.ById("t")->sprite;
    // One line of 12-pixel text would not be taller than 24, so the height shows that a second
    // line was added.
    EXPECT_GT(text.h, 24);
    ::DestroyWindow(page->window);
    FreeClosedPages();
}

namespace {

// A ball's layers: a blurred shadow, a wave cut by a clip that stays, a figure cut by a clip that
// moves with the water line, and a pill beside them.
const char kBallPage[] =
    "<svg width=\"120\" height=\"80\"><defs>"
    "<clipPath id=\"ballClip\"><circle cx=\"40\" cy=\"40\" r=\"30\"/></clipPath>"
    "<clipPath id=\"lineClip\"><path id=\"line\" d=\"M0 40H120V80H0Z\"/></clipPath></defs>"
    "<g id=\"shadow\" blur=\"4\" opacity=\"0.5\"><circle cx=\"40\" cy=\"42\" r=\"30\" fill=\"#1B2B40\"/></g>"
    "<g id=\"waves\" clip-path=\"url(#ballClip)\"><path id=\"wave\" d=\"M0 40H120V80H0Z\" fill=\"#2DBE6C\"/></g>"
    "<g id=\"light\" clip-path=\"url(#lineClip)\"><text id=\"pct\" x=\"40\" y=\"45\" font-size=\"15\" "
    "text-anchor=\"middle\" fill=\"#FFFFFF\">42%</text></g>"
    "<g id=\"tail\"><rect id=\"pill\" x=\"75\" y=\"30\" width=\"40\" height=\"20\" rx=\"10\" fill=\"#3BA0F2\"/></g>"
    "</svg>";

int XR_CALL ServeBall(void*, XrPage*, const wchar_t*, IXrResSink* sink) {
    sink->Write(kBallPage, std::strlen(kBallPage));
    return 0;
}

// Every layer drawn again from nothing, as the first frame of the page would be.
Sprite FullRedraw(XrPage* page) {
    // Marks every node as needing to be drawn and drops its kept clip text, so that nothing from
    // an earlier frame can be reused. This spoils the page's stored drawings, which is why the
    // test calls it on the second page and lets the first go on reusing its own.
    std::function<void(Node*)> forget = [&](Node* n) {
        n->dirty = true;
        n->clipMarkup.clear();
        for (auto& c : n->children) forget(c.get());
    };
    forget(page->doc.Root());
    Sprite full;
    full.Allocate({0, 0, page->frameW, page->frameH});
    // The tree is prepared before it is composed, starting from no transform and full opacity.
    PrepareTree(page, page->doc.Root(), Matrix{});
    ComposeTree(page, page->doc.Root(), full, 255);
    return full;
}

// A null value removes the attribute. The document is told only when Set or Erase reports true.
// The assertion leaves just this helper, so after an unknown id the calling test carries on with
// its failure recorded.
void SetAttribute(XrPage* page, const char* id, const char* name, const char* value) {
    Node* node = page->doc.ById(id);
    ASSERT_NE(node, nullptr) << id;
    if (value ? node->Set(name, value) : node->Erase(name)) page->doc.AttributeChanged(node, name);
    page->needFrame = true;
}

}  // namespace

TEST(Frames, ChangedBoxHoldsEveryChangedPixel) {
    const uint32_t before[12] = {};
    const struct {
        const char* what;
        std::vector<int> changed;  // indices into a 4 x 3 frame
        Rect box;
    } cases[] = {
        {"equal", {}, {}},
        {"one pixel", {5}, {1, 1, 2, 2}},
        {"corners", {0, 11}, {0, 0, 4, 3}},
        {"a row's ends", {8, 11}, {0, 2, 4, 3}},
    };
    for (const auto& c : cases) {
        uint32_t after[12] = {};
        for (int i : c.changed) after[i] = 0xFF000001u;
        const Rect box = ChangedBox(before, after, 4, 3);
        EXPECT_TRUE(box.left == c.box.left && box.top == c.box.top && box.right == c.box.right &&
                    box.bottom == c.box.bottom)
            << c.what << ": " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST(Frames, LaterFramesMatchAFullRedraw) {
    // The same changes go to a second page, which draws every frame from nothing.
    XrPage* pages[2] = {};
    for (XrPage*& p : pages) {
        XrWindowCreate create{};
        create.style = WS_POPUP;
        create.exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
        create.width = 120;
        create.height = 80;
        p = CreatePage(create, nullptr);
        ASSERT_NE(p, nullptr);
        p->callbacks.resource = ServeBall;
        StartLoad(p, L"mem:///ball.svg");
    }
    XrPage* page = pages[0];
    ASSERT_TRUE(PumpUntil([&] { return page->frameCount > 0 && pages[1]->frameCount > 0; }));
    const size_t count = size_t(page->frameW) * size_t(page->frameH);
    // The steps build on one another, so their order matters: the tail is hidden before it is
    // shown again, and the figure's text and clip are changed before its group is removed.
    const std::function<void(XrPage*)> steps[] = {
        [](XrPage* p) {
            // The water rises: the wave and the figure's clip move, the figure itself does not.
            SetAttribute(p, "wave", "d", "M0 31H120V80H0Z");
            SetAttribute(p, "line", "d", "M0 31H120V80H0Z");
        },
        [](XrPage* p) {
            Node* pct = p->doc.ById("pct");
            pct->text = "43%";
            // Text is not an attribute and is assigned directly, so the change is reported under
            // the name "#text".
            p->doc.AttributeChanged(pct, "#text");
            p->needFrame = true;
        },
        [](XrPage* p) { SetAttribute(p, "tail", "transform", "translate(-6,0)"); },
        [](XrPage* p) { SetAttribute(p, "tail", "visibility", "hidden"); },
        [](XrPage* p) {
            SetAttribute(p, "tail", "visibility", nullptr);
            SetAttribute(p, "line", "d", "M0 38H120V80H0Z");
        },
        [](XrPage* p) {
            // Removing a node must clear the place where it was drawn, although no node is left
            // there to be marked.
            p->doc.Remove(p->doc.ById("light"), [](Node*) {});
            p->needFrame = true;
        },
        [](XrPage* p) { SetAttribute(p, "wave", "d", "M0 47H120V80H0Z"); },
        [](XrPage* p) { SetAttribute(p, "shadow", "opacity", "0.9"); },
        [](XrPage* p) { SetAttribute(p, "tail", "opacity", "0.4"); },
        [](XrPage* p) { SetAttribute(p, "tail", "opacity", nullptr); },
    };
    int step = 0;
    for (const auto& change : steps) {
        ++step;
        // A copy of the picture before the step, needed because composing writes into the same
        // bits.
        const std::vector<uint32_t> shown(page->frameBits, page->frameBits + count);
        // Emptied so that afterwards it covers this step's update alone; an area left from an
        // earlier step could hide a pixel that was missed.
        page->frameDirty = {};
        change(page);
        change(pages[1]);
        // Composing directly, without pumping messages in between, gives exactly one frame for
        // each step.
        ASSERT_TRUE(ComposeFrame(page));
        const std::vector<uint32_t> bits(page->frameBits, page->frameBits + count);
        size_t changed = 0;
        for (int y = 0; y < page->frameH; ++y) {
            for (int x = 0; x < page->frameW; ++x) {
                const size_t i = size_t(y) * size_t(page->frameW) + size_t(x);
                if (bits[i] == shown[i]) continue;
                ++changed;
                // A changed pixel outside this area would be right in the bitmap but left out of
                // the update.
                EXPECT_TRUE(page->frameDirty.Contains(x, y))
                    << "step " << step << ": a change outside the update at " << x << "," << y;
            }
        }
        // A step that altered nothing would pass the other checks without testing anything.
        EXPECT_GT(changed, 0u) << "step " << step << " changes the picture";
        // The second page has had the same changes, so its complete redraw is what the first
        // page's partial update has to equal, pixel for pixel.
        const Sprite full = FullRedraw(pages[1]);
        EXPECT_TRUE(full.px == bits) << "step " << step << ": the bitmap differs from a full redraw";
    }
    for (XrPage* p : pages) ::DestroyWindow(p->window);
    FreeClosedPages();
}
