// Serving this thread's page windows in a test until something holds: their messages, and the
// engine's shared timer, which the product's own loops fire as messages arrive.
#pragma once

#include "common/win.h"
#include "scripthost/xr_engine_api.h"

#include <functional>

namespace rz::test {

// False when `done` did not hold within `limitMs`.
inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 15000) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    while (!done()) {
        if (::GetTickCount64() > end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            KXrEngineApi::Instance().XrFireSharedTimer();
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return true;
}

}  // namespace rz::test
