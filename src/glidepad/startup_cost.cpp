#include "glidepad/startup_cost.h"

namespace rz {

std::optional<DWORD> StartupCost(std::optional<DWORD> kfloat, std::optional<DWORD> kstart, DWORD now) {
    if (!kfloat || *kfloat == 1 || !kstart || *kstart >= now) return std::nullopt;
    return now - *kstart;
}

}  // namespace rz
