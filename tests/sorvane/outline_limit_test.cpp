// A shape that the rasteriser could not draw in good time, or only by overflowing its fixed-point
// steps, is drawn as nothing.
#include "message_pump.h"
#include "page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace sorvane;

namespace {

std::string g_page;

int XR_CALL Serve(void*, XrPage*, const wchar_t*, IXrResSink* sink) {
    sink->Write(g_page.data(), g_page.size());
    return 0;
}

using sorvane::test::PumpUntil;

// A zigzag of `bytes` outline data across the page, for a path and a polygon.
std::string Zigzag(size_t bytes, bool path) {
    std::string data = path ? "M0 0" : "0,0";
    for (int i = 0; data.size() + 12 < bytes; ++i)
        data += (path ? " L" : " ") + std::to_string(i % 2 ? 0 : 60) + (path ? " " : ",") + std::to_string(i % 60);
    return data;
}

XrPage* Load(const std::string& page) {
    g_page = page;
    XrWindowCreate create{};
    create.style = WS_POPUP;
    create.exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    create.width = create.height = 60;
    XrPage* p = CreatePage(create, nullptr);
    if (!p) return nullptr;
    p->callbacks.resource = Serve;
    StartLoad(p, L"mem:///outline.svg");
    if (!PumpUntil([&] { return p->scriptReady && p->frameCount > 0; })) return nullptr;
    return p;
}

TEST(OutlineLimit, ACurveWhoseControlPointLiesFarOffIsDrawnAsNothing) {
    // The parser reads the over-long number as about 6e18 and bounds the curve by its end points.
    for (const char* control : {"40", "99999999999999999999999999"}) {
        XrPage* page =
            Load(std::string("<svg width=\"60\" height=\"60\"><path id=\"p\" fill=\"#3BA0F2\" d=\"M10 40 Q") + control +
                 " 10 50 40\"/></svg>");
        ASSERT_NE(page, nullptr) << control;
        EXPECT_EQ(page->doc.ById("p")->sprite.px.empty(), std::string(control) != "40") << control;
        ::DestroyWindow(page->window);
        FreeClosedPages();
    }
}

TEST(OutlineLimit, AShapeWithTooLongAnOutlineIsDrawnAsNothing) {
    for (const size_t bytes : {size_t(4000), size_t(40000)}) {
        g_page = "<svg width=\"60\" height=\"60\"><path id=\"p\" fill=\"#3BA0F2\" d=\"" + Zigzag(bytes, true) +
                 "\"/><polygon id=\"q\" fill=\"#3BA0F2\" points=\"" + Zigzag(bytes, false) + "\"/></svg>";
        XrWindowCreate create{};
        create.style = WS_POPUP;
        create.exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
        create.width = create.height = 60;
        XrPage* page = CreatePage(create, nullptr);
        ASSERT_NE(page, nullptr);
        page->callbacks.resource = Serve;
        StartLoad(page, L"mem:///outline.svg");
        ASSERT_TRUE(PumpUntil([&] { return page->scriptReady && page->frameCount > 0; })) << bytes;
        for (const char* id : {"p", "q"})
            EXPECT_EQ(page->doc.ById(id)->sprite.px.empty(), bytes > 16384) << id << ", " << bytes << " bytes";
        ::DestroyWindow(page->window);
        FreeClosedPages();
    }
}

}  // namespace
