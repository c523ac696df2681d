// The process's "Path" variable and environment block, for starting the suite's programs with the
// suite's folder on their search path.
#pragma once

#include "common/win.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The text split at every ";". Empty pieces stay; an empty text gives no piece; a NUL as the last
// character is dropped first.
[[nodiscard]] std::vector<std::wstring> SplitPathList(std::wstring_view text);

// The new "Path" value with `folder` first, or nothing when an entry already equals `folder`
// exactly (case and trailing separator included).
[[nodiscard]] std::optional<std::wstring> PathWithFolderFirst(std::wstring_view path, std::wstring_view folder);

// Puts `folder` at the front of this process's "Path" unless it is already there; the change
// holds for the whole process and every program it starts. False when it could not be set.
bool EnsureFolderOnProcessPath(const std::wstring& folder);

// Shared owner of the block of GetEnvironmentStringsW, freed when the last owner goes.
class KEnvBlockPtr {
public:
    // This process's current environment; empty when it cannot be had.
    static KEnvBlockPtr Current();

    [[nodiscard]] wchar_t* get() const noexcept { return m_block.get(); }
    explicit operator bool() const noexcept { return m_block != nullptr; }
    void Release() noexcept { m_block.reset(); }

private:
    std::shared_ptr<wchar_t> m_block;
};

}  // namespace rz
