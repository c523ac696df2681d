#include "common/tev_register_key.h"

#include "common/reg_key.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace rz {

bool CTEVRegisterKey::Open(HKEY /*root*/, const wchar_t* subkey, bool openOnly) {
    Close();
    if (!subkey) return false;
    LSTATUS status;
    if (openOnly) {
        status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, MAXIMUM_ALLOWED | KEY_WOW64_32KEY, m_key.put());
    } else {
        status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, m_key.put(), nullptr);
    }
    if (status != ERROR_SUCCESS) m_key.reset();
    return status == ERROR_SUCCESS;
}

bool CTEVRegisterKey::OpenRead(const wchar_t* subkey) {
    Close();
    if (!subkey) return false;
    const LSTATUS status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, KEY_READ | KEY_WOW64_32KEY, m_key.put());
    if (status != ERROR_SUCCESS) m_key.reset();
    return status == ERROR_SUCCESS;
}

bool CTEVRegisterKey::SetDWORD(const wchar_t* name, DWORD value) {
    if (!m_key || !name) return false;
    return ::RegSetValueExW(m_key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

bool CTEVRegisterKey::SetString(const wchar_t* name, const wchar_t* text) {
    if (!m_key || !name || !text) return false;
    const DWORD bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(m_key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

bool CTEVRegisterKey::QueryDWORD(const wchar_t* name, DWORD& value) const {
    if (!m_key || !name) return false;
    DWORD data = 0;
    DWORD size = sizeof(data);
    if (::RegQueryValueExW(m_key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) !=
        ERROR_SUCCESS) {
        return false;
    }
    value = data;
    return true;
}

bool CTEVRegisterKey::QueryString(const wchar_t* name, wchar_t* buffer, size_t capacity) const {
    if (!m_key || !name || !buffer || capacity == 0) return false;
    // Read whole first, so that the caller's buffer is written only on success and a text longer
    // than it can still be read.
    std::wstring whole;
    if (QueryRegText(m_key.get(), name, false, whole) != ERROR_SUCCESS) return false;
    const size_t kept = std::min(whole.size(), capacity - 1);
    std::wmemcpy(buffer, whole.data(), kept);
    buffer[kept] = L'\0';
    return true;
}

}  // namespace rz
