#include "script_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Repeat(std::wstring_view piece, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(ScriptNesting, CountsBracketsOutsideStringsAndComments) {
    const struct {
        const char* what;
        std::wstring code;
        bool within;
    } cases[] = {
        {"a page script", L"function F(a) { local t = a; return [t, (2 + 3)]; }", true},
        {"at the limit", Repeat(L"(", 3) + L"1" + Repeat(L")", 3), true},
        {"past the limit", Repeat(L"{", 4) + Repeat(L"}", 4), false},
        {"closed, then opened again", Repeat(L"[]", 100), true},
        {"nested function bodies", Repeat(L"function() { F(", 2) + L"0" + Repeat(L")}", 2), false},
        {"in a string", L"local s = \"((((\\\"((((\";", true},
        {"in a verbatim string", L"local s = @\"(((\"\"((((\";", true},
        {"in a character", L"local c = '(';", true},
        {"in comments", L"// ((((\n/* [[[[ */ # {{{{\n", true},
        {"after a comment", L"/* */ " + Repeat(L"(", 4), false},
        {"an unclosed string", L"local s = \"((((", true},
    };
    for (const auto& c : cases) EXPECT_EQ(sorvane::ScriptNestingWithin(c.code, 3), c.within) << c.what;
}

}  // namespace
