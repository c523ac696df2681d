#include "common/text_util.h"

#include "common/text.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <cwctype>

namespace rz {

bool StrToInt32Checked(const wchar_t* text, int& value) {
    value = 0;
    if (!text || !*text) return false;
    bool clean = true;
    const wchar_t* p = text;
    while (*p && std::iswspace(*p)) {
        clean = false;
        ++p;
    }
    const bool negative = *p == L'-';
    if (*p == L'-' || *p == L'+') ++p;
    if (!*p) return false;
    int64_t magnitude = 0;
    for (; *p; ++p) {
        if (*p < L'0' || *p > L'9') return false;
        magnitude = magnitude * 10 + (*p - L'0');
        if (!negative && magnitude > INT_MAX) {
            value = INT_MAX;
            return false;
        }
        if (negative && magnitude > -int64_t(INT_MIN)) {
            value = INT_MIN;
            return false;
        }
        value = int(negative ? -magnitude : magnitude);
    }
    return clean;
}

std::optional<int> WholeNumber(const std::wstring& text) {
    if (text.empty()) return std::nullopt;
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != L'\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

namespace {
constexpr wchar_t kBlanks[] = L"\t\n\v\f\r ";
}

int TrimText(std::wstring_view text, std::wstring& trimmed) {
    trimmed.clear();
    if (text.empty()) return 0;
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos) return kTrimmedStart | kTrimmedEnd;
    const size_t last = text.find_last_not_of(kBlanks);
    trimmed.assign(text.substr(first, last - first + 1));
    return (first > 0 ? kTrimmedStart : 0) | (last + 1 < text.size() ? kTrimmedEnd : 0);
}

void SplitString(std::wstring_view text, wchar_t delimiter, std::vector<std::wstring>& pieces) {
    pieces.clear();
    if (text.find_first_not_of(kBlanks) == std::wstring_view::npos) return;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(delimiter, start);
        std::wstring piece;
        TrimText(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start), piece);
        pieces.push_back(std::move(piece));
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
}

void FormatWide2(std::wstring& out, const wchar_t* pattern, const wchar_t* first, const wchar_t* second) {
    out = Format(pattern, first ? first : L"", second ? second : L"");
}

}  // namespace rz
