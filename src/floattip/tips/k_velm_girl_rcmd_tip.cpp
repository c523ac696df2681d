#include "floattip/tips/k_velm_girl_rcmd_tip.h"

#include "common/text.h"
#include "publish/virtualassist/assistant_launcher.h"
#include "scripthost/xr_engine_api.h"

#include <ctime>

namespace {

constexpr int kPopId = 24018;
constexpr int kPriority = 65;
constexpr int kRole = 70001;
constexpr int kTheme = 2;

SQInteger NativeOnStartAssist(HSQUIRRELVM vm) {
    if (auto* tip = dynamic_cast<KVelmGirlRcmdTip*>(rz::XrWinOf(vm))) tip->OnStartAssist();
    return 0;
}

}  // namespace

const AssistRcmdConfig KVelmGirlRcmdTip::kConfig = {
    L"velm_girl_tip",
    L"operation_glidepad_velmgirlrcmd_times",
    L"operation_glidepad_velmgirlrcmd_timestamp",
    L"operation_glidepad_velmgirlrcmd_tip",
    L"glide_pad_virtual_assist_switch_v3",
    true,
    3758096384ull,
    65,
    5,
};

KVelmGirlRcmdTip::KVelmGirlRcmdTip()
    : KRcmdTipBase(L"res:///velm_girl_rcmd_tip_main.svg", kPriority,
                   {"velm_girl_tip", L"velm_girl_tip", kPopId, {280, 168}}) {}

void KVelmGirlRcmdTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KRcmdTipBase::RegisterScriptFunctions(vm);
    rz::xr::RegisterNatives(vm, {{L"OnStartAssist", &NativeOnStartAssist}});
}

bool KVelmGirlRcmdTip::OnStartAssist() {
    return rz::LaunchAssistant(rz::Format(L"-preload -apply_role=%d -apply_theme=%d", kRole, kTheme), false, true);
}

bool KVelmGirlRcmdTip::IsTipCanShow() { return IsAssistRcmdTipCanShow(kConfig); }
void KVelmGirlRcmdTip::OnShowAllowed() { CountAssistRcmdShow(kConfig, _time64(nullptr)); }
void KVelmGirlRcmdTip::OnShown() { rz::ReportPenNowPop(kConfig.popType, rz::kPenPopShown, kConfig.ver); }
void KVelmGirlRcmdTip::OnTimedOut() { rz::ReportPenNowPop(kConfig.popType, rz::kPenPopTimedOut, kConfig.ver); }
