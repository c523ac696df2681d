// A look at a script before the Squirrel compiler sees it. The compiler descends once for every
// bracket, every statement nested without braces (an `else if` chain too), every function, unary
// operator and assignment or logical chain, so a hostile page could exhaust the stack of the
// thread it is compiled on. And the VM reads the register that receives a call's result as a
// signed byte: a call whose result lands in register 128 or above writes outside its frame, so a
// function that may need that many registers is refused as well, and so is an assignment to an
// operator's result, on which the compiler loses count of its own targets.
#pragma once

#include <cstddef>
#include <string_view>

namespace sorvane {

// The compiler's stack for one level of each construct, a little above the most measured on
// either target (the 64-bit one needs more: a bracket about 1.1 to 1.25 KB, an `if` 384 bytes, a
// function 1.6 KB).
inline constexpr size_t kBracketStackBytes = 1280;
inline constexpr size_t kStatementStackBytes = 400;
inline constexpr size_t kFunctionStackBytes = 1700;
inline constexpr size_t kUnaryStackBytes = 240;
inline constexpr size_t kChainStackBytes = 160;

// About a quarter of a 1 MB thread stack, the least a host gives a window thread; it admits 200
// brackets, as before, or about 640 `else if`.
inline constexpr size_t kCompilerStackBudget = 200 * kBracketStackBytes;
// Well below the 128 registers at which a call's result goes astray.
inline constexpr int kMaxFunctionRegisters = 100;
// Characters of one script: over twenty times the longest of ours (11 K). The VM copies a string
// whole at each concatenation, so one expression that adds up a script's worth of literals takes
// time that grows with the square of its length, unseen by the time limit between statements:
// 880 K took 4.6 s, 256 K take under half a second.
inline constexpr size_t kMaxScriptLength = 256 * 1024;

struct ScriptLimits {
    size_t stackBytes = kCompilerStackBudget;
    int registers = kMaxFunctionRegisters;
    size_t length = kMaxScriptLength;
};

enum class ScriptRefusal {
    None,
    TooDeep,           // the compiler could run out of stack
    TooManyRegisters,  // a function could need more registers than the VM reads right
    TooLong,
    AssignsToExpression  // `a.b + 1 = 2`, which the compiler does not refuse but fails on
};

// Refuses `code` when it is too long, else reads it token by token and bounds, from above, the compiler's stack and
// each function's registers at every point. Brackets in strings, character literals and comments do not count.
[[nodiscard]] ScriptRefusal CheckScriptNesting(std::wstring_view code, const ScriptLimits& limits = {});

}  // namespace sorvane
