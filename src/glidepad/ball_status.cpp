#include "glidepad/ball_status.h"

namespace rz {

int CurrentStatusOf(const std::set<int>& statuses) {
    static constexpr int kPriority[] = {13, 6, 11, 8, 10, 9, 12, 7, 5, 1, 2, 3, 4, 16, 14, 18, 15, 17};
    for (const int status : kPriority)
        if (statuses.count(status)) return status;
    return 0;
}

}  // namespace rz
