#include "common/thread_wait.h"

namespace rz {

bool WaitServingMessages(HANDLE object, DWORD timeoutMs) {
    if (!object) return false;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        DWORD remaining = INFINITE;
        if (timeoutMs != INFINITE) {
            const ULONGLONG spent = ::GetTickCount64() - start;
            if (spent >= timeoutMs) return ::WaitForSingleObject(object, 0) == WAIT_OBJECT_0;
            remaining = DWORD(timeoutMs - spent);
        }
        const DWORD result = ::MsgWaitForMultipleObjects(1, &object, FALSE, remaining, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) return true;
        if (result != WAIT_OBJECT_0 + 1) return false;
        // Peeking for sent messages dispatches them; posted ones stay queued for the loop.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace rz
