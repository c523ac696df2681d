// The recommendation of the assistant's classical pet: a card above the ball whose start button
// opens the assistant with that role and theme through the suite's main program.
#pragma once

#include "floattip/tips/assist_rcmd_show_rule.h"
#include "floattip/tips/k_rcmd_tip_base.h"

class KVelmGirlRcmdTip : public KRcmdTipBase {
public:
    KVelmGirlRcmdTip();

    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    // The page's start button.
    virtual bool OnStartAssist();

    static const AssistRcmdConfig kConfig;

protected:
    bool IsTipCanShow() override;
    void OnShowAllowed() override;
    void OnShown() override;
    void OnTimedOut() override;
};
