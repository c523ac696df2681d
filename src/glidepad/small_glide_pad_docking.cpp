// The ball's edge docking: blockers, paddings, the snap to the nearest edge and the auto-shrink
// that docks the ball again a short while after it was restored.
#include "common/log_message.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/reg_key.h"
#include "common/safe_path.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/lunvara_ipc_wrap.h"
#include "glidepad/small_glide_pad.h"

#include <atomic>

namespace {

constexpr wchar_t kShrinkHideEvent[] = L"ShrinkHide_{78BE3932-8242-4fb3-9DE6-FBCF91DCC3B6}";
constexpr wchar_t kAutoShrinkReason[] = L"autoShrink";
constexpr wchar_t kSetupKey[] = L"SOFTWARE\\halvora\\antivirus\\Setup";
constexpr wchar_t kFirstStartShrinkValue[] = L"onFirstStartIsNeedShrink";
// Marks the cached first-start value as not read from the registry yet.
constexpr DWORD kNotReadYet = 0xFFFFFFFF;

// The game look of the ball, switched in the game-mode folder beside the host.
bool IsGameModeLookOn() {
    // A missing file or key yields the default 1, so the game look is on unless the ini turns it
    // off. The ini is read on each call.
    const std::wstring ini = rz::JoinPath(rz::GetModuleDir(nullptr), L"data\\gamemode\\glidepadgamemodetemp.ini");
    return ::GetPrivateProfileIntW(L"common", L"glidepad_gamemode_switch", 1, ini.c_str()) != 0;
}

}  // namespace

// The scene is tested first, so the ini is read only while a game scene is on.
bool KSmallGlidePad::IsInGameModeLook() { return rz::IsGameSceneOn() && IsGameModeLookOn(); }

// Binding comes first because the edge queries below work on the bound window. KeepInView may move
// the ball, so the touched edge is asked for after it; -1 means no edge is touched.
void KSmallGlidePad::BindEdgeShrinker() {
    m_edgeShrinker.Bind(GetVM(), GetHwnd(), this);
    KeepInView();
    if (IsNetSkin() && m_edgeShrinker.GetTouchedEdge() != -1) SnapToNearestEdge();
}

// The shrinker keeps the switch by reason and answers whether a check is due; only then is
// CheckShrink run. StartAutoShrink and StopAutoShrink use one reason for blocking and freeing.
void KSmallGlidePad::EnableShrink(BOOL enable, const std::wstring& reason, BOOL checkNow) {
    if (m_edgeShrinker.EnableShrink(enable != FALSE, reason, checkNow != FALSE)) m_edgeShrinker.CheckShrink();
}

rz::Paddings KSmallGlidePad::GetShrinkPaddings() {
    SIZE size;
    {
        // Only the copy is made under the lock, so the ini read behind IsInGameModeLook does not
        // hold up SetPageBallSize.
        std::lock_guard lock(m_pageBallSizeLock);
        size = m_pageBallSize;
    }
    return rz::ShrinkPaddings(rz::BasePaddings(IsInGameModeLook()), size.cx, size.cy);
}

rz::Paddings KSmallGlidePad::GetContentPaddings() {
    return rz::ContentPaddings(IsNetSkin(), m_netSkinPaddings, GetShrinkPaddings());
}

void KSmallGlidePad::SetPageBallSize(int width, int height) {
    std::lock_guard lock(m_pageBallSizeLock);
    m_pageBallSize = {width, height};
}

void KSmallGlidePad::UpdateComboInsets() {
    const rz::Paddings p = IsNetSkin() ? m_edgeShrinker.GetSkinPadding() : GetContentPaddings();
    JoinCombo(p.left, p.top, p.right, p.bottom);
}

// Moves the ball to the nearest edge and checks the docking. When no snap position comes back the
// ball stays, but m_savedRect is still refreshed and the check still runs.
void KSmallGlidePad::SnapToNearestEdge() {
    const HWND window = GetHwnd();
    RECT workArea{};
    RECT r{};
    if (!window || !::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0) || !::GetWindowRect(window, &r)) return;
    const std::optional<POINT> at = rz::SnapToNearestEdge(
        r, GetContentPaddings(), workArea, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // SWP_NOSENDCHANGING keeps WM_WINDOWPOSCHANGING away, so no handler can alter the position
    // worked out here.
    if (at) ::SetWindowPos(window, nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
    ::GetWindowRect(window, &m_savedRect);
    if (ForceHideResultTip()) EnableShrink(TRUE, L"speedup", TRUE);
    m_edgeShrinker.CheckShrink();
}

void KSmallGlidePad::FireShrinkHideEvent() {
    KPellixIpcCall event(nullptr);
    event.SetInt(L"hide", IsShrunk() ? 1 : 0);
    event.Fire(kShrinkHideEvent);
}

// Steps the ball out of its edge and arms the timers that bring it back. A run still in progress
// is stopped first, and an edge without an offset starts nothing.
void KSmallGlidePad::StartAutoShrink() {
    StopAutoShrink();
    const std::optional<POINT> offset = rz::AutoShrinkOffset(static_cast<rz::Edge>(m_edgeShrinker.GetCurrentEdge()));
    if (!offset) return;
    // A ball across two monitors is kept from docking until StopAutoShrink lifts this block.
    if (IsSpanningMonitors(GetHwnd())) EnableShrink(FALSE, kAutoShrinkReason, TRUE);
    // The step out of the edge is the ball's own move: it must not stop what it starts.
    m_ownMove = true;
    OffsetCombo(offset->x, offset->y);
    m_ownMove = false;
    // The way back is the negated step: a move by (-20, 0) is undone by (20, 0).
    m_autoShrinkBack = [this, back = POINT{-offset->x, -offset->y}] { OffsetCombo(back.x, back.y); };
    ArmAutoShrinkFire();
    SetMemberTimer(&KSmallGlidePad::OnAutoShrinkPoll, rz::kAutoShrinkPollMs);
}

void KSmallGlidePad::ArmAutoShrinkFire() {
    m_autoShrink.Start(::GetTickCount());
    SyncAutoShrinkFireTimer();
}

// Makes the window timer follow m_autoShrink: no due time kills it, otherwise it is set to the
// time left. Windows timers have a 10 ms minimum, so 3 ms left becomes 10.
void KSmallGlidePad::SyncAutoShrinkFireTimer() {
    const std::optional<uint32_t> due = m_autoShrink.FireIn(::GetTickCount());
    if (!due) {
        KillMemberTimer(&KSmallGlidePad::OnAutoShrinkFire);
        return;
    }
    // One timer at a time: setting it again replaces the one that runs.
    SetMemberTimer(&KSmallGlidePad::OnAutoShrinkFire, std::max<uint32_t>(*due, USER_TIMER_MINIMUM));
}

// The ball moves back only if it has not docked in the meantime; the timers are stopped in both
// cases.
void KSmallGlidePad::OnAutoShrinkFire() {
    if (!IsShrunk()) {
        m_autoShrinking = true;
        if (m_autoShrinkBack) m_autoShrinkBack();
        m_edgeShrinker.CheckShrink();
        KillMemberTimer(&KSmallGlidePad::OnHoverTimer);
    }
    StopAutoShrink();
}

void KSmallGlidePad::StopAutoShrink() {
    // During the ball's own step the block that StartAutoShrink may just have set must survive.
    // Otherwise it is lifted, without asking for a check.
    if (!m_ownMove) EnableShrink(TRUE, kAutoShrinkReason, FALSE);
    KillMemberTimer(&KSmallGlidePad::OnAutoShrinkFire);
    KillMemberTimer(&KSmallGlidePad::OnAutoShrinkPoll);
    m_autoShrink.Stop();
}

// Drops only the pending docking. The poll timer runs on, unlike after StopAutoShrink.
void KSmallGlidePad::CancelAutoShrinkFire() {
    m_autoShrink.CancelFire();
    SyncAutoShrinkFireTimer();
}

void KSmallGlidePad::OnAutoShrinkPoll() {
    // The cursor on the ball, a speed-up or the float panel hold the docking off.
    const bool heldOff = IsHovered() || IsOptimizing() || IsFloatMainVisible();
    const bool wasArmed = m_autoShrink.FireIn(::GetTickCount()).has_value();
    m_autoShrink.Poll(::GetTickCount(), heldOff);
    // The fire timer is touched only when Poll armed or disarmed it, so an unchanged state leaves
    // the running timer alone.
    if (wasArmed != m_autoShrink.FireIn(::GetTickCount()).has_value()) SyncAutoShrinkFireTimer();
}

bool KSmallGlidePad::onFirstStartIsNeedShrink() {
    static std::atomic<DWORD> cached{kNotReadYet};
    DWORD expected = kNotReadYet;
    // The exchange lets one caller replace the marker and read the registry; later calls use the
    // cached value. A missing key or value leaves 0, so the answer is false.
    if (cached.compare_exchange_strong(expected, 0)) {
        rz::KRegKey key;
        DWORD value = 0;
        if (key.OpenLocalMachine(kSetupKey, true) && key.QueryDWORD(kFirstStartShrinkValue, value)) {
            KLOG_INFO << L"KSmallGlidePad::onFirstStartIsNeedShrink: values is " << value;
            cached = value;
        }
    }
    return cached.load() != 0;
}
