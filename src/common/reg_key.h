// A bare registry key for reading and writing a few values. Keys are opened in the 32-bit view,
// the view that the suite's 32-bit programs use, so that both builds of the module see the same
// values.
#pragma once

#include "common/handle.h"
#include "common/win.h"

#include <mutex>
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

// A text value read whole: REG_SZ, or also REG_EXPAND_SZ (not expanded) when `expandable`. The
// stored length may or may not count a terminating zero; the text ends at the first one. `text` is
// written only on success; another type gives ERROR_INVALID_DATATYPE.
LSTATUS QueryRegText(HKEY key, const wchar_t* name, bool expandable, std::wstring& text);

// A key that is read often, held open for reading in the 32-bit view: a read is then one question
// to the system instead of an open, the read and a close. It is opened by the first read that finds
// it, looked for again at each read while it is missing, and opened again when it was deleted
// meanwhile (by an uninstall, or by whoever made it anew). Safe to share between threads.
class KHeldRegKey {
public:
    KHeldRegKey(HKEY root, std::wstring subkey) : m_root(root), m_subkey(std::move(subkey)) {}

    // Calls `read` (HKEY -> LSTATUS) with the open key under the holder's lock; false when the key
    // is missing or `read` answers anything but ERROR_SUCCESS.
    template <typename Reader>
    bool Read(Reader&& read) {
        std::lock_guard lock(m_lock);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!m_key && !Open()) return false;
            const LSTATUS status = read(m_key.get());
            if (status != ERROR_KEY_DELETED) return status == ERROR_SUCCESS;
            m_key.reset();
        }
        return false;
    }

private:
    bool Open();

    std::mutex m_lock;
    const HKEY m_root;
    const std::wstring m_subkey;
    UniqueKey m_key;
};

}  // namespace rz
