// Registry values that a test writes and takes away again when it ends: the values it set, and
// the keys it had to create, deepest first. Keys lie in the 32-bit view, where the module looks.
#pragma once

#include "common/win.h"

#include <string>
#include <vector>

namespace rz::test {

class RegistryScratch {
public:
    RegistryScratch() = default;
    RegistryScratch(const RegistryScratch&) = delete;
    RegistryScratch& operator=(const RegistryScratch&) = delete;
    ~RegistryScratch();

    // Creates the key when missing; true on success.
    bool CreateKey(HKEY root, const std::wstring& path);
    bool SetString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text,
                   DWORD type = REG_SZ);
    bool SetDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD value);
    bool SetBinary(HKEY root, const std::wstring& path, const std::wstring& name, const void* data, DWORD size);
    // Takes away, at the end, a value or a key that the code under test wrote.
    void AdoptValue(HKEY root, const std::wstring& path, const std::wstring& name);
    void AdoptKey(HKEY root, const std::wstring& path) { m_createdKeys.push_back({root, path, {}}); }
    // Removes a value now; it is forgotten.
    void Remove(HKEY root, const std::wstring& path, const std::wstring& name);

private:
    struct Place {
        HKEY root;
        std::wstring path;
        std::wstring name;
    };
    bool Set(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data, DWORD size);

    std::vector<Place> m_values;
    std::vector<Place> m_createdKeys;
};

}  // namespace rz::test
