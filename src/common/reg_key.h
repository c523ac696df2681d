// A bare registry key for reading and writing a few values. Keys are opened in the 32-bit view,
// the view that the suite's 32-bit programs use, so that both builds of the module see the same
// values.
#pragma once

#include "common/handle.h"
#include "common/win.h"

#include <string>

namespace rz {

class KRegKey {
public:
    // Closes a held key first. With `openOnly` the key must exist; otherwise it is created when
    // missing, with full access.
    bool Open(HKEY root, const wchar_t* subkey, bool openOnly);
    bool OpenLocalMachine(const wchar_t* subkey, bool openOnly) { return Open(HKEY_LOCAL_MACHINE, subkey, openOnly); }
    // Opens an existing key with the given access; the 32-bit view is added.
    bool OpenExisting(HKEY root, const wchar_t* subkey, REGSAM access);
    void Close() noexcept { m_key.reset(); }
    [[nodiscard]] bool IsOpen() const noexcept { return m_key.valid(); }
    [[nodiscard]] HKEY Get() const noexcept { return m_key.get(); }

    // A REG_SZ or REG_EXPAND_SZ value, not expanded; false for any other type.
    bool QueryString(const wchar_t* name, std::wstring& text) const;
    // A REG_DWORD value; false for any other type.
    bool QueryDWORD(const wchar_t* name, DWORD& value) const;
    bool SetDWORD(const wchar_t* name, DWORD value);

private:
    UniqueKey m_key;
};

}  // namespace rz
