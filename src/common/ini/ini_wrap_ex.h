// An ini file held in memory in a text encoding of the caller's choice (see IniEncoding), read
// and written whole.
#pragma once

#include "common/ini/ini_text.h"

#include <string>
#include <string_view>

class KIniWrapEx {
public:
    KIniWrapEx() = default;
    virtual ~KIniWrapEx() = default;

    // As rz::ini::KIniWrapper's.
    virtual bool Parse(std::wstring_view text);
    virtual bool ToText(std::wstring& text);

    // True when the file was read, whatever its parse found.
    bool LoadFile(const wchar_t* path, int encoding);
    // True when every byte was written; an unknown encoding leaves the file alone and gives false.
    bool SaveFile(const wchar_t* path, int encoding);

    // The stored text, valid until the sections change, or `defaultValue` when missing.
    [[nodiscard]] const wchar_t* GetString(std::wstring_view section, std::wstring_view key,
                                           const wchar_t* defaultValue) const;
    void SetString(std::wstring_view section, std::wstring_view key, std::wstring_view text);
    void SetInt(std::wstring_view section, std::wstring_view key, int value);

    // Copies the keys of the section named exactly `section` (stored names are lower case);
    // false when there is none.
    bool GetSection(std::wstring_view section, rz::ini::KeyMap& keys) const;

private:
    std::wstring m_currentSection;
    rz::ini::SectionMap m_sections;
};
