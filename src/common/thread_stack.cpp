#include "common/thread_stack.h"

#include <cstdint>

#include "common/win.h"

namespace rz {

void ReleaseUnusedStack() {
    // What the thread may still reach without faulting a page in again.
    constexpr std::uintptr_t kKeep = 64 * 1024;
    constexpr std::uintptr_t kPage = 4096;
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (here < kKeep + kPage) return;
    const std::uintptr_t end = (here - kKeep) & ~(kPage - 1);
    MEMORY_BASIC_INFORMATION region{};
    if (!::VirtualQuery(reinterpret_cast<void*>(end), &region, sizeof(region))) return;
    // From the bottom of the stack up to `end`: the committed pages that are not its guard.
    auto at = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
    while (at < end && ::VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof(region))) {
        const auto next = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
        const bool usable =
            region.State == MEM_COMMIT && (region.Protect & PAGE_READWRITE) && !(region.Protect & PAGE_GUARD);
        if (usable) {
            const std::uintptr_t stop = next < end ? next : end;
            ::VirtualAlloc(reinterpret_cast<void*>(at), stop - at, MEM_RESET, PAGE_READWRITE);
        }
        at = next;
    }
}

}  // namespace rz
