#include "floattip/tips/k_rcmd_tip_base.h"

#include "common/ball_clients.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/pop/pop_client_warp.h"
#include "floattip/tips/rcmd_tip_rules.h"
#include "scripthost/script_call.h"

#include <algorithm>

namespace {

constexpr wchar_t kPosChangeEvent[] = L"PosChange";

}  // namespace

KRcmdTipBase::KRcmdTipBase(std::wstring page, int defaultPriority, const Identity& identity)
    : KGlidePadBase(std::move(page), defaultPriority), m_identity(identity) {
    SubscribeIpcEvent(kPosChangeEvent, this, &KRcmdTipBase::OnPosChange);
}

KRcmdTipBase::~KRcmdTipBase() { UnsubscribeIpcEvent(kPosChangeEvent, this, &KRcmdTipBase::OnPosChange); }

RECT KRcmdTipBase::FirstRect() const {
    const RECT base = KGlidePadBase::FirstRect();
    return {base.left, base.top, base.left + m_identity.firstSize.cx, base.top + m_identity.firstSize.cy};
}

void KRcmdTipBase::DestroyTip() {
    // The event may still arrive until the destructor unsubscribes; a gone window's handle may
    // already name another window by then.
    m_ownWindow = nullptr;
    KGlidePadBase::DestroyTip();
}

int32_t KRcmdTipBase::OnPosChange(const wchar_t*, pellix::IParamBag*, int32_t) {
    // The event arrives on the library's thread; the window's thread does the work.
    if (const HWND window = m_ownWindow) ::PostMessageW(window, WM_RCMD_TIP_POS_CHANGE, 0, 0);
    return 0;
}

int KRcmdTipBase::Create(HWND owner) {
    if (!IsTipCanShow()) {
        KFloatTipBase::Close();
        return -1;
    }
    OnShowAllowed();
    const int created = KGlidePadBase::Create(owner);
    m_ownWindow = GetHwnd();
    return created;
}

int KRcmdTipBase::Show(int x, int y, int show) {
    const int shown = KGlidePadBase::Show(x, y, show);
    if (shown == 0 && show) OnShown();
    return shown;
}

void KRcmdTipBase::OnPageReady() {
    const HSQUIRRELVM vm = GetVM();
    m_pageWidth = rz::CallScriptReadInt(vm, L"Sq_GetTipWidth");
    m_pageHeight = rz::CallScriptReadInt(vm, L"Sq_GetTipHeight");
    // The group keeps the card, not the window's transparent rest, inside the work area.
    RECT window{};
    ::GetWindowRect(GetHwnd(), &window);
    JoinCombo(0, 0, std::max(0, int(window.right - window.left) - m_pageWidth),
              std::max(0, int(window.bottom - window.top) - m_pageHeight));
    ::GetCursorPos(&m_readyCursor);
    Move(0, 0);
    rz::CallScript(vm, L"Sq_SetTipVisible");
    KPopClientWarp().NotifyShown(m_identity.popId);
    m_shown = true;
}

void KRcmdTipBase::CalcTipRect(RECT& rect) {
    RECT ball{};
    if (m_hOwner) ::GetWindowRect(m_hOwner, &ball);
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    // Until the page gives its size, the window's first size stands for it.
    RECT window{};
    ::GetWindowRect(GetHwnd(), &window);
    const int width = m_pageWidth > 0 ? m_pageWidth : int(window.right - window.left);
    const int height = m_pageHeight > 0 ? m_pageHeight : int(window.bottom - window.top);
    const RcmdTipPlacement placement = PlaceRcmdTip(ball, m_ballMargins, width, height, workArea);
    rz::CallScriptIntInt(GetVM(), L"Sq_SetTailDirectAndPos", placement.tailUp, placement.tailX);
    rz::EnableBallShrink(0, m_identity.nameW);
    if (rz::GetBallHideStatus() != 0 || rz::GetBallLevel() != 0) rz::RestoreBall();
    rect = placement.rect;
}

bool KRcmdTipBase::IsCloseDue() {
    // The time-out runs only once the mouse has moved since the card appeared.
    POINT cursor{};
    if (m_shown && ::GetCursorPos(&cursor) && cursor.x == m_readyCursor.x && cursor.y == m_readyCursor.y)
        m_lastMouseMove = ::GetTickCount();
    return KGlidePadBase::IsCloseDue();
}

int KRcmdTipBase::Close() {
    if (m_state == kTipClosed) return 0;
    rz::EnableBallShrink(1, m_identity.nameW);
    if (m_shown) {
        m_shown = false;
        KPopClientWarp().NotifyEnded(m_identity.popId, m_popCloseCode);
        if (IsCloseRequested() && CloseReason() == kCloseReasonTimeout) OnTimedOut();
    }
    return KGlidePadBase::Close();
}

BOOL KRcmdTipBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId) {
    if (message == WM_RCMD_TIP_POS_CHANGE) {
        ReadBallMargins();
        Move(0, 0);
        result = 0;
        return TRUE;
    }
    return KGlidePadBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}
