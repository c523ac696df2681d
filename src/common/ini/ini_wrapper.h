// A UTF-8 ini file held in memory: read whole, looked up and changed by section and key, and
// written back whole with a byte-order mark.
#pragma once

#include "common/ini/ini_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rz::ini {

class KIniWrapper {
public:
    KIniWrapper() = default;
    virtual ~KIniWrapper() = default;

    // Adds the sections and keys of `text`; false when the text has no section or at the first
    // line that is neither section nor key (what came before it stays).
    virtual bool Parse(std::wstring_view text);
    // The sections as file text, names lower-cased.
    virtual bool ToText(std::wstring& text);

    // True when the file was read, whatever its parse found.
    bool LoadFile(const wchar_t* path);
    // True when every byte was written.
    bool SaveFile(const wchar_t* path);

    [[nodiscard]] int GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const;
    [[nodiscard]] int64_t GetInt64(std::wstring_view section, std::wstring_view key, int64_t defaultValue) const;
    void SetInt64(std::wstring_view section, std::wstring_view key, int64_t value);
    bool SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view text);

private:
    std::wstring m_currentSection;
    SectionMap m_sections;
};

}  // namespace rz::ini
