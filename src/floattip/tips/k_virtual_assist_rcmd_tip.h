// The recommendation of the desktop assistant itself: a card above the ball whose start button
// opens the assistant's main window with its pet through the suite's main program.
#pragma once

#include "floattip/tips/assist_rcmd_show_rule.h"
#include "floattip/tips/k_rcmd_tip_base.h"

class KVirtualAssistRcmdTip : public KRcmdTipBase {
public:
    KVirtualAssistRcmdTip();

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
