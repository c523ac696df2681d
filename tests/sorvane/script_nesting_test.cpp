/*
 * Checks the test that a script must pass before it is compiled, which refuses code nested too
 * deeply, needing too many registers or assigning to an operator's result. Most cases build long
 * scripts from repeated pieces and compare the verdict with the expected one. The last test
 * searches for the deepest script still admitted in each form, compiles it on a thread of its own
 * and measures the stack used, which ties the limits to what the compiler really takes.
 */
#include "script_nesting.h"
#include "common/win.h"

#include <gtest/gtest.h>
#include <squirrel.h>

#include <cstdio>
#include <functional>
#include <string>

using sorvane::CheckScriptNesting;
using sorvane::ScriptRefusal;

namespace {

std::wstring Repeat(std::wstring_view piece, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// `times` pieces, numbered from 0 where `piece` holds a '#'.
std::wstring Numbered(std::wstring_view piece, int times, std::wstring_view separator) {
    // The separator goes between pieces only, so a list has no trailing comma.
    std::wstring text;
    for (int i = 0; i < times; ++i) {
        if (i) text += separator;
        for (wchar_t c : piece)
            if (c == L'#')
                text += std::to_wstring(i);
            else
                text += c;
    }
    return text;
}

TEST(ScriptNesting, CountsBracketsOutsideStringsAndComments) {
    // Plain brackets pass at 200 open at once and fail at 201. Seventy function bodies hold only
    // 140 brackets open and are still refused, so a function weighs more than a bracket. In the
    // string cases an escaped or doubled quote stands in the middle: taking it for the end of the
    // string would expose the 300 brackets after it.
    const struct {
        const char* what;
        std::wstring code;
        bool within;
    } cases[] = {
        {"a page script", L"function F(a) { local t = a; return [t, (2 + 3)]; }", true},
        {"at the limit", Repeat(L"(", 200) + L"1" + Repeat(L")", 200), true},
        {"past the limit", Repeat(L"{", 201) + Repeat(L"}", 201), false},
        {"closed, then opened again", Repeat(L"[]", 1000), true},
        {"nested function bodies", Repeat(L"function() { F(", 70) + L"0" + Repeat(L")}", 70), false},
        {"in a string", L"local s = \"" + Repeat(L"(", 300) + L"\\\"" + Repeat(L"(", 300) + L"\";", true},
        {"in a verbatim string", L"local s = @\"" + Repeat(L"(", 300) + L"\"\"" + Repeat(L"(", 300) + L"\";", true},
        {"in characters", Repeat(L"'(' ", 300), true},
        {"in comments",
         L"// " + Repeat(L"(", 300) + L"\n/* " + Repeat(L"[", 300) + L" */ # " + Repeat(L"{", 300) + L"\n", true},
        {"after a comment", L"/* */ " + Repeat(L"(", 201), false},
        {"an unclosed string", L"local s = \"" + Repeat(L"(", 300), true},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckScriptNesting(c.code) == ScriptRefusal::None, c.within) << c.what;
}

TEST(ScriptNesting, RefusesDeepNestingWithoutBrackets) {
    // These forms open few or no brackets, yet each piece sits inside the one before it, so a
    // count of brackets alone would admit them. The versions on separate lines show that a line
    // end after a condition does not end the statement.
    const struct {
        const char* what;
        std::wstring code;
    } cases[] = {
        {"an else-if chain", Repeat(L"if (a) x = 1; else ", 2000) + L"x = 2;"},
        {"an else-if chain on lines", Repeat(L"if (a)\n  x = 1\nelse ", 2000) + L"x = 2\n"},
        {"ifs without braces", Repeat(L"if (a) ", 2000) + L"x = 1;"},
        {"ifs without braces on lines", Repeat(L"if (a)\n", 2000) + L"x = 1\n"},
        {"loops without braces", Repeat(L"while (a) for (;;) ", 1000) + L"x = 1;"},
        {"do and try", Repeat(L"do try ", 1000) + L"x;"},
        {"functions returning functions", L"local f = " + Repeat(L"function() return ", 300) + L"1;"},
        {"lambdas", L"local f = " + Repeat(L"@() ", 300) + L"1;"},
        {"unary operators", L"local x = " + Repeat(L"- ! ~ typeof clone ", 1000) + L"1;"},
        {"conditional and logical chains", L"local x = " + Repeat(L"a ? b : a || a && ", 2000) + L"1;"},
        {"classes extending classes", L"local x = " + Repeat(L"class extends (", 100) + L"a" + Repeat(L") {}", 100)},
    };
    // Only the refusal is checked, not which kind it is.
    for (const auto& c : cases) EXPECT_NE(CheckScriptNesting(c.code), ScriptRefusal::None) << c.what;
}

TEST(ScriptNesting, AdmitsLongFlatScripts) {
    // The opposite risk: long scripts whose depth does not grow must not be refused. Depth has to
    // fall again when a statement, a list item or a block ends. A chain of a hundred else-ifs is
    // still admitted, where two thousand are refused above.
    const struct {
        const char* what;
        std::wstring code;
    } cases[] = {
        {"statements one after another", Repeat(L"if (a) x = 1; else y = -x;\n", 3000)},
        {"statements on lines", Repeat(L"if (a)\n  x = -1\nelse\n  y = !x\n", 3000)},
        {"braced statements", Repeat(L"if (a) { x = 1 } else if (b) { y = 2 } while (c) { z() }\n", 2000)},
        {"an else-if chain of a hundred", Repeat(L"if (a == 1) x = 1;\nelse ", 100) + L"x = 0;"},
        {"a table of functions",
         L"local t = {\n" + Numbered(L"  f# = function(a, b) { return a - b; }", 2000, L",\n") + L"\n};"},
        {"a list of numbers", L"local n = [" + Numbered(L"-#", 5000, L", ") + L"];"},
        {"a long sum", L"local s = \"\"" + Repeat(L" + a + \"-\"", 3000) + L";"},
        {"a call with many arguments", L"f(" + Numbered(L"a#", 80, L", ") + L");"},
        {"forty locals and a call of forty",
         L"function h() { local " + Numbered(L"a#", 40, L", ") + L"; g(" + Numbered(L"a#", 40, L", ") + L"); }"},
        {"many locals in blocks one after another", Repeat(L"{ local " + Numbered(L"a#", 50, L", ") + L"; }\n", 100)},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckScriptNesting(c.code), ScriptRefusal::None) << c.what;
}

TEST(ScriptNesting, RefusesFunctionsNeedingMoreRegistersThanCallsCanUse) {
    // Values waiting for a call, locals, loop variables and parameters all draw on the same
    // supply. Seventy chained assignments are enough, because every pending target keeps more than
    // one register in use, while the eighty arguments in the test above still pass.
    const struct {
        const char* what;
        std::wstring code;
    } cases[] = {
        {"a call of calls", L"f(" + Repeat(L"g(), ", 130) + L"g());"},
        {"many locals, then a call", L"function h() { local " + Numbered(L"a#", 130, L", ") + L"; local z = g(); }"},
        {"locals in a for, then a call", L"for (local " + Numbered(L"a# = 0", 130, L", ") + L"; a0 < 1; ++a0) g();"},
        {"many parameters, then a call", L"function h(" + Numbered(L"a#", 130, L", ") + L") { return g(); }"},
        {"chained assignments", Repeat(L"t.x = ", 70) + L"g();"},
    };
    // The exact kind is compared here, since a refusal for nesting would not show that registers
    // were counted.
    for (const auto& c : cases) EXPECT_EQ(CheckScriptNesting(c.code), ScriptRefusal::TooManyRegisters) << c.what;
}

TEST(ScriptNesting, RefusesAssignmentsToAnOperatorsResult) {
    // Operators bind more tightly than assignment, so `a + 1 = 2` would assign to the sum. A line
    // end after an operator does not end the expression, which is why the two-line case is
    // refused. The admitted cases show where a new target may begin: after a semicolon, a comma, a
    // loop header or a branch of a conditional.
    const struct {
        const char* code;
        bool refused;
    } cases[] = {
        {"a.b < 1 = 2;", true},
        {"return a + 1 = 2;", true},
        {"a.b || c += 1;", true},
        {"x = a - b <- 2;", true},
        {"t.k in t = 1;", true},
        {"x = a +\n  b = 2\n", true},
        {"a.b = c + 1;", false},
        {"a = b < c ? d = 1 : e = 2;", false},
        {"for (local i = 0; i < 3; i += 1) x = i * 2;", false},
        {"a <- b == c;\nd = e", false},
        {"local x = -a.b, y = x - 1;", false},
        {"local t = {a = 1 + 2, b = 3};", false},
    };
    for (const auto& c : cases) {
        // Widens the text one character at a time, which is enough because the cases are plain
        // ASCII.
        const std::wstring code(c.code, c.code + std::char_traits<char>::length(c.code));
        EXPECT_EQ(CheckScriptNesting(code) == ScriptRefusal::AssignsToExpression, c.refused) << c.code;
    }
}

// What compiling `code` takes of the stack of a thread that has `reserve` bytes, and whether it
// compiled. The stack below the caller is painted first; the deepest paint overwritten marks it.
struct CompileRun {
    std::wstring code;
    size_t used = 0;
    bool compiled = false;
    std::string error;
};

void KeepCompilerError(HSQUIRRELVM v, const SQChar* message, const SQChar*, SQInteger line, SQInteger column) {
    // The VM's foreign pointer leads back to the run; CompileOnThread sets it before it compiles.
    auto* run = static_cast<CompileRun*>(sq_getforeignptr(v));
    for (const SQChar* c = message; *c; ++c) run->error += char(*c < 128 ? *c : '?');
    run->error += " at " + std::to_string(line) + ":" + std::to_string(column);
}

constexpr uint32_t kPaint = 0xA5C3E1F7u;

// Paints the unused stack, opens a VM, compiles, and looks for the lowest word that was
// overwritten. It has a thread to itself so that the stack has a known size and no earlier deep
// calls.
DWORD WINAPI CompileOnThread(void* parameter) {
    auto* run = static_cast<CompileRun*>(parameter);
    volatile uint32_t here = 0;
    MEMORY_BASIC_INFORMATION stack{};
    ::VirtualQuery(const_cast<uint32_t*>(&here), &stack, sizeof stack);
    // The guard pages and a little room for the painting itself stay untouched.
    auto* bottom = reinterpret_cast<volatile uint32_t*>(reinterpret_cast<uintptr_t>(stack.AllocationBase) + 65536);
    // The 512 bytes under `here` are left alone, so that the painting does not run over this
    // function's own variables.
    auto* top = reinterpret_cast<volatile uint32_t*>(reinterpret_cast<uintptr_t>(&here) - 512);
    // Goes downwards one word at a time because Windows commits stack by moving a guard page down;
    // a write that skipped past the guard page would fault.
    for (volatile uint32_t* p = top; p > bottom; --p) *p = kPaint;
    HSQUIRRELVM v = sq_open(1024);
    sq_setforeignptr(v, run);
    sq_setcompilererrorhandler(v, KeepCompilerError);
    run->compiled = SQ_SUCCEEDED(sq_compilebuffer(v, run->code.c_str(), SQInteger(run->code.size()), L"t", SQTrue));
    sq_close(v);
    // The painting stopped just above `bottom`, so this is the lowest painted word. Searching
    // upwards from there finds the deepest write, even if words above it still hold the paint.
    volatile uint32_t* p = bottom + 1;
    while (p < top && *p == kPaint) ++p;
    // The distance from `here` down to the deepest write, which also counts opening and closing
    // the VM.
    run->used = size_t(reinterpret_cast<uintptr_t>(&here) - reinterpret_cast<uintptr_t>(p));
    return 0;
}

CompileRun Compile(const std::wstring& code) {
    CompileRun run;
    run.code = code;
    // The flag makes the size the reserved address space and not the amount committed at the
    // start, so the painting has about 1 MiB less the margin at the bottom to cover.
    HANDLE thread =
        ::CreateThread(nullptr, 1u << 20, CompileOnThread, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    // A run that never started reports `compiled` as false, which fails the caller's check. The
    // wait that follows also keeps `run` alive for as long as the thread writes to it.
    if (!thread) return run;
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    return run;
}

TEST(ScriptNesting, TheDeepestScriptAdmittedFitsTheCompilersStackBudget) {
    const struct {
        const char* what;
        std::function<std::wstring(int)> make;
    } cases[] = {
        {"brackets", [](int n) { return L"local x = " + Repeat(L"(", n) + L"1" + Repeat(L")", n); }},
        {"calls, tables and arrays",
         [](int n) { return L"local x = " + Repeat(L"f({b = [", n) + L"1" + Repeat(L"]})", n); }},
        {"an else-if chain", [](int n) { return Repeat(L"if (a) x = 1; else ", n) + L"x = 2;"; }},
        {"statements without braces", [](int n) { return Repeat(L"if (a) while (a) for (;;) ", n) + L"x = 1;"; }},
        {"do", [](int n) { return Repeat(L"do ", n) + L"x" + Repeat(L" while (a)", n); }},
        {"try", [](int n) { return Repeat(L"try ", n) + L"x" + Repeat(L" catch (e) x", n); }},
        {"functions", [](int n) { return L"local f = " + Repeat(L"function() return ", n) + L"1;"; }},
        {"lambdas", [](int n) { return L"local f = " + Repeat(L"@() ", n) + L"1;"; }},
        {"function statements", [](int n) { return Repeat(L"function f() { ", n) + L"x;" + Repeat(L"}", n); }},
        {"classes", [](int n) { return L"local x = " + Repeat(L"class extends (", n) + L"a" + Repeat(L") {}", n); }},
        {"unary operators", [](int n) { return L"local x = " + Repeat(L"- ! ~ typeof ", n) + L"1;"; }},
    };
    for (const auto& c : cases) {
        // Doubles until a script is refused, then adds ever smaller halves that still pass. With a
        // limit of 200 it stops at 128, goes to 192, fails at 224 and 208, reaches 200 and finds
        // nothing higher. This relies on every greater depth being refused once one is.
        int n = 1;
        while (CheckScriptNesting(c.make(n * 2)) == ScriptRefusal::None) n *= 2;
        for (int step = n / 2; step > 0; step /= 2)
            if (CheckScriptNesting(c.make(n + step)) == ScriptRefusal::None) n += step;
        // The search never tries a depth of 1 by itself, so the result is checked before it is
        // compiled.
        ASSERT_EQ(CheckScriptNesting(c.make(n)), ScriptRefusal::None) << c.what;
        const CompileRun run = Compile(c.make(n));
        // A script that is admitted must also compile, or the measured depth would be that of an
        // early error.
        EXPECT_TRUE(run.compiled) << c.what << " at " << n << ": " << run.error;
        std::printf("%s: %d levels, %zu bytes\n", c.what, n, run.used);
        // The extra 16384 bytes leave room for what is measured besides the nesting, such as the
        // VM's own opening and closing.
        EXPECT_LE(run.used, sorvane::kCompilerStackBudget + 16384) << c.what << " at " << n;
    }
}

}  // namespace
