// A tail tip whose page draws the round card of the shared tail-page protocol: the page gives the
// tip's offset, starts showing once the ball has made way, and ends itself after a time-out. A
// docked ball hides the tip in place and keeps itself out of view while the tip shows.
#pragma once

#include "floattip/k_glide_pad_tip_base.h"

class KRoundCardTipBase : public KGlidePadTipBase {
public:
    using KGlidePadTipBase::KGlidePadTipBase;

    // KGlidePadBase and KGlidePadTipBase.
    void OnShrinkHide(int hide) override;
    void GetTipOffset(int& x, int& y) override;
    void OnTipEnded() override;
    void OnTimeoutClose() override;
};
