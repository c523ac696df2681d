// The registry key through which the suite's settings under HKEY_LOCAL_MACHINE are read and
// written. It owns its key and closes it when destroyed. Keys are opened in the 32-bit view, where
// the suite's 32-bit programs keep them.
#pragma once

#include "common/handle.h"
#include "common/win.h"

#include <cstddef>

namespace rz {

class CTEVRegisterKey {
public:
    CTEVRegisterKey() = default;
    CTEVRegisterKey(CTEVRegisterKey&&) = default;
    CTEVRegisterKey& operator=(CTEVRegisterKey&&) = default;
    virtual ~CTEVRegisterKey() = default;

    // Closes a held key first. The key always lies under HKEY_LOCAL_MACHINE, whatever `root` says.
    // With `openOnly` it must exist; otherwise it is created when missing, with full access.
    bool Open(HKEY root, const wchar_t* subkey, bool openOnly);
    // Closes a held key first and opens an existing one for reading.
    bool OpenRead(const wchar_t* subkey);
    void Close() noexcept { m_key.reset(); }
    [[nodiscard]] bool IsOpen() const noexcept { return m_key.valid(); }

    bool SetDWORD(const wchar_t* name, DWORD value);
    // REG_SZ, the terminating zero counted in the stored length.
    bool SetString(const wchar_t* name, const wchar_t* text);
    // Reads the first 4 bytes of the value, whatever its type.
    bool QueryDWORD(const wchar_t* name, DWORD& value) const;
    // A REG_SZ value into `buffer`, always terminated; a longer text is cut to `capacity` - 1
    // characters. Any other type gives false.
    bool QueryString(const wchar_t* name, wchar_t* buffer, size_t capacity) const;

private:
    UniqueKey m_key;
};

}  // namespace rz
