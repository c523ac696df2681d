#include "common/string_ops.h"

#include <algorithm>
#include <climits>

namespace rz {

int StrDeleteFront(std::wstring& text, int count) {
    const size_t removed = count <= 0 ? 0 : std::min(size_t(count), text.size());
    text.erase(0, removed);
    return int(text.size());
}

int StrFindA(const char* text, const char* needle, int start) {
    if (!text || !needle || start < 0) return -1;
    const std::string_view haystack(text);
    if (size_t(start) > haystack.size()) return -1;
    const size_t at = haystack.find(needle, size_t(start));
    return at == std::string_view::npos ? -1 : int(at);
}

std::wstring StrMid(std::wstring_view text, int start, int count) {
    if (start < 0) start = 0;
    if (count < 0 || start > INT_MAX - count) return {};
    if (size_t(start) >= text.size()) return {};
    return std::wstring(text.substr(size_t(start), size_t(count)));
}

void StrTrimRightChars(std::wstring& text, const wchar_t* set) {
    if (!set || !*set) return;
    const size_t kept = text.find_last_not_of(set);
    text.erase(kept == std::wstring::npos ? 0 : kept + 1);
}

}  // namespace rz
