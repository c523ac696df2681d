#include "common/ini/ini_wrap_ex.h"

#include "common/text.h"
#include "common/whole_file.h"

using namespace rz::ini;

bool KIniWrapEx::Parse(std::wstring_view text) { return ParseIniText(text, m_sections, m_currentSection); }

bool KIniWrapEx::ToText(std::wstring& text) {
    text = IniSectionsToText(m_sections);
    return true;
}

bool KIniWrapEx::LoadFile(const wchar_t* path, int encoding) {
    m_sections.clear();
    const auto bytes = rz::ReadWholeFile(path);
    if (!bytes) return false;
    (void)Parse(DecodeIniBytes(*bytes, encoding));
    return true;
}

bool KIniWrapEx::SaveFile(const wchar_t* path, int encoding) {
    std::wstring text;
    ToText(text);
    const auto bytes = EncodeIniText(text, encoding);
    return bytes && rz::WriteWholeFile(path, *bytes);
}

const wchar_t* KIniWrapEx::GetString(std::wstring_view section, std::wstring_view key,
                                     const wchar_t* defaultValue) const {
    const std::wstring* value = FindIniValue(m_sections, section, key);
    return value ? value->c_str() : defaultValue;
}

void KIniWrapEx::SetString(std::wstring_view section, std::wstring_view key, std::wstring_view text) {
    StoreIniValue(m_sections, section, key, text);
}

void KIniWrapEx::SetInt(std::wstring_view section, std::wstring_view key, int value) {
    StoreIniValue(m_sections, section, key, rz::Format(L"%d", value));
}

bool KIniWrapEx::GetSection(std::wstring_view section, KeyMap& keys) const {
    const auto found = m_sections.find(std::wstring(section));
    if (found == m_sections.end()) return false;
    if (&found->second != &keys) keys = found->second;
    return true;
}
