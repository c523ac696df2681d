#include "common/monotonic_clock.h"

#include "common/win.h"

namespace rz {

namespace {

struct LoadMoment {
    int64_t seconds = rz::time::KTime::GetCurrentTime().GetTime();
    uint64_t tick = ::GetTickCount64();
};

// Taken by the static initialisers when the module loads.
const LoadMoment g_loadMoment;

}  // namespace

int64_t MonotonicSeconds(int64_t loadSeconds, uint64_t loadTick, uint64_t nowTick) {
    const uint64_t elapsed = nowTick > loadTick ? nowTick - loadTick : 0;
    return loadSeconds + static_cast<int64_t>(elapsed / 1000);
}

rz::time::KTime GetMonotonicNow() {
    return rz::time::KTime(MonotonicSeconds(g_loadMoment.seconds, g_loadMoment.tick, ::GetTickCount64()));
}

}  // namespace rz
