// Who may open the library's pipes and shared objects: the user that runs this process, and no one
// else, not even an administrator or the system.
#pragma once

#include "common/win.h"

#include <string>

namespace pellix {

// The current user's SID as text ("S-1-5-21-..."); empty when the token cannot be read.
[[nodiscard]] const std::wstring& CurrentUserSid();

// Security attributes whose descriptor admits the current user only. Null when the descriptor
// cannot be built, so that callers refuse to create the object rather than leave it open.
[[nodiscard]] SECURITY_ATTRIBUTES* UserOnlyAttributes();

// True when the object behind `handle` is owned by the current user: the check a client makes
// before it trusts a pipe that someone else might have created under the expected name.
[[nodiscard]] bool IsOwnedByCurrentUser(HANDLE handle);

}  // namespace pellix
