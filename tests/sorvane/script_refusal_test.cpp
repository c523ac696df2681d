// Pages whose scripts would take the compiler's stack or the VM's call registers too far: the
// script is refused as a compiler error and the page lives on with its other scripts.
#include "common/text.h"
#include "message_pump.h"
#include "page.h"
#include "script_nesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace sorvane;

namespace {

std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct Served {
    std::string page;
    std::vector<std::wstring> errors;
};

int XR_CALL Serve(void* user, XrPage*, const wchar_t*, IXrResSink* sink) {
    const std::string& page = static_cast<Served*>(user)->page;
    sink->Write(page.data(), page.size());
    return 0;
}

int XR_CALL KeepError(void* user, HSQUIRRELVM, const wchar_t* kind, intptr_t, intptr_t, intptr_t, intptr_t fifth) {
    std::wstring line = kind;
    if (line == L"*compiler error*" && fifth) line += L" " + std::wstring(reinterpret_cast<const wchar_t*>(fifth));
    static_cast<Served*>(user)->errors.push_back(line);
    return 0;
}

using sorvane::test::PumpUntil;

// Loads `script` on a page and answers whether it ran to its end.
bool RunsToTheEnd(const std::string& script, std::vector<std::wstring>& errors) {
    Served served;
    served.page = "<svg width=\"20\" height=\"20\"><rect id=\"r\" width=\"20\" height=\"20\"/><script>" + script +
                  "\nxr.attr(\"r\", \"fill\", \"#2DBE6C\");</script></svg>";
    XrWindowCreate create{};
    create.style = WS_POPUP;
    create.width = create.height = 20;
    XrPage* page = CreatePage(create, nullptr);
    if (!page) return false;
    page->callbacks.resource = Serve;
    page->callbacks.resourceUser = &served;
    page->callbacks.error = KeepError;
    page->callbacks.errorUser = &served;
    StartLoad(page, L"mem:///admitted.svg");
    const bool ready = PumpUntil([&] { return page->scriptReady; });
    const std::string* fill = page->doc.ById("r")->Find("fill");
    const bool ran = ready && fill && *fill == "#2DBE6C";
    ::DestroyWindow(page->window);
    FreeClosedPages();
    errors = served.errors;
    return ran;
}

// The largest script of each kind that the check admits runs: no call's result goes astray.
TEST(ScriptRefusal, TheLargestScriptsAdmittedRun) {
    const std::string prelude =
        "function f(...) { return vargv.len(); }\nfunction g() { return 1; }\nlocal t = {x = 0};\n";
    const auto names = [](const char* stem, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += (i ? ", " : "") + std::string(stem) + std::to_string(i);
        return text;
    };
    const struct {
        const char* what;
        std::function<std::string(int)> make;
    } cases[] = {
        {"a call of calls", [](int n) { return "f(" + Repeat("g(), ", n) + "g());"; }},
        {"calls within calls", [](int n) { return Repeat("f(1, g(), ", n) + "g()" + Repeat(")", n) + ";"; }},
        {"locals, then a call",
         [&](int n) { return "function h() { local " + names("a", n) + "; local z = g(); return z; }\nh();"; }},
        {"parameters, then a call",
         [&](int n) {
             return "function h(" + names("a", n) + ") { local z = g(); return z; }\nh(" + Repeat("0, ", n - 1) + "0);";
         }},
        {"chained assignments", [](int n) { return Repeat("t.x = ", n) + "g();"; }},
    };
    for (const auto& c : cases) {
        int n = 1;
        while (CheckScriptNesting(rz::Utf8ToWide(prelude + c.make(n + 1))) == ScriptRefusal::None) ++n;
        std::vector<std::wstring> errors;
        EXPECT_TRUE(RunsToTheEnd(prelude + c.make(n), errors)) << c.what << " at " << n;
        EXPECT_TRUE(errors.empty()) << c.what << " at " << n;
        EXPECT_GT(n, 10) << c.what;
    }
}

TEST(ScriptRefusal, HostileScriptsAreCompilerErrorsAndThePageGoesOn) {
    const struct {
        const char* what;
        std::string script;
        const wchar_t* why;
    } cases[] = {
        {"an else-if chain", Repeat("if (a) x = 1; else ", 5000) + "x = 2;", L"script nested too deep"},
        {"an assignment to a sum", "a.b + 1 = 2;", L"a value assigned to an expression"},
        {"a script too long", "local s = \"\"" + Repeat(" + \"0123456789\"", 20000) + ";", L"script too long"},
        {"statements without braces", Repeat("if (a)\n", 20000) + "x = 1\n", L"script nested too deep"},
        {"unary operators", "local x = " + Repeat("- ! ", 20000) + "1;", L"script nested too deep"},
        {"a call of calls",
         "function f(...) { return 0; }\nfunction g() { return 1; }\nf(" + Repeat("g(), ", 200) + "g());",
         L"a function needs too many registers"},
    };
    for (const auto& c : cases) {
        Served served;
        // The first script is refused; the second still runs and marks the page.
        served.page =
            "<svg width=\"20\" height=\"20\"><rect id=\"r\" width=\"20\" height=\"20\" fill=\"#3BA0F2\"/><script>" +
            c.script + "</script><script>xr.attr(\"r\", \"fill\", \"#2DBE6C\");</script></svg>";
        XrWindowCreate create{};
        create.style = WS_POPUP;
        create.exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
        create.width = create.height = 20;
        XrPage* page = CreatePage(create, nullptr);
        ASSERT_NE(page, nullptr);
        page->callbacks.resource = Serve;
        page->callbacks.resourceUser = &served;
        page->callbacks.error = KeepError;
        page->callbacks.errorUser = &served;
        StartLoad(page, L"mem:///refused.svg");
        EXPECT_TRUE(PumpUntil([&] { return page->scriptReady && page->frameCount > 0; })) << c.what;
        EXPECT_EQ(served.errors, std::vector<std::wstring>{L"*compiler error* " + std::wstring(c.why)}) << c.what;
        const std::string* fill = page->doc.ById("r")->Find("fill");
        EXPECT_TRUE(fill && *fill == "#2DBE6C") << c.what;
        ::DestroyWindow(page->window);
        FreeClosedPages();
    }
}

}  // namespace
