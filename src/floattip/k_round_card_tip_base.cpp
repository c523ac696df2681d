#include "floattip/k_round_card_tip_base.h"

#include "common/pop/pop_client_warp.h"
#include "common/tip_settings.h"
#include "floattip/tip_messages.h"
#include "scripthost/script_call.h"

bool KRoundCardTipBase::IsCloseDue() {
    POINT cursor{};
    if (m_placed && ::GetCursorPos(&cursor) && cursor.x == m_placedCursor.x && cursor.y == m_placedCursor.y)
        m_lastMouseMove = ::GetTickCount();
    return KGlidePadTipBase::IsCloseDue();
}

BOOL KRoundCardTipBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId) {
    if (message == WM_MOUSEMOVE) m_lastMouseMove = ::GetTickCount();
    if (KDragStartupTip::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    switch (message) {
        case WM_ACTIVATE:
            rz::CallScript(GetVM(), L"SvgHideSettingTip");
            result = 0;
            return TRUE;
        case WM_WINDOWPOSCHANGING:
            if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam); pos && !(pos->flags & SWP_NOMOVE)) {
                const POINT clamped = ClampSysOptTipPos(POINT{pos->x, pos->y}, TipWorkArea(),
                                                        rz::CallScriptReadInt(GetVM(), L"SvgGetTipTotalWidth"),
                                                        rz::CallScriptReadInt(GetVM(), L"Sq_GetTipHeight"));
                pos->x = clamped.x;
                pos->y = clamped.y;
            }
            break;
        default:
            break;
    }
    const BOOL handled = KGlidePadTipBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    // The tip moves by itself (above); the window base's drag of the ball's group stays off.
    if (message == WM_LBUTTONDOWN) KGlidePadBase::m_dragging = false;
    return handled;
}

void KRoundCardTipBase::ShowBesideBall(int popId) {
    RECT rect{};
    CalcTipRect(rect);
    rz::CallScriptBool(GetVM(), L"SvgUpdateUI", TipTailPointsLeft(rect.left, TipWorkArea()));
    Move(0, 0);
    if (m_hOwner) ::PostMessageW(m_hOwner, WM_TIP_TAIL_ENDED, 0, 0);
    m_placed = ::GetCursorPos(&m_placedCursor) != FALSE;
    KPopClientWarp().NotifyShown(popId);
    m_shown = true;
}

void KRoundCardTipBase::EndShownAtPopCentre(int popId, int closeCode) {
    m_shown = false;
    KPopClientWarp pop;
    pop.NotifyClosed(popId, closeCode);
    pop.NotifyRefused(popId);
}

void KRoundCardTipBase::OnShrinkHide(int) {
    if (m_state != kTipShown) return;
    rz::NotifyBallHideLock(1, RECT{}, GetNameW());
    Move(0, 0);
}

void KRoundCardTipBase::GetTipOffset(int& x, int& y) {
    x = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetX");
    y = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetY");
}

void KRoundCardTipBase::OnTipEnded() { rz::CallScript(GetVM(), L"SvgStartShow"); }
void KRoundCardTipBase::OnTimeoutClose() { rz::CallScript(GetVM(), L"OnCloseOther"); }
