// The ball's way to hear which button the user pressed in a tip it asked for. The ball puts its
// notify object into the tip request as "action_notify" (the pointer's own bytes); since any
// process can put anything there, a tip keeps that value only when it is the ball's own, which
// the ball announces here while it lives.
#pragma once

#include "suite/pellix.h"

class ITipActionNotify {
public:
    // On the tip manager's thread: `tip` is the tip's name, `action` the user's choice.
    virtual void OnTipAction(const wchar_t* tip, const wchar_t* action) = 0;

protected:
    ~ITipActionNotify() = default;
};

namespace rz {

inline constexpr wchar_t kActionNotifyKey[] = L"action_notify";

// The ball's notify object, or null while no ball takes notices.
void SetBallTipActionNotify(ITipActionNotify* notify);
[[nodiscard]] ITipActionNotify* BallTipActionNotify();

// Puts `notify` into `bag` as "action_notify", sizeof(void*) bytes.
void PutActionNotify(pellix::IParamBag* bag, ITipActionNotify* notify);
// The bag's "action_notify" when it holds exactly the ball's own notify object; null otherwise.
[[nodiscard]] ITipActionNotify* TrustedActionNotify(pellix::IParamBag* bag);

}  // namespace rz
