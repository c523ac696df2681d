// The session of the user at the console and the well-known identities that the launcher, which
// starts programs as that user, checks.
#pragma once

#include "common/win.h"

#include <wtsapi32.h>

namespace rz {

// The first active terminal-services session. Where sessions cannot be listed, the session that
// the console user has on this Windows version (1 from Vista on, else 0).
bool GetActiveSessionId(DWORD& sessionId);
// The id of the first active session of a session list.
[[nodiscard]] bool PickActiveSession(const WTS_SESSION_INFOW* sessions, DWORD count, DWORD& sessionId);
// An explorer.exe of `sessionId` that does not run as LocalSystem.
bool FindExplorerPidInSession(DWORD& processId, DWORD sessionId);
bool GetPlatformAndVersion(DWORD& platformId, DWORD& major, DWORD& minor);
// S-1-5-32-544, the local Administrators group.
[[nodiscard]] bool IsAdministratorsSid(PSID sid);
// S-1-5-18, LocalSystem.
[[nodiscard]] bool IsLocalSystemSid(PSID sid);
// Enables SeIncreaseQuotaPrivilege on `token`, which starting a process as another user needs.
bool EnableQuotaPrivilege(HANDLE token);

}  // namespace rz
