#include "floattip/k_round_card_tip_base.h"

#include "common/tip_settings.h"
#include "scripthost/script_call.h"

void KRoundCardTipBase::OnShrinkHide(int) {
    if (m_state != kTipShown) return;
    rz::NotifyBallHideLock(1, RECT{}, GetNameW());
    Move(0, 0);
}

void KRoundCardTipBase::GetTipOffset(int& x, int& y) {
    x = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetX");
    y = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetY");
}

void KRoundCardTipBase::OnTipEnded() { rz::CallScript(GetVM(), L"SvgStartShow"); }
void KRoundCardTipBase::OnTimeoutClose() { rz::CallScript(GetVM(), L"OnCloseOther"); }
