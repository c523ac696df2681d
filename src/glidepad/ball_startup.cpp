/*
 * Two start-up decisions that depend on nothing but their arguments.
 */
#include "glidepad/ball_startup.h"

namespace rz {

std::optional<DWORD> StartupCost(std::optional<DWORD> kfloat, std::optional<DWORD> kstart, DWORD now) {
    // A start equal to `now` is refused as well, so a returned cost is at least 1.
    if (!kfloat || *kfloat == 1 || !kstart || *kstart >= now) return std::nullopt;
    return now - *kstart;
}

bool ShowsAtStart(bool hideAsked, bool showSetting, int activePetId) {
    return !hideAsked && showSetting && activePetId == kDefaultPetId;
}

}  // namespace rz
