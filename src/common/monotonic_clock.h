// The module's own clock: the wall-clock time taken once when the module loaded, moved on by the
// tick count since. Later changes of the system clock do not move it, so schedules and "same day"
// tests keep their pace when the user sets the clock.
#pragma once

#include "common/time/time.h"

#include <cstdint>

namespace rz {

// The load time plus the whole seconds the tick count has run since the load.
[[nodiscard]] rz::time::KTime GetMonotonicNow();

// `loadSeconds` plus the whole seconds from `loadTick` to `nowTick` (milliseconds of a 64-bit tick
// count, which does not wrap); no time when the tick count seems to have gone back.
[[nodiscard]] int64_t MonotonicSeconds(int64_t loadSeconds, uint64_t loadTick, uint64_t nowTick);

}  // namespace rz
