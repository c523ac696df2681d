// A small card beside the ball that offers the skin centre: its "look" button opens the centre,
// its cross dismisses the card. The card runs a message loop of its own on the thread that opened
// it and ends it when the tip ends; the ball ends a card that is still up when it hides itself.
#pragma once

#include "glidepad/drag_glide_pad.h"
#include "scripthost/inside_work_area_wnd.h"
#include "scripthost/kxr_win.h"
#include "scripthost/message_subversion.h"

#include <string>

// What the card asks of the ball.
class ISkinTipBall {
public:
    virtual void ShowSkinCenter() = 0;
    // Allows (1) or blocks (0) docking for `reason`; `checkNow` docks at once where it may.
    virtual void EnableShrink(int enable, const wchar_t* reason, int checkNow) = 0;

protected:
    ~ISkinTipBall() = default;
};

class KSkinTip : public rz::KXrWin,
                 public KInsideWorkAreaWnd<KSkinTip>,
                 public KDragGlidePad<KSkinTip>,
                 public KMessageSubversion<KSkinTip> {
public:
    static constexpr wchar_t kPage[] = L"res:///skintip.svg";
    static constexpr int kWidth = 283;
    static constexpr int kHeight = 114;
    // The exit code of the card's message loop once it ended.
    static constexpr int kEndedExitCode = 18;

    explicit KSkinTip(ISkinTipBall* ball = nullptr) : m_ball(ball) {}
    ~KSkinTip() override;

    using rz::KXrWin::GetHwnd;
    using rz::KXrWin::KillTimer;
    using rz::KXrWin::SetTimer;

    // Hides the card, lets the ball dock again and ends the card's message loop.
    void EndTip();
    // What the page's buttons do: "close" ends the tip; "look" opens the skin centre first.
    void OnClick(const std::wstring& what);

    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    ISkinTipBall* m_ball;
};
