#include "common/text.h"

#include "common/win.h"

#include <cwctype>
#include <vector>

namespace rz {

std::wstring FormatV(const wchar_t* pattern, va_list args) {
    if (!pattern) return {};
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        // _vsnwprintf is the runtime's own, with Microsoft's meaning of "%s" in wide patterns.
        const int written = _vsnwprintf(buffer.data(), buffer.size(), pattern, copy);
        va_end(copy);
        if (written >= 0 && static_cast<size_t>(written) < buffer.size()) return {buffer.data(), size_t(written)};
        if (buffer.size() >= (1u << 24)) return {};
        buffer.resize(buffer.size() * 4);
    }
}

std::wstring Format(const wchar_t* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::wstring text = FormatV(pattern, args);
    va_end(args);
    return text;
}

std::wstring CodePageToWide(std::string_view text, unsigned codePage) {
    if (text.empty()) return {};
    const int size = ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(size_t(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string WideToCodePage(std::wstring_view text, unsigned codePage) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string narrow(size_t(size), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::wstring Utf8ToWide(std::string_view text) { return CodePageToWide(text, CP_UTF8); }
std::string WideToUtf8(std::wstring_view text) { return WideToCodePage(text, CP_UTF8); }

std::wstring LowerCase(std::wstring_view text) {
    std::wstring lower(text);
    for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

}  // namespace rz
