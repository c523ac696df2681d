// A file's version resource: its string entries in the resource's own language and the fixed
// version numbers; and the reader of the maker's "a, b, c, d" version texts.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rz {

class FileVersionInfo {
public:
    // Null when the file has no readable version resource or the resource has no translation.
    [[nodiscard]] static std::unique_ptr<FileVersionInfo> Create(const wchar_t* path);

    [[nodiscard]] std::wstring GetCompanyName() const { return GetString(L"CompanyName"); }
    [[nodiscard]] std::wstring GetCompanyShortName() const { return GetString(L"CompanyShortName"); }
    [[nodiscard]] std::wstring GetProductName() const { return GetString(L"ProductName"); }
    [[nodiscard]] std::wstring GetProductShortName() const { return GetString(L"ProductShortName"); }
    [[nodiscard]] std::wstring GetInternalName() const { return GetString(L"InternalName"); }
    [[nodiscard]] std::wstring GetProductVersion() const { return GetString(L"ProductVersion"); }
    [[nodiscard]] std::wstring GetPrivateBuild() const { return GetString(L"PrivateBuild"); }
    [[nodiscard]] std::wstring GetSpecialBuild() const { return GetString(L"SpecialBuild"); }
    [[nodiscard]] std::wstring GetComments() const { return GetString(L"Comments"); }
    [[nodiscard]] std::wstring GetOriginalFilename() const { return GetString(L"OriginalFilename"); }
    [[nodiscard]] std::wstring GetFileDescription() const { return GetString(L"FileDescription"); }
    [[nodiscard]] std::wstring GetFileVersion() const { return GetString(L"FileVersion"); }
    [[nodiscard]] std::wstring GetLegalCopyright() const { return GetString(L"LegalCopyright"); }
    [[nodiscard]] std::wstring GetLegalTrademarks() const { return GetString(L"LegalTrademarks"); }
    [[nodiscard]] std::wstring GetLastChange() const { return GetString(L"LastChange"); }
    // The entry "Official Build" is "1".
    [[nodiscard]] bool IsOfficialBuild() const { return GetString(L"Official Build") == L"1"; }

    // The string entry `name`, tried in the resource's language and the user's, each with the
    // resource's code page and then with 1252. False when none of them has it.
    bool QueryString(const wchar_t* name, std::wstring& value) const;
    // The entry, empty when missing.
    [[nodiscard]] std::wstring GetString(const wchar_t* name) const;
    // The fixed numbers; null when the resource has none.
    [[nodiscard]] const VS_FIXEDFILEINFO* GetFixedFileInfo() const { return m_fixed; }

    // "a, b, c, d" as (a << 16 | b) << 32 | (c << 16 | d); 0 for anything but four pieces.
    [[nodiscard]] static uint64_t ParseVersion(const wchar_t* text);

private:
    FileVersionInfo() = default;

    std::vector<uint8_t> m_data;
    WORD m_language = 0;
    WORD m_codePage = 0;
    const VS_FIXEDFILEINFO* m_fixed = nullptr;
};

}  // namespace rz
