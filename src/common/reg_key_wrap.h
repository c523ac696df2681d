// A registry key named by a full path text such as "HKEY_LOCAL_MACHINE\Software\x", opened on
// demand and closed by its owner.
#pragma once

#include "common/handle.h"

#include <string>
#include <string_view>

namespace rz {

// The root key whose full name starts `text` (any case) and ends there or at a backslash; null for
// any other text, the short forms such as "HKLM" included.
[[nodiscard]] HKEY ParseRegRootName(std::wstring_view text);

class KRegKeyWrap {
public:
    // The root from the start of `fullPath`, the sub-path after its first backslash; read access
    // in the 32-bit view, where the suite keeps its keys.
    explicit KRegKeyWrap(std::wstring_view fullPath);
    KRegKeyWrap(HKEY root, std::wstring subPath, REGSAM access);
    KRegKeyWrap(const KRegKeyWrap&) = delete;
    KRegKeyWrap& operator=(const KRegKeyWrap&) = delete;
    ~KRegKeyWrap() = default;

    // Opens the key with its access and `extraAccess`; true with an open key.
    bool Open(REGSAM extraAccess = 0);
    void Close() { m_key.reset(); }

    [[nodiscard]] HKEY get() const noexcept { return m_key.get(); }
    [[nodiscard]] HKEY Root() const noexcept { return m_root; }
    [[nodiscard]] const std::wstring& SubPath() const noexcept { return m_subPath; }
    [[nodiscard]] REGSAM Access() const noexcept { return m_access; }

private:
    UniqueKey m_key;
    HKEY m_root = nullptr;
    std::wstring m_subPath;
    REGSAM m_access = 0;
};

}  // namespace rz
