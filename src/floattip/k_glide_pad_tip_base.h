// The tips that stick to the ball and point at it with a tail their page draws: placed from the
// ball's real rectangle, telling the ball when the user drags them away, and letting a time-out
// run through the page's closing animation. Every way of closing ends in EndTip, once.
#pragma once

#include "floattip/k_glide_pad_base.h"

// Messages between a tail tip and the ball.
inline constexpr UINT WM_TIP_BALL_SHOW_TAIL_ANIM = 0x8035;
inline constexpr UINT WM_TIP_BALL_TAIL_TIMER = 0x8036;

// How long a time-out close waits for the page to end its closing animation before the tip ends
// itself: a page that never calls back must not keep the tip for good.
inline constexpr DWORD kTailPageCloseGraceMs = 3000;

enum class TailCloseStep {
    CloseNow,        // asked by a request, a stronger tip or the user: no animation
    StartAnimation,  // a time-out: the page animates and calls back
    Wait,            // the animation runs
    EndWithoutPage,  // the page did not call back in time
};
[[nodiscard]] TailCloseStep DecideTailClose(bool closeNow, bool animationStarted, DWORD sinceAnimationStart);

// The tip's offset from the ball as the ball takes it: the window's top-left less the ball's skin
// insets and the tip's own offset; y in the high word, x in the low, each cut to 16 bits.
[[nodiscard]] LPARAM PackTipOffset(const RECT& window, POINT ballPadding, POINT tipOffset);

// The work area that tail tips are placed and kept in.
[[nodiscard]] RECT TipWorkArea();
// A tail tip whose window would start at `tipLeft` points its tail left, its text on the ball's
// left, when it would not fit on the right of the work area.
[[nodiscard]] bool TipTailPointsLeft(int tipLeft, const RECT& workArea);
// Where a tip asked to move to `pos` may go: not above or left of the screen's origin, its drawn
// width `totalWidth` inside the work area's right, and its page's `height` (at least 5 px) above
// the work area's bottom, so that a tip beside a ball at the bottom edge is not cut off; a page
// without a height keeps 5 px.
[[nodiscard]] POINT ClampSysOptTipPos(POINT pos, const RECT& workArea, int totalWidth, int height = 0);

class KGlidePadTipBase : public KGlidePadBase {
public:
    KGlidePadTipBase(std::wstring page, int defaultPriority);

    int Show(int x, int y, int show) override;
    int Close() override;
    int RequestClose(int reason) override;

    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    void CalcTipRect(RECT& rect) override;

    virtual int ClearMoved();
    virtual void NotifyBallBeforeClose();
    virtual void GetTipOffset(int& x, int& y);
    virtual void OnTipEnded() {}
    virtual int SetTailValue(int value);
    virtual void OnCloseNow() {}
    // Starts the page's closing animation ("TailTipOnTimeout" of the shared tail protocol); the
    // page ends it with "CppOnBoforeClose".
    virtual void OnTimeoutClose();

    // The one end of the tip: tells the ball, then closes; nothing the second time.
    void EndTip();
    // "OnStopOver": the tip hides while the ball shows its tail animation.
    void StopOver();
    void SetNotNeedCheckShrink() { m_checkShrink = false; }

protected:
    RECT m_firstBallRect{};
    RECT m_ballRect{};
    bool m_moved = false;
    bool m_firstTaken = false;
    bool m_closeNow = false;
    bool m_checkShrink = true;
    int m_tailValue = 0;

private:
    [[nodiscard]] LPARAM PackedOffset();

    bool m_animationStarted = false;
    DWORD m_animationStart = 0;
};
