// The one debugger line written for each error that the engine reports from a page script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rz {

struct ScriptFrame {
    std::string function;  // empty when the engine names none
    int line = 0;
    std::string source;
};

// The last `n` characters of `text` (n below 0 counts as 0).
[[nodiscard]] std::string StrRightA(std::string_view text, int n);
// Narrow text in the thread's ANSI code page.
[[nodiscard]] std::string StrFromWideA(std::wstring_view text);
// Narrow text from a buffer; nothing for a null buffer with a length.
[[nodiscard]] std::optional<std::string> StrFromBufferA(const char* buffer, size_t length);

// `kind` and the four values as the engine passed them (texts are wide pointers); `level1` and
// `level2` the call stack for a script error. Empty for a kind that is not reported.
[[nodiscard]] std::string FormatScriptError(std::wstring_view kind, intptr_t second, intptr_t third, intptr_t fourth,
                                            intptr_t fifth, const std::optional<ScriptFrame>& level1,
                                            const std::optional<ScriptFrame>& level2);

}  // namespace rz
