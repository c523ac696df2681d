// A small reader of one ini file through the system's profile functions.
#pragma once

#include <string>

namespace yr::WinUtils {

class YRIni {
public:
    // Keeps a copy of `path`; none for a null path.
    explicit YRIni(const wchar_t* path) : m_path(path ? path : L"") {}
    virtual ~YRIni() = default;

    // The whole value of `key`, however long; `fallback` when it is missing.
    [[nodiscard]] std::wstring ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) const;
    [[nodiscard]] const std::wstring& Path() const noexcept { return m_path; }

private:
    std::wstring m_path;
};

}  // namespace yr::WinUtils
