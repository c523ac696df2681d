// What the ball may ask of the suite's tray host without talking to it.
#pragma once

namespace rz {

// The host's named event "busy" (a full-screen program runs): opened, tested without waiting and
// closed again. False when the event cannot be opened or is not signalled.
[[nodiscard]] bool IsTrayProcessAlive();

}  // namespace rz
