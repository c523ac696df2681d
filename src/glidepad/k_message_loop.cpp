#include "glidepad/k_message_loop.h"

#include "scripthost/xr_engine_api.h"

namespace rz {

void KMessageLoop::Run() {
    const HANDLE stop = m_stop.get();
    if (!stop) return;
    const auto fireSharedTimer = KXrEngineApi::Instance().XrFireSharedTimer;
    for (;;) {
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + 1) return;  // the event, or a failed wait
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (fireSharedTimer) fireSharedTimer();
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

}  // namespace rz
