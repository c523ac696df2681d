// The base of the assistant's recommendation tips: the show rule and counters of the tip's
// configuration, the desktop-pet pop records of its show and time-out, and the page's start
// button ("OnStartAssist"), which each tip answers in its own way.
#pragma once

#include "floattip/tips/assist_rcmd_show_rule.h"
#include "floattip/tips/k_rcmd_tip_base.h"

class KAssistRcmdTipBase : public KRcmdTipBase {
public:
    // `config` is the tip's static configuration; it outlives the tip.
    KAssistRcmdTipBase(std::wstring page, int defaultPriority, const Identity& identity,
                       const AssistRcmdConfig& config);

    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    // The page's start button.
    virtual bool OnStartAssist() = 0;

protected:
    bool IsTipCanShow() override;
    void OnShowAllowed() override;
    void OnShown() override;
    void OnTimedOut() override;

private:
    const AssistRcmdConfig& m_config;
};
