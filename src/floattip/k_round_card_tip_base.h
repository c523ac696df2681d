// A tail tip whose page draws the round card of the shared tail-page protocol: the page gives the
// tip's offset, starts showing once the ball has made way, and ends itself after a time-out. A
// docked ball hides the tip in place and keeps itself out of view while the tip shows. The user
// drags the tip, which stays inside the work area, and the time-out runs only once the mouse has
// moved since the tip was placed.
#pragma once

#include "floattip/k_glide_pad_tip_base.h"
#include "scripthost/drag_startup_tip.h"

class KRoundCardTipBase : public KGlidePadTipBase, public KDragStartupTip<KRoundCardTipBase> {
public:
    using KGlidePadTipBase::KGlidePadTipBase;

    // IKFloatTip.
    bool IsCloseDue() override;

    // KXrWin: the tip's own drag, its hidden setting tip on activation and its place kept inside
    // the work area, before the tail tip's messages.
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // KGlidePadBase and KGlidePadTipBase.
    void OnShrinkHide(int hide) override;
    void GetTipOffset(int& x, int& y) override;
    void OnTipEnded() override;
    void OnTimeoutClose() override;

    [[nodiscard]] bool IsTipShown() const { return m_shown; }

protected:
    // Once the page is ready: points the tail to the side with room, places the tip, lets the ball
    // make way (it answers with the message that starts the page's show) and tells the pop centre
    // that the tip `popId` shows.
    void ShowBesideBall(int popId);
    // The pop centre hears that the shown tip `popId` closed with `closeCode`, and was refused.
    void EndShownAtPopCentre(int popId, int closeCode);

    bool m_shown = false;

private:
    bool m_placed = false;
    POINT m_placedCursor{};
};
