#include "common/ini/profile_ini.h"

#include "common/handle.h"
#include "common/text.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace {

// Buffers of the profile reads: a 64-bit number with its sign, a 32-bit one, a path-sized text.
constexpr size_t kInt64Chars = 20;
constexpr size_t kULongChars = 11;
constexpr size_t kStringChars = MAX_PATH;

// Makes the empty file and the folder it lies in; true when the file exists afterwards.
bool CreateEmptyFile(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > 0) {
        const std::wstring folder = path.substr(0, separator);
        const int created = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS && created != ERROR_FILE_EXISTS) return false;
    }
    rz::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Another process may have made it in the meantime, which is just as good.
    return file.valid() || ::GetLastError() == ERROR_FILE_EXISTS;
}

}  // namespace

bool KProfileIni::SetPath(const wchar_t* path, bool create) {
    if (!path) return false;
    if (create && ::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && !CreateEmptyFile(path)) return false;
    m_path = path;
    return true;
}

std::wstring KProfileIni::Read(const wchar_t* section, const wchar_t* key, size_t bufferChars) const {
    // Without a path the profile functions would fall back on the system's own ini file.
    if (m_path.empty()) return {};
    std::vector<wchar_t> buffer(bufferChars, L'\0');
    const DWORD length =
        ::GetPrivateProfileStringW(section, key, L"", buffer.data(), DWORD(buffer.size()), m_path.c_str());
    return {buffer.data(), std::min<size_t>(length, buffer.size() - 1)};
}

int64_t KProfileIni::GetInt64(const wchar_t* section, const wchar_t* key, int64_t defaultValue) const {
    const std::wstring text = Read(section, key, kInt64Chars);
    return text.empty() ? defaultValue : _wcstoi64(text.c_str(), nullptr, 10);
}

unsigned long KProfileIni::GetULong(const wchar_t* section, const wchar_t* key, unsigned long defaultValue) const {
    const std::wstring text = Read(section, key, kULongChars);
    return text.empty() ? defaultValue : std::wcstoul(text.c_str(), nullptr, 10);
}

void KProfileIni::GetString(std::wstring& text, const wchar_t* section, const wchar_t* key) const {
    text = Read(section, key, kStringChars);
}

bool KProfileIni::Write(const wchar_t* section, const wchar_t* key, const std::wstring& text) const {
    if (m_path.empty()) return false;
    return ::WritePrivateProfileStringW(section, key, text.c_str(), m_path.c_str()) != FALSE;
}

bool KProfileIni::SetInt(const wchar_t* section, const wchar_t* key, int value) const {
    return Write(section, key, rz::Format(L"%d", value));
}

bool KProfileIni::SetInt64(const wchar_t* section, const wchar_t* key, int64_t value) const {
    return Write(section, key, rz::Format(L"%I64d", value));
}

bool KProfileIni::SetULong(const wchar_t* section, const wchar_t* key, unsigned long value) const {
    return Write(section, key, rz::Format(L"%lu", value));
}
