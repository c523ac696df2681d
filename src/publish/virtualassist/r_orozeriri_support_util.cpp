#include "publish/virtualassist/r_orozeriri_support_util.h"

#include "common/apm/apm_client.h"
#include "common/log_message.h"
#include "common/reg_key.h"
#include "common/system_info.h"
#include "common/text.h"
#include "publish/virtualassist/opengl_check.h"
#include "publish/virtualassist/r_irer_parent_util.h"
#include "publish/virtualassist/vm_detect.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace rz {

namespace {

// Process-wide: a positive state stays; two threads asking at once may both probe.
std::atomic<int> g_supportState{0};

std::string ProcessText(const char* pattern, int a, int b = 0) {
    char text[300];
    std::snprintf(text, sizeof(text), pattern, GetHostExeNameA().c_str(), a, b);
    return text;
}

}  // namespace

SupportDecision DecideAssistantSupport(int state, const std::function<std::optional<DWORD>()>& readSwitch,
                                       const std::function<bool()>& isVirtualMachine,
                                       const std::function<int()>& probeOpenGl) {
    if (state > 0) return {state, SupportSource::Kept};
    if (const auto value = readSwitch()) {
        state = static_cast<int>(*value);
        if (state >= 1) return {state, SupportSource::Switch};
    }
    if (isVirtualMachine()) return {-1, SupportSource::VirtualMachine};
    return {probeOpenGl(), SupportSource::OpenGlProbe};
}

std::optional<DWORD> ReadAssistantSwitch() {
    KRegKey key;
    if (!key.Open(HKEY_CURRENT_USER, L"Software\\Halvora\\assistant", true)) return std::nullopt;
    DWORD value = 0;
    if (!key.QueryDWORD(L"opengl_check_switch", value)) return std::nullopt;
    return value;
}

bool CheckVirtualMachineForAssistant() {
    VmDetectResult result;
    QueryVirtualMachine(result);
    if (!result.found) result.type = result.method = 0;
    const std::string text = ProcessText("process=%s type=%d method=%d", result.type, result.method);
    KLOG_INFO << L"mirelo_checkvm_new_v1: " << CodePageToWide(text, CP_ACP);
    KAPMClient::Instance().Report("mirelo_checkvm_new_v1", text.c_str(), 1.0f);
    return result.found != 0;
}

bool IsHardwareEnvCheckSupportAssistant() {
    const SupportDecision decision = DecideAssistantSupport(g_supportState.load(), &ReadAssistantSwitch,
                                                            &CheckVirtualMachineForAssistant, &_callCheckOpenGLVersion);
    g_supportState.store(decision.state);
    switch (decision.source) {
        case SupportSource::Kept:
            break;
        case SupportSource::Switch: {
            KLOG_INFO << L"GetAssistantSupportOfReg:" << decision.state;
            const std::string text = ProcessText("process=%s value=%d", decision.state);
            KAPMClient::Instance().Report("mirelo_opengl_reg_new_v1", text.c_str(), 1.0f);
            break;
        }
        case SupportSource::VirtualMachine:
            KLOG_WARNING << L"VM";
            break;
        case SupportSource::OpenGlProbe:
            KLOG_WARNING << L"_callCheckOpenGLVersion:" << decision.state;
            break;
    }
    KLOG_INFO << L"IsHardwareEnvCheckSupportAssistant:" << decision.state;
    const std::string text = ProcessText("process=%s value=%d", decision.state);
    KLOG_INFO << L"mirelo_opengl_switch_new_v1: " << CodePageToWide(text, CP_ACP);
    KAPMClient::Instance().Report("mirelo_opengl_switch_new_v1", text.c_str(), 1.0f);
    return decision.state > 0;
}

bool IsDwmOpenGLUsable() {
    if (!IsHardwareEnvCheckSupportAssistant()) return false;
    RIrerParentUtil util(L"Dwmapi.dll");
    return util.CheckDwm();
}

}  // namespace rz
