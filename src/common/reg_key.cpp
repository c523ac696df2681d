#include "common/reg_key.h"

#include <cwchar>
#include <vector>

namespace rz {

bool KRegKey::Open(HKEY root, const wchar_t* subkey, bool openOnly) {
    Close();
    if (!subkey) return false;
    LSTATUS status;
    if (openOnly) {
        status = ::RegOpenKeyExW(root, subkey, 0, MAXIMUM_ALLOWED | KEY_WOW64_32KEY, m_key.put());
    } else {
        status = ::RegCreateKeyExW(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                                   nullptr, m_key.put(), nullptr);
    }
    if (status != ERROR_SUCCESS) m_key.reset();
    return status == ERROR_SUCCESS;
}

bool KRegKey::OpenExisting(HKEY root, const wchar_t* subkey, REGSAM access) {
    Close();
    if (!subkey) return false;
    const LSTATUS status = ::RegOpenKeyExW(root, subkey, 0, access | KEY_WOW64_32KEY, m_key.put());
    if (status != ERROR_SUCCESS) m_key.reset();
    return status == ERROR_SUCCESS;
}

bool KRegKey::QueryString(const wchar_t* name, std::wstring& text) const {
    if (!m_key) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(m_key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    text.clear();
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = size;
    if (::RegQueryValueExW(m_key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) !=
        ERROR_SUCCESS) {
        return false;
    }
    // The stored length may or may not count a terminating zero; the text ends at the first one.
    buffer[read / sizeof(wchar_t)] = L'\0';
    text.assign(buffer.data(), std::wcslen(buffer.data()));
    return true;
}

bool KRegKey::QueryDWORD(const wchar_t* name, DWORD& value) const {
    if (!m_key) return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    if (::RegQueryValueExW(m_key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return false;
    }
    value = data;
    return true;
}

bool KRegKey::SetDWORD(const wchar_t* name, DWORD value) {
    if (!m_key) return false;
    return ::RegSetValueExW(m_key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

}  // namespace rz
