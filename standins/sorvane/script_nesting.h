// How deep a script's brackets nest, looked at before the compiler sees it: the compiler descends
// once for every bracket, table and function body, so a hostile page could exhaust the stack.
#pragma once

#include <string_view>

namespace sorvane {

// Deeper than any page script we write, and far within the compiler's stack.
inline constexpr int kMaxScriptNesting = 200;

// False when the round, square and curly brackets of `code` nest deeper than `limit`. Brackets in
// strings, character literals and comments do not count.
[[nodiscard]] bool ScriptNestingWithin(std::wstring_view code, int limit = kMaxScriptNesting);

}  // namespace sorvane
