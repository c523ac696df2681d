#include "page.h"

#include <gtest/gtest.h>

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

int XR_CALL Serve(void*, XrPage*, const wchar_t*, IXrResSink* sink) {
    sink->Write(kPage, sizeof kPage - 1);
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
