// Runs a probe that calls into a display driver on a short-lived thread of its own. An exception
// that nothing on that thread handles ends only that thread, never the host.
#pragma once

namespace rz {

// Runs `body(context)` on a new thread and waits for it, serving messages sent to the caller's
// windows meanwhile. True when `body` returned; false when it raised an exception that it did not
// handle itself, or when the thread could not start. After a fault, what `body` made on its
// thread (its windows) is gone with the thread.
bool RunFaultContained(void (*body)(void*), void* context);

}  // namespace rz
