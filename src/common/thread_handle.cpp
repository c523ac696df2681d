#include "common/thread_handle.h"

namespace rz {

bool KThreadHandle::IsRunning(HANDLE thread) {
    if (!thread) return false;
    DWORD code = 0;
    return ::GetExitCodeThread(thread, &code) && code == STILL_ACTIVE;
}

bool KThreadHandle::Wait(HANDLE thread, DWORD timeoutMs) {
    return thread && ::WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace rz
