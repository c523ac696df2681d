#include "floattip/tips/k_virtual_assist_rcmd_tip.h"

#include "publish/virtualassist/assistant_launcher.h"
#include "scripthost/xr_engine_api.h"

#include <ctime>

namespace {

constexpr int kPopId = 24017;
constexpr int kPriority = 64;

SQInteger NativeOnStartAssist(HSQUIRRELVM vm) {
    if (auto* tip = dynamic_cast<KVirtualAssistRcmdTip*>(rz::XrWinOf(vm))) tip->OnStartAssist();
    return 0;
}

}  // namespace

const AssistRcmdConfig KVirtualAssistRcmdTip::kConfig = {
    L"virtual_assist_tip",
    L"operation_glidepad_varcmd_times",
    L"operation_glidepad_varcmd_timestamp",
    L"operation_glidepad_varcmd_tip",
    L"glide_pad_virtual_assist_switch_v2",
    false,
    7391412224ull,
    64,
    3,
};

KVirtualAssistRcmdTip::KVirtualAssistRcmdTip()
    : KRcmdTipBase(L"res:///virtual_assist_rcmd_tip_main.svg", kPriority,
                   {"virtual_assist_tip", L"virtual_assist_tip", kPopId, {280, 168}}) {}

void KVirtualAssistRcmdTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KRcmdTipBase::RegisterScriptFunctions(vm);
    rz::xr::RegisterNatives(vm, {{L"OnStartAssist", &NativeOnStartAssist}});
}

bool KVirtualAssistRcmdTip::OnStartAssist() { return rz::LaunchAssistantFromBall(1, 1, L"glidepadrcmdtip"); }

bool KVirtualAssistRcmdTip::IsTipCanShow() { return IsAssistRcmdTipCanShow(kConfig); }
void KVirtualAssistRcmdTip::OnShowAllowed() { CountAssistRcmdShow(kConfig, _time64(nullptr)); }
void KVirtualAssistRcmdTip::OnShown() { rz::ReportPenNowPop(kConfig.popType, rz::kPenPopShown, kConfig.ver); }
void KVirtualAssistRcmdTip::OnTimedOut() { rz::ReportPenNowPop(kConfig.popType, rz::kPenPopTimedOut, kConfig.ver); }
