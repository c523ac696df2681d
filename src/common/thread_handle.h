// Operations on a thread handle held by its owner.
#pragma once

#include "common/handle.h"

namespace rz {

struct KThreadHandle {
    // Closes the handle when one is held.
    static void Close(UniqueHandle& thread) { thread.reset(); }
    // False without a handle; true while the thread has not ended.
    [[nodiscard]] static bool IsRunning(HANDLE thread);
    // False without a handle; true when the thread ended within `timeoutMs`.
    static bool Wait(HANDLE thread, DWORD timeoutMs);
};

}  // namespace rz
