#include "scripthost/script_error.h"

#include "common/text.h"
#include "common/win.h"

#include <cstdio>

namespace rz {

std::string StrRightA(std::string_view text, int n) {
    if (n < 0) n = 0;
    if (size_t(n) >= text.size()) return std::string(text);
    return std::string(text.substr(text.size() - size_t(n)));
}

std::string StrFromWideA(std::wstring_view text) { return WideToCodePage(text, CP_THREAD_ACP); }

std::optional<std::string> StrFromBufferA(const char* buffer, size_t length) {
    if (!buffer) return length ? std::nullopt : std::optional<std::string>(std::string());
    return std::string(buffer, length);
}

namespace {

// The low byte of each UTF-16 unit, as the engine's error texts are read.
std::string LowBytes(intptr_t value) {
    const auto* text = reinterpret_cast<const wchar_t*>(value);
    std::string out;
    if (!text) return out;
    for (; *text; ++text) out += char(*text & 0xFF);
    return out;
}

std::string ResourcePart(intptr_t value) {
    const auto* text = reinterpret_cast<const wchar_t*>(value);
    std::string s = StrFromWideA(LowerCase(text ? text : L""));
    for (size_t at; (at = s.find(".svg")) != std::string::npos;) s.erase(at, 4);
    return StrRightA(s, 15);
}

std::string FunctionName(const ScriptFrame& f) {
    return f.function.empty() ? std::string("unknown") : f.function.substr(0, 59);
}

std::string Printf(const char* pattern, auto... args) {
    char buffer[1001];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    return n < 0 ? std::string() : std::string(buffer);
}

}  // namespace

std::string FormatScriptError(std::wstring_view kind, intptr_t second, intptr_t third, intptr_t, intptr_t fifth,
                              const std::optional<ScriptFrame>& level1, const std::optional<ScriptFrame>& level2) {
    if (kind.find(L"*compiler error*") != std::wstring_view::npos) {
        return Printf("%d %s %s", int(third), StrRightA(LowBytes(second), 13).c_str(), LowBytes(fifth).c_str());
    }
    if (kind.find(L"*script error*") != std::wstring_view::npos) {
        if (!level1) return {};
        const ScriptFrame empty{};
        const ScriptFrame& two = level2 ? *level2 : empty;
        return Printf("%d %s %d %s %d %s", int(second), FunctionName(*level1).c_str(), level1->line,
                      level2 ? FunctionName(two).c_str() : "", two.line, StrRightA(level1->source, 20).c_str());
    }
    if (kind.find(L"*load script error*") != std::wstring_view::npos) {
        return Printf("%d %s", int(second), StrRightA(LowBytes(third), 20).c_str());
    }
    if (kind.find(L"*load res error*") != std::wstring_view::npos) {
        return Printf("%s %s", ResourcePart(second).c_str(), ResourcePart(third).c_str());
    }
    return {};
}

}  // namespace rz
