// The tip that offers the new-style ball and a one-click speed-up; its speed-up button asks the
// ball to show itself and speed up. The ball asks for it.
#pragma once

#include "floattip/tips/k_above_ball_tip.h"

class KNewStyleWarnTip final : public KAboveBallTip {
public:
    static constexpr wchar_t kName[] = L"newstyle_tip";
    static constexpr wchar_t kPage[] = L"res:///newstyle_warn_tip.svg";
    static constexpr RECT kFirstRect{100, 100, 280, 360};
    static constexpr int kAllTipsType = 103;
    // Clicks of the all-tips record.
    static constexpr int kClickClose = 1;
    static constexpr int kClickSpeedUp = 11;
    static constexpr int kClickTimeout = 12;

    KNewStyleWarnTip();

    int Create(HWND owner) override;
    int Show(int x, int y, int show) override;
    int RequestClose(int reason) override;
    int Close() override;
    void OnCreate() override;
    void OnPageReady() override;
    void OnClick(const std::wstring& what) override;

protected:
    bool RestoresDockedBall() const override { return true; }
};
