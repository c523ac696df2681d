#include "common/ini/ini_wrapper.h"

#include "common/text.h"
#include "common/whole_file.h"

#include <cstdlib>

namespace rz::ini {

bool KIniWrapper::Parse(std::wstring_view text) { return ParseIniText(text, m_sections, m_currentSection); }

bool KIniWrapper::ToText(std::wstring& text) {
    text = IniSectionsToText(m_sections);
    return true;
}

bool KIniWrapper::LoadFile(const wchar_t* path) {
    m_sections.clear();
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    (void)Parse(DecodeIniBytes(*bytes, kIniUtf8));
    return true;
}

bool KIniWrapper::SaveFile(const wchar_t* path) {
    std::wstring text;
    ToText(text);
    return WriteWholeFile(path, *EncodeIniText(text, kIniUtf8));
}

int KIniWrapper::GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const {
    const std::wstring* value = FindIniValue(m_sections, section, key);
    return value ? _wtoi(value->c_str()) : defaultValue;
}

int64_t KIniWrapper::GetInt64(std::wstring_view section, std::wstring_view key, int64_t defaultValue) const {
    const std::wstring* value = FindIniValue(m_sections, section, key);
    return value ? _wtoi64(value->c_str()) : defaultValue;
}

void KIniWrapper::SetInt64(std::wstring_view section, std::wstring_view key, int64_t value) {
    SetValue(section, key, Format(L"%lld", static_cast<long long>(value)));
}

bool KIniWrapper::SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view text) {
    StoreIniValue(m_sections, section, key, text);
    return true;
}

}  // namespace rz::ini
