/*
 * Checks that ReleaseUnusedStack gives back stack pages well below the current frame, keeps the
 * near ones and leaves the stack usable. StackProbe runs on its own thread, touches 512 KB of
 * stack, counts resident pages before and after the release, then touches the stack again; the
 * test reads the counts after the thread has ended.
 */
#include "common/thread_stack.h"

#include "common/member_thread.h"

#include <psapi.h>

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

constexpr std::uintptr_t kPage = 4096;

// Writes over `bytes` of stack below the caller, as a deep call would.
[[gnu::noinline]] void UseStack(std::size_t bytes) {
    // The writes are volatile so that they are not dropped, and one byte per page is enough to
    // make it resident.
    auto* block = static_cast<volatile char*>(__builtin_alloca(bytes));
    for (std::size_t at = 0; at < bytes; at += kPage) block[at] = 1;
}

// How many pages of [from, to) are resident.
int ResidentPages(std::uintptr_t from, std::uintptr_t to) {
    int resident = 0;
    for (std::uintptr_t at = from; at < to; at += kPage) {
        PSAPI_WORKING_SET_EX_INFORMATION page{};
        page.VirtualAddress = reinterpret_cast<void*>(at);
        // Valid is set only for a page in the working set; a failed query counts as not resident.
        if (::QueryWorkingSetEx(::GetCurrentProcess(), &page, sizeof(page)) && page.VirtualAttributes.Valid) ++resident;
    }
    return resident;
}

struct StackProbe {
    // -1 is no possible count, so a probe that never ran cannot pass.
    int residentBefore = -1;
    int residentAfter = -1;
    int residentNearFrame = -1;
    unsigned Probe(int) {
        UseStack(512 * 1024);
        const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) & ~(kPage - 1);
        // The window from 448 KB to 128 KB below the frame is 320 KB, or 80 pages of 4 KB, and
        // lies inside the 512 KB just touched. The 32 KB next to the frame make 8 pages.
        const std::uintptr_t from = here - 448 * 1024, to = here - 128 * 1024;
        residentBefore = ResidentPages(from, to);
        rz::ReleaseUnusedStack();
        residentAfter = ResidentPages(from, to);
        residentNearFrame = ResidentPages(here - 32 * 1024, here);
        // The released pages still work as stack.
        UseStack(512 * 1024);
        return 0;
    }
};

TEST(ThreadStack, ReleasesThePagesWellBelowTheFrameAndKeepsTheStackUsable) {
    StackProbe probe;
    rz::UniqueHandle thread = StartMemberThread(&probe, &StackProbe::Probe, 0);
    ASSERT_TRUE(thread);
    ASSERT_EQ(::WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(probe.residentBefore, 80);
    EXPECT_EQ(probe.residentAfter, 0);
    EXPECT_EQ(probe.residentNearFrame, 8);
}

}  // namespace
