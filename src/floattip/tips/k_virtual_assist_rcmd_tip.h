// The recommendation of the desktop assistant itself: a card above the ball whose start button
// opens the assistant's main window with its pet through the suite's main program.
#pragma once

#include "floattip/tips/k_assist_rcmd_tip_base.h"

class KVirtualAssistRcmdTip : public KAssistRcmdTipBase {
public:
    KVirtualAssistRcmdTip();

    bool OnStartAssist() override;

    static const AssistRcmdConfig kConfig;
};
