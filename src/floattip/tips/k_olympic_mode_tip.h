// The tip that announces the event skin the ball has just put on; "view_detail" gives the
// previous skin back through the ball. It writes the skin-guide record as it shows and closes.
#pragma once

#include "floattip/tips/k_above_ball_tip.h"

class KOlympicModeTip final : public KAboveBallTip {
public:
    static constexpr wchar_t kName[] = L"olympic_tip";
    static constexpr wchar_t kPage[] = L"res:///olympic_mode_tip.svg";
    static constexpr wchar_t kRecord[] = L"velm_ball_skinguide:4458 display:bit click:int";
    // Click codes of the record.
    static constexpr int kClickShown = 1;
    static constexpr int kClickClose = 2;
    static constexpr int kClickUse = 3;
    static constexpr int kClickReplaced = 4;
    static constexpr int kClickRestore = 5;

    KOlympicModeTip();

    int Show(int x, int y, int show) override;
    int RequestClose(int reason) override;
    int Close() override;
    void OnPageReady() override;
    void OnClick(const std::wstring& what) override;

private:
    static void WriteRecord(int click);
};
