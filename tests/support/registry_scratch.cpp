#include "support/registry_scratch.h"

#include "common/handle.h"

#include <algorithm>

namespace rz::test {

namespace {

constexpr REGSAM kView = KEY_WOW64_32KEY;

}  // namespace

RegistryScratch::~RegistryScratch() {
    for (const Place& value : m_values) {
        UniqueKey key;
        if (::RegOpenKeyExW(value.root, value.path.c_str(), 0, KEY_SET_VALUE | kView, key.put()) == ERROR_SUCCESS) {
            ::RegDeleteValueW(key.get(), value.name.c_str());
        }
    }
    // Deepest first; a key that still holds something of someone else's stays.
    for (auto created = m_createdKeys.rbegin(); created != m_createdKeys.rend(); ++created) {
        ::RegDeleteKeyExW(created->root, created->path.c_str(), kView, 0);
    }
}

bool RegistryScratch::CreateKey(HKEY root, const std::wstring& path) {
    size_t end = 0;
    while (end != std::wstring::npos) {
        end = path.find(L'\\', end + 1);
        const std::wstring prefix = path.substr(0, end);
        UniqueKey key;
        DWORD disposition = 0;
        if (::RegCreateKeyExW(root, prefix.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | kView, nullptr,
                              key.put(), &disposition) != ERROR_SUCCESS) {
            return false;
        }
        if (disposition == REG_CREATED_NEW_KEY) m_createdKeys.push_back({root, prefix, {}});
    }
    return true;
}

bool RegistryScratch::Set(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data,
                          DWORD size) {
    if (!CreateKey(root, path)) return false;
    UniqueKey key;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE | kView, key.put()) != ERROR_SUCCESS) return false;
    if (::RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS) {
        return false;
    }
    AdoptValue(root, path, name);
    return true;
}

void RegistryScratch::AdoptValue(HKEY root, const std::wstring& path, const std::wstring& name) {
    const bool known = std::any_of(m_values.begin(), m_values.end(),
                                   [&](const Place& p) { return p.root == root && p.path == path && p.name == name; });
    if (!known) m_values.push_back({root, path, name});
}

bool RegistryScratch::SetString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text,
                                DWORD type) {
    return Set(root, path, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool RegistryScratch::SetDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD value) {
    return Set(root, path, name, REG_DWORD, &value, sizeof(value));
}

bool RegistryScratch::SetBinary(HKEY root, const std::wstring& path, const std::wstring& name, const void* data,
                                DWORD size) {
    return Set(root, path, name, REG_BINARY, data, size);
}

void RegistryScratch::Remove(HKEY root, const std::wstring& path, const std::wstring& name) {
    UniqueKey key;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE | kView, key.put()) == ERROR_SUCCESS) {
        ::RegDeleteValueW(key.get(), name.c_str());
    }
    std::erase_if(m_values, [&](const Place& p) { return p.root == root && p.path == path && p.name == name; });
}

}  // namespace rz::test
