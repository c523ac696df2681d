#include "floattip/tips/k_high_cpu_process_tip.h"

#include "common/ball_clients.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/text.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr wchar_t kSpeedUpComponent[] = L"KSpeedUpFloatBgt";
constexpr int kOptimise = 1;
constexpr int kDecline = 2;
constexpr int kAllTipsType = 111;

}  // namespace

KHighCpuProcessTip::KHighCpuProcessTip() : KSysOptTipBase(L"res:///high_cpu_process_main.svg") {}

bool KHighCpuProcessTip::LoadTipParam() {
    pellix::IParamBag* param = Param();
    m_softId = param ? param->GetInt(L"softid", 0) : 0;
    const wchar_t* name = param ? param->GetString(L"softname", L"") : nullptr;
    m_softName = name ? name : L"";
    const std::wstring icon = SoftIconFilePath(rz::GetModuleDir(rz::GetCurrentModule()), m_softId);
    m_iconFilePath = rz::FileExists(icon) ? icon : std::wstring();
    m_cpuUsage = param ? param->GetInt(L"cpuusage", 0) : 0;
    BeginAllTipsRecord(kAllTipsType);
    m_records.c.hide = rz::GetBallHideStatus();
    m_records.c.softName = m_softName;
    m_records.c.softCpu = m_cpuUsage;
    return m_softId != 0 && !m_softName.empty();
}

void KHighCpuProcessTip::NotifyDeal(int option) {
    KPellixIpcCall call(kSpeedUpComponent);
    call.SetInt(L"soft", m_softId);
    call.SetInt(L"opt", option);
    call.Call(L"NotifyDealHighCpuProcess");
}

void KHighCpuProcessTip::DoOptimise() { NotifyDeal(kOptimise); }
void KHighCpuProcessTip::DeclineOptimise() { NotifyDeal(kDecline); }

void KHighCpuProcessTip::FillConfigureData(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableSlot(vm, L"strSoftName", m_softName);
    rz::xr::SetScriptTableSlot(vm, L"strSoftIconFilePath", m_iconFilePath);
}

void KHighCpuProcessTip::OnAfterClickAction() {
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetString(L"pagename", kHighCpuProcessTipName);
    call.SetString(L"arg1", rz::Format(L"%d", m_cpuUsage).c_str());
    call.SetString(L"arg2", L"");
    call.SetInt(L"checkcurtip", 0);
    call.Call(L"NotifyShowLittleTailTip");
}
