// Waiting for another thread from a thread that owns windows.
#pragma once

#include "common/win.h"

namespace rz {

// Waits for `object` (a thread, an event) while serving messages sent to this thread's windows,
// so that a worker inside SendMessage to us cannot dead-lock the wait. True when it was signalled
// within `timeoutMs` (INFINITE waits for ever).
[[nodiscard]] bool WaitServingMessages(HANDLE object, DWORD timeoutMs = INFINITE);

}  // namespace rz
