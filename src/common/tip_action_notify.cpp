#include "common/tip_action_notify.h"

#include <atomic>
#include <cstring>

namespace rz {

namespace {

std::atomic<ITipActionNotify*> g_ballNotify = nullptr;

}  // namespace

void SetBallTipActionNotify(ITipActionNotify* notify) { g_ballNotify = notify; }

ITipActionNotify* BallTipActionNotify() { return g_ballNotify; }

void PutActionNotify(pellix::IParamBag* bag, ITipActionNotify* notify) {
    if (bag) bag->SetBinary(kActionNotifyKey, &notify, uint32_t(sizeof(notify)));
}

ITipActionNotify* TrustedActionNotify(pellix::IParamBag* bag) {
    if (!bag) return nullptr;
    void* value = nullptr;
    if (bag->GetBinary(kActionNotifyKey, &value, uint32_t(sizeof(value))) != int32_t(sizeof(value))) return nullptr;
    ITipActionNotify* own = g_ballNotify;
    return own && value == static_cast<void*>(own) ? own : nullptr;
}

}  // namespace rz
