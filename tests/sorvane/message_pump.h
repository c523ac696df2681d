// Serving this thread's messages in the engine's own tests until something holds.
#pragma once

#include "common/win.h"

#include <functional>

namespace sorvane::test {

// False when `done` did not hold within 15 seconds.
inline bool PumpUntil(const std::function<bool()>& done) {
    const ULONGLONG end = ::GetTickCount64() + 15000;
    while (!done()) {
        if (::GetTickCount64() > end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace sorvane::test
