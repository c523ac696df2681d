#include "common/reg_key.h"

#include <algorithm>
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
    return m_key && QueryRegText(m_key.get(), name, true, text) == ERROR_SUCCESS;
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

LSTATUS QueryRegText(HKEY key, const wchar_t* name, bool expandable, std::wstring& text) {
    const auto textType = [&](DWORD type) { return type == REG_SZ || (expandable && type == REG_EXPAND_SZ); };
    DWORD type = REG_NONE;
    DWORD size = 0;
    LSTATUS status = ::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    if (!textType(type)) return ERROR_INVALID_DATATYPE;
    std::vector<wchar_t> whole(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = size;
    status = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(whole.data()), &read);
    if (status != ERROR_SUCCESS) return status;
    if (!textType(type)) return ERROR_INVALID_DATATYPE;
    whole[std::min<size_t>(read / sizeof(wchar_t), whole.size() - 1)] = L'\0';
    text.assign(whole.data(), std::wcslen(whole.data()));
    return ERROR_SUCCESS;
}

bool KHeldRegKey::Open() {
    const LSTATUS status = ::RegOpenKeyExW(m_root, m_subkey.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, m_key.put());
    if (status != ERROR_SUCCESS) m_key.reset();
    return status == ERROR_SUCCESS;
}

}  // namespace rz
