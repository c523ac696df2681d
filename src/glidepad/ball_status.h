// The statuses that other processes set on the ball and the one the ball reports.
#pragma once

#include <set>

namespace rz {

// The first status of the fixed priority list 13, 6, 11, 8, 10, 9, 12, 7, 5, 1, 2, 3, 4, 16, 14,
// 18, 15, 17 that is in `statuses`; 0 when none is.
[[nodiscard]] int CurrentStatusOf(const std::set<int>& statuses);

}  // namespace rz
