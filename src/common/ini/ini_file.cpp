#include "common/ini/ini_file.h"

#include "common/text.h"
#include "common/whole_file.h"

#include <cstdlib>

using namespace rz::ini;

namespace {
// Anything shorter cannot hold a section line.
constexpr size_t kMinIniFileBytes = 3;
}  // namespace

bool KIniFile::LoadFile(const wchar_t* path, int encoding) {
    m_sections.clear();
    const auto bytes = rz::ReadWholeFile(path);
    if (!bytes || bytes->size() < kMinIniFileBytes) return false;
    return ParseIniText(DecodeIniBytes(*bytes, encoding), m_sections, m_currentSection);
}

bool KIniFile::SaveFile(const wchar_t* path, int encoding) const {
    const auto bytes = EncodeIniText(IniSectionsToText(m_sections), encoding);
    return bytes && rz::WriteWholeFile(path, *bytes);
}

int KIniFile::GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const {
    const std::wstring* value = FindIniValue(m_sections, section, key);
    return value ? _wtoi(value->c_str()) : defaultValue;
}

const wchar_t* KIniFile::GetString(std::wstring_view section, std::wstring_view key,
                                   const wchar_t* defaultValue) const {
    const std::wstring* value = FindIniValue(m_sections, section, key);
    return value ? value->c_str() : defaultValue;
}

void KIniFile::SetInt(std::wstring_view section, std::wstring_view key, int value) {
    StoreIniValue(m_sections, section, key, rz::Format(L"%d", value));
}

void KIniFile::SetString(std::wstring_view section, std::wstring_view key, std::wstring_view text) {
    StoreIniValue(m_sections, section, key, text);
}
