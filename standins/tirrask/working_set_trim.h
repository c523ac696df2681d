// Trims the working sets of every process that may be opened for it and measures what that
// gained: the working sets of those processes are summed before and after the trim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tirrask {

struct WorkingSetSample {
    uint64_t before = 0;
    uint64_t after = 0;
    bool measured = false;  // both figures were read
};

// The bytes gained over the processes measured both times; never below 0, since processes that
// grew meanwhile can outweigh what the trim took.
[[nodiscard]] uint64_t WorkingSetGain(const std::vector<WorkingSetSample>& samples);

struct TrimResult {
    uint64_t gained = 0;
    size_t processesMeasured = 0;
};

// Trims every process this one may open and answers the bytes gained.
[[nodiscard]] TrimResult TrimWorkingSets();

}  // namespace tirrask
