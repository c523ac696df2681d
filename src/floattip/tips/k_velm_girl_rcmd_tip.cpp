#include "floattip/tips/k_velm_girl_rcmd_tip.h"

#include "common/text.h"
#include "publish/virtualassist/assistant_launcher.h"

namespace {

constexpr int kPopId = 24018;
constexpr int kPriority = 65;
constexpr int kRole = 70001;
constexpr int kTheme = 2;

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
    : KAssistRcmdTipBase(L"res:///velm_girl_rcmd_tip_main.svg", kPriority,
                         {"velm_girl_tip", L"velm_girl_tip", kPopId, {280, 168}}, kConfig) {}

bool KVelmGirlRcmdTip::OnStartAssist() {
    return rz::LaunchAssistant(rz::Format(L"-preload -apply_role=%d -apply_theme=%d", kRole, kTheme), false, true);
}
