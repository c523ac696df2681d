/*
 * Binds the recommendation base to one tip's configuration. IsTipCanShow applies the shared show
 * rule, OnShowAllowed raises the stored counters, and the shown and timed-out hooks write pop
 * records with the configuration's columns. The page's start button goes to the derived tip's
 * OnStartAssist.
 */
#include "floattip/tips/k_assist_rcmd_tip_base.h"

#include "publish/virtualassist/assistant_launcher.h"
#include "scripthost/xr_engine_api.h"

#include <ctime>

namespace {

SQInteger NativeOnStartAssist(HSQUIRRELVM vm) {
    // A window of another kind fails the cast, and the script's call then does nothing.
    if (auto* tip = dynamic_cast<KAssistRcmdTipBase*>(rz::XrWinOf(vm))) tip->OnStartAssist();
    return 0;
}

}  // namespace

KAssistRcmdTipBase::KAssistRcmdTipBase(std::wstring page, int defaultPriority, const Identity& identity,
                                       const AssistRcmdConfig& config)
    : KRcmdTipBase(std::move(page), defaultPriority, identity), m_config(config) {}

void KAssistRcmdTipBase::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KRcmdTipBase::RegisterScriptFunctions(vm);
    rz::xr::RegisterNatives(vm, {{L"OnStartAssist", &NativeOnStartAssist}});
}

bool KAssistRcmdTipBase::IsTipCanShow() { return IsAssistRcmdTipCanShow(m_config); }
void KAssistRcmdTipBase::OnShowAllowed() { CountAssistRcmdShow(m_config, _time64(nullptr)); }
void KAssistRcmdTipBase::OnShown() { rz::ReportPenNowPop(m_config.popType, rz::kPenPopShown, m_config.ver); }
void KAssistRcmdTipBase::OnTimedOut() { rz::ReportPenNowPop(m_config.popType, rz::kPenPopTimedOut, m_config.ver); }
