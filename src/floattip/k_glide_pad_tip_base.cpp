#include "floattip/k_glide_pad_tip_base.h"

#include "common/pellix/k_pellix_ipc_call.h"
#include "common/registered_messages.h"
#include "floattip/tip_messages.h"
#include "lmui/lm_font_pool.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>

namespace {

constexpr wchar_t kBall[] = L"KSmallGlidePad";
// The ball may be busy; a tip does not wait for it longer than this.
constexpr UINT kBallSendTimeoutMs = 2000;

KGlidePadTipBase* TailTipOf(HSQUIRRELVM vm) { return dynamic_cast<KGlidePadTipBase*>(rz::XrWinOf(vm)); }

SQInteger NativeStopOver(HSQUIRRELVM vm) {
    if (KGlidePadTipBase* tip = TailTipOf(vm)) tip->StopOver();
    return 0;
}

SQInteger NativeBeforeClose(HSQUIRRELVM vm) {
    if (KGlidePadTipBase* tip = TailTipOf(vm)) tip->EndTip();
    return 0;
}

// Lets a page fit its text to the face that the UI library draws with.
SQInteger NativeIsYaHeiFont(HSQUIRRELVM vm) {
    rz::xr::PushBool(vm, LmFontPool::Instance().IsYaHeiFace() != FALSE);
    return 1;
}

SQInteger NativeNotNeedCheckShrink(HSQUIRRELVM vm) {
    if (KGlidePadTipBase* tip = TailTipOf(vm)) tip->SetNotNeedCheckShrink();
    return 0;
}

// Beyond this the tail's text would not fit right of the ball.
constexpr int kTailTextWidth = 320;
constexpr int kBottomKeep = 5;

}  // namespace

RECT TipWorkArea() {
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    return workArea;
}

bool TipTailPointsLeft(int tipLeft, const RECT& workArea) { return tipLeft + kTailTextWidth > workArea.right; }

POINT ClampSysOptTipPos(POINT pos, const RECT& workArea, int totalWidth, int height) {
    pos.x = std::max<LONG>(pos.x, 0);
    pos.y = std::max<LONG>(pos.y, 0);
    pos.x = std::min<LONG>(pos.x, workArea.right - totalWidth);
    pos.y = std::min<LONG>(pos.y, workArea.bottom - std::max(height, kBottomKeep));
    return pos;
}

TailCloseStep DecideTailClose(bool closeNow, bool animationStarted, DWORD sinceAnimationStart) {
    if (closeNow) return TailCloseStep::CloseNow;
    if (!animationStarted) return TailCloseStep::StartAnimation;
    return sinceAnimationStart >= kTailPageCloseGraceMs ? TailCloseStep::EndWithoutPage : TailCloseStep::Wait;
}

LPARAM PackTipOffset(const RECT& window, POINT padding, POINT offset) {
    const auto x = static_cast<WORD>(window.left - padding.x - offset.x);
    const auto y = static_cast<WORD>(window.top - padding.y - offset.y);
    return static_cast<LPARAM>(MAKELONG(x, y));
}

KGlidePadTipBase::KGlidePadTipBase(std::wstring page, int defaultPriority)
    : KGlidePadBase(std::move(page), defaultPriority) {}

int KGlidePadTipBase::Show(int x, int y, int show) {
    if (m_hOwner && ::IsWindow(m_hOwner)) ::PostMessageW(m_hOwner, WM_TIP_BALL_TAIL_TIMER, 0, 0);
    return KGlidePadBase::Show(x, y, show);
}

int KGlidePadTipBase::RequestClose(int reason) {
    KGlidePadBase::RequestClose(reason);
    m_closeNow = reason != kCloseReasonTimeout;
    return 1;
}

int KGlidePadTipBase::Close() {
    if (m_state == kTipClosed) return 0;
    switch (DecideTailClose(m_closeNow, m_animationStarted, ::GetTickCount() - m_animationStart)) {
        case TailCloseStep::CloseNow:
            OnCloseNow();
            return KGlidePadBase::Close();
        case TailCloseStep::StartAnimation:
            m_animationStarted = true;
            m_animationStart = ::GetTickCount();
            OnTimeoutClose();
            return 0;
        case TailCloseStep::Wait:
            return 0;
        case TailCloseStep::EndWithoutPage:
            EndTip();
            return 0;
    }
    return 0;
}

void KGlidePadTipBase::EndTip() {
    if (m_state == kTipClosed) return;
    NotifyBallBeforeClose();
    KGlidePadBase::Close();
}

void KGlidePadTipBase::StopOver() {
    if (const HWND window = GetHwnd()) ::ShowWindow(window, SW_HIDE);
    if (m_hOwner) ::PostMessageW(m_hOwner, WM_TIP_BALL_SHOW_TAIL_ANIM, static_cast<WPARAM>(m_tailValue), 0);
}

void KGlidePadTipBase::OnTimeoutClose() { rz::CallScript(GetVM(), L"TailTipOnTimeout"); }

int KGlidePadTipBase::ClearMoved() {
    m_moved = false;
    return 0;
}

void KGlidePadTipBase::GetTipOffset(int& x, int& y) {
    x = 0;
    y = 0;
}

int KGlidePadTipBase::SetTailValue(int value) {
    m_tailValue = value;
    return value;
}

LPARAM KGlidePadTipBase::PackedOffset() {
    RECT window{};
    if (const HWND hwnd = GetHwnd()) ::GetWindowRect(hwnd, &window);
    POINT padding{};
    KPellixIpcCall call(kBall);
    if (call.Call(L"GetGlidePadPadding") == 0) padding = {call.GetInt(L"left"), call.GetInt(L"top")};
    int x = 0;
    int y = 0;
    GetTipOffset(x, y);
    return PackTipOffset(window, padding, POINT{x, y});
}

void KGlidePadTipBase::NotifyBallBeforeClose() {
    if (!m_hOwner) return;
    if (m_moved)
        ::PostMessageW(m_hOwner, g_uMsgTipMove, static_cast<WPARAM>(PackedOffset()), 0);
    else if (m_checkShrink)
        ::PostMessageW(m_hOwner, g_uMsgTipClosed, 0, 0);
}

void KGlidePadTipBase::OnPageReady() {
    KGlidePadBase::OnPageReady();
    ClearMoved();
}

void KGlidePadTipBase::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KGlidePadBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"OnStopOver", &NativeStopOver},
        {L"CppOnBoforeClose", &NativeBeforeClose},
        {L"CppIsYaHeiFont", &NativeIsYaHeiFont},
        {L"CppSetNotNeedCheckShrink", &NativeNotNeedCheckShrink},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

BOOL KGlidePadTipBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId) {
    switch (message) {
        case WM_TIP_TAIL_ENDED:
            OnTipEnded();
            result = 0;
            return TRUE;
        case WM_TIP_CLOSE_NOW:
            m_closeNow = true;
            result = 0;
            return TRUE;
        default:
            break;
    }
    if (message == WM_MOVE) m_moved = true;
    if (message == WM_LBUTTONUP && m_moved && m_hOwner) {
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutW(m_hOwner, g_uMsgTipMove, static_cast<WPARAM>(PackedOffset()), 0, SMTO_ABORTIFHUNG,
                              kBallSendTimeoutMs, &answer);
    }
    return KGlidePadBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

void KGlidePadTipBase::CalcTipRect(RECT& rect) {
    RECT ball{};
    {
        KPellixIpcCall call(kBall);
        if (call.Call(L"GetSmallGlidePadRealRect") == 0)
            ball = {call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
    }
    if (!m_firstTaken) {
        m_firstBallRect = ball;
        m_firstTaken = true;
    }
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    m_ballRect = TailBallRect(ball, m_firstBallRect, workArea);
    int x = 0;
    int y = 0;
    GetTipOffset(x, y);
    rect = {m_ballRect.left + x, m_ballRect.top + y, m_ballRect.left + x, m_ballRect.top + y};
}
