// An ini file held in memory in a text encoding of the caller's choice (see IniEncoding), whose
// load reports whether every line was understood.
#pragma once

#include "common/ini/ini_text.h"

#include <string>
#include <string_view>

class KIniFile {
public:
    // False when the file cannot be read, holds fewer than 3 bytes, or a line is neither a
    // section nor a key (the lines before it stay loaded).
    bool LoadFile(const wchar_t* path, int encoding);
    // True when every byte was written; an unknown encoding leaves the file alone and gives false.
    bool SaveFile(const wchar_t* path, int encoding) const;

    [[nodiscard]] int GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const;
    // The stored text, valid until the sections change, or `defaultValue` when missing.
    [[nodiscard]] const wchar_t* GetString(std::wstring_view section, std::wstring_view key,
                                           const wchar_t* defaultValue = L"") const;
    void SetInt(std::wstring_view section, std::wstring_view key, int value);
    void SetString(std::wstring_view section, std::wstring_view key, std::wstring_view text);

    // Every section with its keys, in map order, names lower-cased.
    [[nodiscard]] const rz::ini::SectionMap& GetSections() const { return m_sections; }

private:
    std::wstring m_currentSection;
    rz::ini::SectionMap m_sections;
};
