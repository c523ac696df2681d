// The token of the shell (explorer.exe) of the user at the console, through which the module,
// running as a service account or elevated, acts as that user.
#pragma once

#include "common/handle.h"

#include <vector>

namespace rz {

class KExplorerToken {
public:
    KExplorerToken() = default;
    KExplorerToken(const KExplorerToken&) = delete;
    KExplorerToken& operator=(const KExplorerToken&) = delete;
    ~KExplorerToken() = default;

    // The ids of every explorer.exe now running; true when there is one.
    bool CollectExplorerPids();
    // The token of the explorer.exe in the console session, else of the first one found; null
    // when there is none or it cannot be opened. The token stays owned by this object.
    HANDLE Get();

    [[nodiscard]] const std::vector<DWORD>& ExplorerPids() const noexcept { return m_pids; }

private:
    UniqueHandle m_token;
    std::vector<DWORD> m_pids;
};

}  // namespace rz
