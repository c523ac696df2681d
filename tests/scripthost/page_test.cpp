#include "common/handle.h"
#include "scripthost/kxr_win.h"
#include "scripthost/script_call.h"
#include "scripthost/script_error.h"
#include "scripthost/xr_engine_api.h"

#include "support/page_pump.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

using namespace rz;

namespace {

using rz::test::PumpUntil;

const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

// Serves pages from memory, records errors and offers two natives of its own.
class TestWin : public KXrWin {
public:
    std::map<std::wstring, std::string> pages;
    std::vector<std::string> errors;
    int nativeCalls = 0;
    int lastArgument = 0;
    bool ready = false;

    int Open(const wchar_t* url, bool show = true) {
        const RECT r{100, 100, 560, 400};
        if (Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, r, 0, 0) != 0) return -1;
        LoadPage(url);
        if (show) ShowWindow(TRUE);
        return 0;
    }
    int LoadPage(const wchar_t* url) override {
        KXrWin::LoadPage(url);
        Api().XrRegisterError(m_pPage, &TestWin::Error, this);
        return 0;
    }
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        auto it = pages.find(url);
        if (it == pages.end()) return KXrWin::OnLoadRes(page, url, sink);
        sink->Write(it->second.data(), it->second.size());
        return 0;
    }
    void OnPageReady() override { ready = true; }
    void RegisterScriptFunctions(HSQUIRRELVM vm) override {
        KXrWin::RegisterScriptFunctions(vm);
        Api().SbuRegisterGlobalFunc(vm, &TestWin::Native, L"CppTestNative");
        Api().SbuRegisterGlobalFunc(vm, &TestWin::DestroyMe, L"CppDestroyMe");
    }

private:
    static SQInteger Native(HSQUIRRELVM v) {
        auto* self = static_cast<TestWin*>(XrWinOf(v));
        if (!self) return 0;
        ++self->nativeCalls;
        self->lastArgument = int(xr::ArgInt(v, 2));
        xr::PushInteger(v, xr::ArgInt(v, 2) * 2);
        return 1;
    }
    static SQInteger DestroyMe(HSQUIRRELVM v) {
        if (auto* self = static_cast<TestWin*>(XrWinOf(v))) self->Destroy();
        return 0;
    }
    static int XR_CALL Error(void* user, HSQUIRRELVM vm, const wchar_t* kind, intptr_t a, intptr_t b, intptr_t c,
                             intptr_t d) {
        KXrWin::OnScriptError(user, vm, kind, a, b, c, d);
        std::optional<ScriptFrame> level1;
        if (std::wstring_view(kind).find(L"*script error*") != std::wstring_view::npos) {
            SQStackInfos si{};
            if (SQ_SUCCEEDED(Api().sq_stackinfos(vm, 1, &si)))
                level1 = ScriptFrame{si.funcname ? StrFromWideA(si.funcname) : "", int(si.line), ""};
        }
        static_cast<TestWin*>(user)->errors.push_back(FormatScriptError(kind, a, b, c, d, level1, std::nullopt));
        return 0;
    }
};

std::string Page(const std::string& script, const std::string& body = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"460\" height=\"300\">" + body + "<script><![CDATA[" +
           script + "]]></script></svg>";
}

class Pages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        Api().XrInitThread();
    }
};

// The page's round trip, as every window of the module makes it.
void RoundTrip(bool& ok, std::string& why) {
    Api().XrInitThread();
    TestWin win;
    win.pages[L"mem:///trip.svg"] = Page(
        "CppTestNative(1);\n"
        "function SqDouble() { return CppTestNative(21); }\n"
        "function SvgSetTipPos(x, y) { ::pos <- x * 100 + y; }\n"
        "function Sq_GetTipWidth() { return ::pos; }\n",
        "<rect id=\"r\" x=\"10\" y=\"10\" width=\"100\" height=\"40\" rx=\"8\" fill=\"#3BA0F2\"/>");
    ok = false;
    if (win.Open(L"mem:///trip.svg") != 0) {
        why = "no window";
        return;
    }
    if (!PumpUntil([&] { return win.ready; })) {
        why = "never ready";
        return;
    }
    const int afterLoad = win.nativeCalls;
    const SQInteger top = xr::GetTop(win.GetVM());
    const int doubled = CallScriptReadInt(win.GetVM(), L"SqDouble");
    const int missing = CallScriptReadInt(win.GetVM(), L"SqNoSuchFunction");
    CallScriptIntInt(win.GetVM(), L"SvgSetTipPos", 10, 0);
    const int pos = CallScriptReadInt(win.GetVM(), L"Sq_GetTipWidth");
    ok = afterLoad == 1 && doubled == 42 && missing == 0 && pos == 1000 && xr::GetTop(win.GetVM()) == top &&
         win.errors.empty();
    if (!ok)
        why = "calls: " + std::to_string(afterLoad) + " doubled " + std::to_string(doubled) + " pos " +
              std::to_string(pos) + " errors " + std::to_string(win.errors.size());
    TestWin shared;
    if (ok && (shared.Open(L"res:///ui_gallery.svg") != 0 || !PumpUntil([&] { return shared.ready; }) ||
               !shared.errors.empty())) {
        ok = false;
        why = "the page from the resources did not come up cleanly";
    }
    shared.Destroy();
    win.Destroy();
    PumpUntil([] { return true; });
    Api().XrUninitThread();
}

TEST_F(Pages, RunScriptsCallNativesAndAreCalledBackOnTwoThreadsAtOnce) {
    bool ok[2] = {false, false};
    std::string why[2];
    std::thread a(RoundTrip, std::ref(ok[0]), std::ref(why[0]));
    std::thread b(RoundTrip, std::ref(ok[1]), std::ref(why[1]));
    a.join();
    b.join();
    EXPECT_TRUE(ok[0]) << why[0];
    EXPECT_TRUE(ok[1]) << why[1];
}

TEST_F(Pages, DropScriptCallsUntilThePageIsReady) {
    TestWin win;
    win.pages[L"mem:///late.svg"] =
        Page("::hits <- 0; function SqHit() { ::hits++; } function SqHits() { return ::hits; }");
    ASSERT_EQ(win.Open(L"mem:///late.svg"), 0);
    // Loading runs from the message loop: nothing is ready right after LoadPage.
    EXPECT_FALSE(win.ready);
    ASSERT_TRUE(PumpUntil([&] { return win.GetVM() != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    CallScript(win.GetVM(), L"SqHit");
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqHits"), 1);
}

TEST_F(Pages, LoadFromTheModuleResourcesWithTheSharedParts) {
    TestWin win;
    ASSERT_EQ(win.Open(L"res:///ui_gallery.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    for (const auto& e : win.errors) ADD_FAILURE() << e;
}

TEST_F(Pages, ReportBrokenPagesAndLiveOn) {
    const struct {
        const char* what;
        std::string page;
        const char* error;
        bool ready;
    } cases[] = {
        {"broken XML", "<svg width=\"10\" height=\"10\"><g></svg>", "xml at line 1", false},
        {"compile error", Page("local x = ;"), "expression expected", true},
        {"throwing script", Page("function Boom() { throw \"boom\"; }\nBoom();"), "Boom", true},
        {"missing picture", Page("", "<image href=\"res:///no_such_picture.png\" width=\"10\" height=\"10\"/>"),
         "missing picture", true},
        {"missing include", "<svg width=\"10\" height=\"10\"><script href=\"res:///no_such_kit.nut\"/></svg>",
         "no_such_kit.nut", true},
    };
    for (const auto& c : cases) {
        TestWin win;
        win.pages[L"mem:///bad.svg"] = c.page;
        ASSERT_EQ(win.Open(L"mem:///bad.svg"), 0) << c.what;
        EXPECT_TRUE(PumpUntil([&] { return !win.errors.empty() && (win.ready || !c.ready); })) << c.what;
        ASSERT_FALSE(win.errors.empty()) << c.what;
        EXPECT_NE(win.errors[0].find(c.error), std::string::npos) << c.what << ": " << win.errors[0];
        EXPECT_TRUE(win.IsWindow()) << c.what;
    }
}

TEST_F(Pages, SurviveANativeThatDestroysItsWindowMidCall) {
    TestWin win;
    win.pages[L"mem:///gone.svg"] =
        Page("function SqGo() { CppDestroyMe(); CppTestNative(5); xr.attr(\"r\", \"fill\", \"#000\"); return 7; }",
             "<rect id=\"r\" width=\"10\" height=\"10\"/>");
    ASSERT_EQ(win.Open(L"mem:///gone.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    // The script runs to its end; the natives after the window went find no window.
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqGo"), 7);
    EXPECT_FALSE(win.IsWindow());
    EXPECT_FALSE(win.IsPageReady());
    EXPECT_EQ(win.nativeCalls, 0);
    PumpUntil([] { return true; });
}

TEST_F(Pages, StopAScriptThatNeverReturns) {
    TestWin win;
    win.pages[L"mem:///spin.svg"] = Page(
        "function SqSpin() {\n  local i = 0;\n  while (true) {\n    i++;\n  }\n}\n"
        "function SqFive() { return 5; }");
    ASSERT_EQ(win.Open(L"mem:///spin.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    CallScript(win.GetVM(), L"SqSpin");
    ASSERT_FALSE(win.errors.empty());
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqFive"), 0) << "a stopped page runs no more script";
    EXPECT_TRUE(win.IsWindow());
}

TEST_F(Pages, RunNoTimerWhileHidden) {
    const std::string ticking = Page(
        "::ticks <- 0; xr.timer(15, function() { ::ticks++; }, true);\n"
        "function SqTicks() { return ::ticks; }");
    TestWin hidden, clock;
    hidden.pages[L"mem:///tick.svg"] = ticking;
    clock.pages[L"mem:///tick.svg"] = ticking;
    ASSERT_EQ(hidden.Open(L"mem:///tick.svg"), 0);
    ASSERT_EQ(clock.Open(L"mem:///tick.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return CallScriptReadInt(hidden.GetVM(), L"SqTicks") >= 2; }));
    hidden.ShowWindow(FALSE);
    PumpUntil([] { return true; });
    const int before = CallScriptReadInt(hidden.GetVM(), L"SqTicks");
    const int clockStart = CallScriptReadInt(clock.GetVM(), L"SqTicks");
    ASSERT_TRUE(PumpUntil([&] { return CallScriptReadInt(clock.GetVM(), L"SqTicks") >= clockStart + 10; }));
    EXPECT_EQ(CallScriptReadInt(hidden.GetVM(), L"SqTicks"), before);
    hidden.ShowWindow(TRUE);
    EXPECT_TRUE(PumpUntil([&] { return CallScriptReadInt(hidden.GetVM(), L"SqTicks") > before; }));
}

TEST_F(Pages, DrawAnAnimatedBallFrameByFrame) {
    TestWin win;
    win.pages[L"mem:///ball.svg"] = Page(
        "function SqStep(p) {\n"
        "  local d = format(\"M0 %.1f\", 30 + 4 * sin(p));\n"
        "  for (local x = 0; x <= 60; x += 6) d += format(\" L%d %.1f\", x, 30 + 4 * sin(p + x / 9.0));\n"
        "  xr.attr(\"wave\", \"d\", d + \" L60 60 L0 60 Z\");\n"
        "}",
        "<defs><clipPath id=\"ball\"><circle cx=\"30\" cy=\"30\" r=\"28\"/></clipPath></defs>"
        "<circle cx=\"30\" cy=\"30\" r=\"29\" fill=\"#FFFFFF\" stroke=\"#3BA0F2\" stroke-width=\"2\"/>"
        "<g clip-path=\"url(#ball)\"><path id=\"wave\" fill=\"#3BA0F2\" d=\"M0 30 L60 30 L60 60 L0 60 Z\"/></g>"
        "<text x=\"30\" y=\"36\" font-size=\"16\" fill=\"#FFFFFF\" text-anchor=\"middle\">42</text>");
    const RECT r{200, 200, 260, 260};
    ASSERT_EQ(win.Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, r, 0, 0), 0);
    win.LoadPage(L"mem:///ball.svg");
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 60;
    info.bmiHeader.biHeight = -60;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    SelectedObject selected(dc.get(), target.get());
    const RECT client{0, 0, 60, 60};
    for (int i = 0; i < 20; ++i) {
        CallScriptFloat(win.GetVM(), L"SqStep", float(i) / 10);
        Api().XrCopyMemoryDC(win.GetPage(), dc.get(), &client);
    }
    const uint32_t centre = static_cast<const uint32_t*>(bits)[50 * 60 + 30];
    EXPECT_EQ(centre >> 24, 0xFFu) << "the wave fills the lower ball";
    for (const auto& e : win.errors) ADD_FAILURE() << e;
}

}  // namespace

namespace {

LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message != WM_PAINT) return ::DefWindowProcW(window, message, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    for (int y = 0; y < client.bottom; y += 16) {
        for (int x = 0; x < client.right; x += 16) {
            const RECT cell{x, y, x + 16, y + 16};
            UniqueBrush brush(::CreateSolidBrush(((x + y) / 16) % 2 ? RGB(40, 44, 52) : RGB(235, 120, 60)));
            ::FillRect(dc, &cell, brush.get());
        }
    }
    ::EndPaint(window, &ps);
    return 0;
}

}  // namespace

// The shared parts over a busy pattern: anti-aliased edges, a soft shadow and grey-scale text.
// With KGP_SHOT_DONE set, the windows stay up until that file exists, for a screenshot.
TEST_F(Pages, DrawTheSharedPartsSmoothlyOverAPattern) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PatternProc;
    wc.lpszClassName = L"KgpTestPattern";
    ::RegisterClassW(&wc);
    UniqueWindow pattern(::CreateWindowExW(0, L"KgpTestPattern", L"", WS_POPUP | WS_VISIBLE, 60, 60, 560, 380, nullptr,
                                           nullptr, nullptr, nullptr));
    TestWin win;
    ASSERT_EQ(win.Open(L"res:///ui_gallery.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    PumpUntil([] { return true; });

    UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 460;
    info.bmiHeader.biHeight = -300;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        SelectedObject selected(dc.get(), target.get());
        const RECT client{0, 0, 460, 300};
        Api().XrCopyMemoryDC(win.GetPage(), dc.get(), &client);
    }
    const auto* px = static_cast<const uint32_t*>(bits);
    auto alpha = [&](int x, int y) { return px[y * 460 + x] >> 24; };
    auto partial = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += alpha(x, y) > 0 && alpha(x, y) < 255;
        return n;
    };
    EXPECT_EQ(alpha(170, 100), 255u) << "the card is opaque";
    EXPECT_GT(partial(20, 16, 28, 24), 2) << "the rounded corner is anti-aliased";
    EXPECT_GT(alpha(170, 216), 0u) << "a shadow under the card";
    EXPECT_LT(alpha(170, 216), 160u) << "a soft one";
    EXPECT_EQ(alpha(5, 290), 0u) << "transparent outside";
    for (const auto& e : win.errors) ADD_FAILURE() << e;

    if (const char* done = std::getenv("KGP_SHOT_DONE")) {
        const std::wstring path(done, done + std::strlen(done));
        PumpUntil([&] { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 120000);
    }
}

TEST_F(Pages, OfferTheWindowNativesWithTheirDefaults) {
    TestWin win;
    win.pages[L"mem:///natives.svg"] = Page(
        "EnableWindow(false); ::off <- IsWindowEnabled();\n"
        "EnableWindow(); ::on <- IsWindowEnabled();\n"
        "SetWindowText(\"天气\"); ::title <- GetWindowText();\n"
        "MoveWindow(10, 20, 110, 70); ::r <- GetWindowRect();\n"
        "SetCursor(\"close\", \"IDC_HAND\"); SetCursor(\"close\", \"IDC_NONE\");\n"
        "function SqCheck() {\n"
        "  return (!::off && ::on && ::title == \"天气\" && ::r.left == 10 && ::r.bottom == 70) ? 1 : 0;\n"
        "}");
    ASSERT_EQ(win.Open(L"mem:///natives.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqCheck"), 1);
    EXPECT_EQ(win.GetCursorId(), 32649) << "an unknown cursor name keeps the last one";
    for (const auto& e : win.errors) ADD_FAILURE() << e;
}

struct ToolTipSearch {
    HWND page;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectToolTip(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ToolTipSearch*>(parameter);
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (::GetWindow(window, GW_OWNER) == search->page && std::wstring_view(name) == TOOLTIPS_CLASSW)
        search->found.push_back(window);
    return TRUE;
}

// The page's tooltips: the windows of that class which the page window owns.
std::vector<HWND> ToolTipsOf(HWND page) {
    ToolTipSearch search{page, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectToolTip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ToolTipText(HWND tip, HWND page) {
    wchar_t text[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = page;
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST_F(Pages, MakeTheTooltipWhenTheScriptFirstShowsOne) {
    TestWin win;
    win.pages[L"mem:///tip.svg"] = Page(
        "function SqShow(text) { CppShowTip(true, text, 100, 50); }\n"
        "function SqHide() { CppShowTip(false); }");
    ASSERT_EQ(win.Open(L"mem:///tip.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    EXPECT_TRUE(ToolTipsOf(win.GetHwnd()).empty()) << "a page that shows no tip has no tooltip";
    CallScriptString(win.GetVM(), L"SqShow", L"内存占用");
    const std::vector<HWND> tips = ToolTipsOf(win.GetHwnd());
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(ToolTipText(tips[0], win.GetHwnd()), L"内存占用");
    CallScript(win.GetVM(), L"SqHide");
    EXPECT_EQ(ToolTipText(tips[0], win.GetHwnd()), L"");
    CallScriptString(win.GetVM(), L"SqShow", L"网速");
    EXPECT_EQ(ToolTipsOf(win.GetHwnd()), tips) << "the one tooltip is used again";
    EXPECT_EQ(ToolTipText(tips[0], win.GetHwnd()), L"网速");
    for (const auto& e : win.errors) ADD_FAILURE() << e;
}

namespace {
int g_dispatched = 0;
LRESULT CALLBACK CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) ++g_dispatched;
    return ::DefWindowProcW(w, m, wp, lp);
}
}  // namespace

TEST(KXrWinLoops, DoModalEndsAtTheFirstMessageAfterEndModalWithoutDispatchingIt) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = L"KgpTestModal";
    ::RegisterClassW(&wc);
    UniqueWindow sink(
        ::CreateWindowExW(0, L"KgpTestModal", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    KXrWin win;
    ::PostMessageW(sink.get(), WM_APP, 0, 0);
    win.EndModal(5);
    EXPECT_EQ(win.DoModal(), 5);
    EXPECT_EQ(g_dispatched, 0);
}

TEST_F(Pages, LoadASkinScriptIntoARunningPageAndRunTweens) {
    TestWin win;
    win.pages[L"mem:///host.svg"] = Page(
        "::done <- 0; ::last <- -1.0;\n"
        "function SqLoadSkin() { return xr.load(\"skin\", \"mem:///skin.svg\") ? 1 : 0; }\n"
        "function SqTween() { xr.tween(60, function(t) { ::last = t; }, function() { ::done = 1; }, \"linear\"); }\n"
        "function SqDone() { return (::done == 1 && ::last == 1.0) ? 1 : 0; }",
        "<g id=\"skin\"/>");
    win.pages[L"mem:///skin.svg"] =
        "<svg><rect id=\"skinrect\" width=\"20\" height=\"20\" fill=\"#3BA0F2\"/>"
        "<script>function SqSkinValue() { return xr.get(\"skinrect\", \"width\").tointeger() + 1; }</script></svg>";
    ASSERT_EQ(win.Open(L"mem:///host.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqSkinValue"), 0);
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqLoadSkin"), 1);
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqSkinValue"), 21);
    CallScript(win.GetVM(), L"SqTween");
    EXPECT_TRUE(PumpUntil([&] { return CallScriptReadInt(win.GetVM(), L"SqDone") == 1; }));
    for (const auto& e : win.errors) ADD_FAILURE() << e;
}

TEST_F(Pages, SendTheMouseToTheElementUnderIt) {
    TestWin win;
    win.pages[L"mem:///mouse.svg"] = Page(
        "::events <- \"\";\n"
        "function SqEvents() { return ::events == \"over,down,up,click,out,\" ? 1 : 0; }",
        "<rect width=\"460\" height=\"300\" fill=\"#FFFFFF\"/>"
        "<g onmouseover=\"::events += &quot;over,&quot;\" onmouseout=\"::events += &quot;out,&quot;\" "
        "onmousedown=\"::events += &quot;down,&quot;\" onmouseup=\"::events += &quot;up,&quot;\" "
        "onclick=\"::events += &quot;click,&quot;\">"
        "<circle cx=\"100\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/></g>");
    ASSERT_EQ(win.Open(L"mem:///mouse.svg"), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    PumpUntil([] { return true; });
    HWND w = win.GetHwnd();
    // A corner of the circle's box is outside the circle: hit testing goes by the drawn pixels.
    ::SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(73, 73));
    ::SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    ::SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(101, 100));
    ::SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
    EXPECT_EQ(CallScriptReadInt(win.GetVM(), L"SqEvents"), 1);
    for (const auto& e : win.errors) ADD_FAILURE() << e;
}
