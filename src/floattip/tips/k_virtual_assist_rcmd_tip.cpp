#include "floattip/tips/k_virtual_assist_rcmd_tip.h"

#include "publish/virtualassist/assistant_launcher.h"

namespace {

constexpr int kPopId = 24017;
constexpr int kPriority = 64;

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
    : KAssistRcmdTipBase(L"res:///virtual_assist_rcmd_tip_main.svg", kPriority,
                         {"virtual_assist_tip", L"virtual_assist_tip", kPopId, {280, 168}}, kConfig) {}

bool KVirtualAssistRcmdTip::OnStartAssist() { return rz::LaunchAssistantFromBall(1, 1, L"glidepadrcmdtip"); }
