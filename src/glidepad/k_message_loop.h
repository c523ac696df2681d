// The UI thread's message loop: it pumps every message of the thread until its stop event is set.
// WM_QUIT does not end it; only the event does, which the host's thread sets from outside.
#pragma once

#include "common/event.h"

namespace rz {

class KMessageLoop {
public:
    KMessageLoop() = default;
    KMessageLoop(const KMessageLoop&) = delete;
    KMessageLoop& operator=(const KMessageLoop&) = delete;
    virtual ~KMessageLoop() = default;

    // Makes the stop event: manual reset, so that once set every later wait sees it.
    bool CreateStopEvent() { return m_stop.Create(nullptr, true); }
    [[nodiscard]] KEvent& StopEvent() { return m_stop; }

    // Waits for messages or the stop event. Each wake empties the queue, dispatching every message
    // (the engine's shared timers fire before each one), and then waits again; returns when the
    // wait sees the event. An event set before the call dispatches nothing.
    void Run();

private:
    KEvent m_stop;
};

}  // namespace rz
