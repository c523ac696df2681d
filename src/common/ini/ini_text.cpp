#include "common/ini/ini_text.h"

#include "common/text.h"
#include "common/win.h"

#include <algorithm>
#include <cwctype>

namespace rz::ini {
namespace {

bool IsBlank(wchar_t c) { return std::iswspace(c) != 0; }

std::wstring_view TrimStart(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::wstring_view TrimEnd(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::wstring_view Trim(std::wstring_view text) { return TrimEnd(TrimStart(text)); }

// Appends `text` with every line break replaced by a blank.
void AppendOneLine(std::wstring& out, std::wstring_view text) {
    for (wchar_t c : text) out += (c == L'\r' || c == L'\n') ? L' ' : c;
}

// One line of the body; false when it is neither a section nor a key.
bool ParseLine(std::wstring_view line, SectionMap& sections, std::wstring& currentSection) {
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
        const std::wstring_view name = Trim(line.substr(1, line.size() - 2));
        if (name.empty()) return false;
        currentSection = LowerCase(name);
        sections[currentSection];
        return true;
    }
    const size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) return false;
    const std::wstring_view key = TrimEnd(line.substr(0, equals));
    if (key.empty()) return false;
    sections[currentSection][LowerCase(key)] = std::wstring(TrimStart(line.substr(equals + 1)));
    return true;
}

}  // namespace

std::wstring DecodeIniBytes(std::string_view bytes, int encoding) {
    std::wstring text;
    switch (encoding) {
        case kIniAnsi:
        case kIniUtf8: {
            const std::string_view narrow = bytes.substr(0, bytes.find('\0'));
            text = CodePageToWide(narrow, encoding == kIniAnsi ? CP_THREAD_ACP : CP_UTF8);
            break;
        }
        case kIniUtf16:
            for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const wchar_t unit = wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
                if (unit == L'\0') break;
                text += unit;
            }
            break;
        default:
            return {};
    }
    std::replace(text.begin(), text.end(), L'\r', L'\n');
    return text;
}

std::optional<std::string> EncodeIniText(std::wstring_view text, int encoding) {
    switch (encoding) {
        case kIniAnsi:
            return WideToCodePage(text, CP_THREAD_ACP);
        case kIniUtf8:
            return "\xEF\xBB\xBF" + WideToUtf8(text);
        case kIniUtf16: {
            std::string bytes = "\xFF\xFE";
            bytes.reserve(2 + text.size() * 2);
            for (wchar_t unit : text) {
                bytes += char(unit & 0xFF);
                bytes += char((unit >> 8) & 0xFF);
            }
            return bytes;
        }
        default:
            return std::nullopt;
    }
}

bool ParseIniText(std::wstring_view text, SectionMap& sections, std::wstring& currentSection) {
    currentSection.clear();
    const size_t start = text.find(L'[');
    if (start == std::wstring_view::npos) return false;
    text.remove_prefix(start);
    while (!text.empty()) {
        const size_t end = text.find(L'\n');
        const std::wstring_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        if (!ParseLine(line, sections, currentSection)) return false;
    }
    return true;
}

std::wstring IniSectionsToText(const SectionMap& sections) {
    std::wstring text;
    for (const auto& [name, keys] : sections) {
        text += L'[';
        AppendOneLine(text, name);
        text += L"]\r\n";
        for (const auto& [key, value] : keys) {
            AppendOneLine(text, key);
            text += L'=';
            AppendOneLine(text, value);
            text += L"\r\n";
        }
    }
    return text;
}

const std::wstring* FindIniValue(const SectionMap& sections, std::wstring_view section, std::wstring_view key) {
    const auto found = sections.find(LowerCase(section));
    if (found == sections.end()) return nullptr;
    const auto value = found->second.find(LowerCase(key));
    return value == found->second.end() ? nullptr : &value->second;
}

void StoreIniValue(SectionMap& sections, std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    sections[LowerCase(section)][LowerCase(key)] = std::wstring(value);
}

}  // namespace rz::ini
