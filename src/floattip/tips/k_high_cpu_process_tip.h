// The tip with which the speed-up component says that one program keeps the processor busy: the
// program's icon in the ball's place, its name, and a button to deal with it.
#pragma once

#include "floattip/k_sys_opt_tip_base.h"

#include <string>

inline constexpr wchar_t kHighCpuProcessTipName[] = L"high_cpu_process_tip";

class KHighCpuProcessTip final : public KSysOptTipBase {
public:
    KHighCpuProcessTip();

    const char* GetNameA() override { return "high_cpu_process_tip"; }
    const wchar_t* GetNameW() override { return kHighCpuProcessTipName; }

    bool LoadTipParam() override;
    void DoOptimise() override;
    void DeclineOptimise() override;
    void FillConfigureData(HSQUIRRELVM vm) override;
    void OnAfterClickAction() override;
    int GetPopId() override { return 24015; }

    [[nodiscard]] const std::wstring& IconFilePath() const { return m_iconFilePath; }

private:
    void NotifyDeal(int option);

    int m_softId = 0;
    std::wstring m_softName;
    std::wstring m_iconFilePath;
    int m_cpuUsage = 0;
};
