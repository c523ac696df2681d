// The recommendation of the assistant's classical pet: a card above the ball whose start button
// opens the assistant with that role and theme through the suite's main program.
#pragma once

#include "floattip/tips/k_assist_rcmd_tip_base.h"

class KVelmGirlRcmdTip : public KAssistRcmdTipBase {
public:
    KVelmGirlRcmdTip();

    bool OnStartAssist() override;

    static const AssistRcmdConfig kConfig;
};
