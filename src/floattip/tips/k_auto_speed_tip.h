// The recommendation of the suite's automatic speed-up, after the ball's own speed-up: a card
// above the ball whose buttons open the main program on that feature or on the ball's settings.
// It comes back only after some days, and only for users in the experiment's showing group.
#pragma once

#include "floattip/tips/k_rcmd_tip_base.h"
#include "floattip/tips/rcmd_tip_rules.h"

class KAutoSpeedTip : public KRcmdTipBase {
public:
    KAutoSpeedTip();

    // The page's own records go through the report pool, as the tip's do.
    int ReportTelvo(const std::wstring& record, const std::wstring& values) override;

    // The rule's facts as stored now, at `now`.
    [[nodiscard]] static AutoSpeedFacts ReadFacts(int64_t now);
    // Where the last show is kept: the pop data file of the host executable's folder.
    static void WriteLastShowTime(int64_t now);

protected:
    bool IsTipCanShow() override;
    void OnShown() override;
    void OnTimedOut() override;
};

// The tip's record: whether it showed, the click, and whether it went by itself.
void ReportAutoSpeedPop(int popShow, int click, int autoOff);
