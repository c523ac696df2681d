// The tip that tells how much memory a speed-up has just released, above the ball (or below it
// near the screen's top), with a link to the float panel's deeper speed-up.
#pragma once

#include "floattip/k_mem_tip_base.h"

#include <string>

// Where the release tip goes: centred over the ball and held inside the work area, with its
// round picture on the ball; below the ball when there is no room above. `ballX` is the ball's
// left within the tip.
struct ReleaseTipPlacement {
    RECT rect{};
    bool below = false;
    int ballX = 0;
};
[[nodiscard]] ReleaseTipPlacement PlaceReleaseTip(const RECT& ball, const RECT& workArea, int width, int height);

class KSpeedUpReleaseMemTip final : public KMemTipBase {
public:
    KSpeedUpReleaseMemTip();

    const char* GetNameA() override { return "speedup_release_mem_tip"; }
    const wchar_t* GetNameW() override { return L"speedup_release_mem_tip"; }

    void OnCreate() override;
    void CalcTipRect(RECT& rect) override;

    bool AskToShow() override;
    void PreparePage() override;
    void PlaceAgain() override;
    int RecordTypes() override { return 1; }
    int SpeedUpSource() override { return 27; }
    void OnPageTimeOut() override;
    void PushTipInfo(HSQUIRRELVM vm) override;
    const wchar_t* TipInfoNative() override { return L"cpp_GetMemSize"; }

    [[nodiscard]] const std::wstring& ReleasedText() const { return m_released; }

private:
    int m_width = 250;
    int m_height = 104;
    std::wstring m_released;
};
