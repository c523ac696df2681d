// A shape whose outline data is too long for the rasteriser to draw in good time is drawn as nothing.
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

// A zigzag of `bytes` outline data across the page, for a path and a polygon.
std::string Zigzag(size_t bytes, bool path) {
    std::string data = path ? "M0 0" : "0,0";
    for (int i = 0; data.size() + 12 < bytes; ++i)
        data += (path ? " L" : " ") + std::to_string(i % 2 ? 0 : 60) + (path ? " " : ",") + std::to_string(i % 60);
    return data;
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
