#include "script_nesting.h"

namespace sorvane {

bool ScriptNestingWithin(std::wstring_view code, int limit) {
    int depth = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        const wchar_t c = code[i];
        const wchar_t next = i + 1 < code.size() ? code[i + 1] : L'\0';
        if (c == L'/' && next == L'/') {
            i = code.find(L'\n', i);
            if (i == std::wstring_view::npos) return true;
        } else if (c == L'#') {
            i = code.find(L'\n', i);
            if (i == std::wstring_view::npos) return true;
        } else if (c == L'/' && next == L'*') {
            i = code.find(L"*/", i + 2);
            if (i == std::wstring_view::npos) return true;
            ++i;
        } else if (c == L'@' && next == L'"') {
            // A verbatim string: "" stands for one quote.
            for (i += 2; i < code.size(); ++i) {
                if (code[i] != L'"') continue;
                if (i + 1 < code.size() && code[i + 1] == L'"')
                    ++i;
                else
                    break;
            }
        } else if (c == L'"' || c == L'\'') {
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == L'\\') ++i;
        } else if (c == L'(' || c == L'[' || c == L'{') {
            if (++depth > limit) return false;
        } else if ((c == L')' || c == L']' || c == L'}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace sorvane
