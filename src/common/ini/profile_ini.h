// An ini file read and written key by key through the Windows profile functions; nothing is kept
// in memory, so every call sees what other processes wrote.
#pragma once

#include <cstdint>
#include <string>

class KProfileIni {
public:
    KProfileIni() = default;

    // Uses `path` from now on. With `create`, a missing file is made empty first, with its
    // folder; false, and the path unchanged, when that fails or `path` is null.
    bool SetPath(const wchar_t* path, bool create);

    // The number stored under the key, or `defaultValue` when the key is missing or empty; a text
    // without digits reads as 0.
    [[nodiscard]] int64_t GetInt64(const wchar_t* section, const wchar_t* key, int64_t defaultValue) const;
    [[nodiscard]] unsigned long GetULong(const wchar_t* section, const wchar_t* key, unsigned long defaultValue) const;
    // The stored text (at most 259 characters), empty when missing.
    void GetString(std::wstring& text, const wchar_t* section, const wchar_t* key) const;

    bool SetInt(const wchar_t* section, const wchar_t* key, int value) const;
    bool SetInt64(const wchar_t* section, const wchar_t* key, int64_t value) const;
    bool SetULong(const wchar_t* section, const wchar_t* key, unsigned long value) const;

private:
    bool Write(const wchar_t* section, const wchar_t* key, const std::wstring& text) const;
    [[nodiscard]] std::wstring Read(const wchar_t* section, const wchar_t* key, size_t bufferChars) const;

    std::wstring m_path;
};
