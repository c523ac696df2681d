#include "page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace sorvane;

namespace {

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

int XR_CALL Serve(void* page, XrPage*, const wchar_t*, IXrResSink* sink) {
    const char* text = page ? kGradientPage : kPage;
    sink->Write(text, std::strlen(text));
    return 0;
}

SQInteger Ticks(XrPage* page) {
    HSQUIRRELVM v = page->vm;
    const SQInteger top = sq_gettop(v);
    SQInteger n = -1;
    sq_pushroottable(v);
    sq_pushstring(v, L"n", -1);
    if (SQ_SUCCEEDED(sq_get(v, -2))) sq_getinteger(v, -1, &n);
    sq_settop(v, top);
    return n;
}

bool PumpUntil(const std::function<bool()>& done) {
    const ULONGLONG end = ::GetTickCount64() + 15000;
    while (!done()) {
        if (::GetTickCount64() > end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    return true;
}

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
    page->callbacks.resource = Serve;
    StartLoad(page, L"mem:///frames.svg");
    ::ShowWindow(page->window, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return page->scriptReady && Ticks(page) >= 1; }));
    const int first = page->frameCount;
    EXPECT_GE(first, 1);
    ASSERT_TRUE(PumpUntil([&] { return Ticks(page) >= 4; }));
    EXPECT_EQ(page->frameCount, first) << "timers that change nothing draw nothing";
    ASSERT_TRUE(PumpUntil([&] { return Ticks(page) >= 9; }));
    EXPECT_EQ(page->frameCount, first + 1) << "two changes at once make one frame";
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
    page->callbacks.resourceUser = page;
    StartLoad(page, L"mem:///gradient.svg");
    ASSERT_TRUE(PumpUntil([&] { return page->scriptReady && page->frameCount > 0; }));
    auto at = [&](int x, int y) { return page->frame.px[size_t(y) * 120 + size_t(x)]; };
    const uint32_t left = at(12, 20), right = at(107, 20);
    EXPECT_NEAR(int(left >> 24), 128, 2) << "half opacity from the group";
    EXPECT_GT((left >> 16) & 0xFF, 100u) << "red at the start";
    EXPECT_LT(left & 0xFF, 20u);
    EXPECT_GT(right & 0xFF, 100u) << "blue at the end";
    EXPECT_EQ(at(5, 5), 0u) << "the group's place is kept";
    // Four characters in 40 pixels make two lines.
    const Sprite& text = page->doc.ById("t")->sprite;
    EXPECT_GT(text.h, 24);
    ::DestroyWindow(page->window);
    FreeClosedPages();
}
