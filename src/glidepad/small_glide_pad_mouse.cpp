// The ball's mouse: a press that may become a drag, the position kept for each work-area size,
// hovering that may open the float panel after the scene's delay, the poll that closes the panel
// again once the cursor has left. All on the ball's thread.
#include "common/ball_clients.h"
#include "common/glidepad_settings.h"
#include "common/handle.h"
#include "common/log_queue.h"
#include "common/module_log.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/tray_host.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/small_glide_pad.h"
#include "glidepad/taskbar_metrics.h"
#include "scripthost/script_call.h"

namespace {

constexpr wchar_t kOfficeEvent[] = L"Global\\F4F7CAE5-CCCE-49f7-9BF1-C40E9185E237";

constexpr UINT kKeepOpenPollMs = 200;
constexpr int kHoverOpenFrom = 43;
// The new ball-click record's clicks for a hover that opened the panel and one that might not.
constexpr int kHoverOpenedClick = 4;
constexpr int kHoverForbiddenClick = 5;
constexpr int kPageOpenFrom = 1;
constexpr int kPanelReportVersion = 1;
constexpr int kDefaultOpenDelayMs = 600;
constexpr int kDefaultRestoreDelayMs = 300;

bool IsOfficeSceneOn() {
    rz::UniqueHandle event(::OpenEventW(EVENT_ALL_ACCESS, FALSE, kOfficeEvent));
    // A timeout of 0 only reads the event's state and does not block the ball's thread. No event,
    // or one not signalled, means no office scene.
    return event && ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The window's paddings around its drawn content.
rz::Paddings PaddingsOf(const RECT& window, const RECT& content) {
    // A window from 100 to 400 with content from 120 to 370 has 20 on the left and 30 on the
    // right.
    return {content.left - window.left, content.top - window.top, window.right - content.right,
            window.bottom - content.bottom};
}

// The area is the primary monitor's, whichever monitor the ball is on.
bool WorkArea(RECT& workArea) { return ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0) != FALSE; }

}  // namespace

// ---- the drag mix-in's questions ------------------------------------------------------------

void KSmallGlidePad::DragStart() {
    // Once a drag runs, further calls only refresh the docking preview; the start below is done
    // once.
    if (m_dragging) {
        // Near an edge the page previews the docking; the network skin's bar has none.
        if (!IsNetSkin()) m_edgeShrinker.UpdateLevel();
        return;
    }
    if (IsShrunk()) return;
    POINT cursor{};
    // The press and the cursor are both in screen coordinates; within the drag box the press can
    // still end as a click.
    if (!::GetCursorPos(&cursor) || !IsPastDragBox(m_press, cursor)) return;
    m_dragging = 1;
    m_dragStarted = 1;
    rz::CallScriptIntInt(GetVM(), L"SFShowTail", 0, 1);
    rz::CallScript(GetVM(), L"SFOnDraging");
    if (ForceHideResultTip()) EnableShrink(TRUE, L"speedup", FALSE);
    m_floatPanel.CloseFloatMain();
}

// ---- press, release, moves ------------------------------------------------------------------

POINT KSmallGlidePad::ScreenPoint(int x, int y) const {
    POINT point{x, y};
    ::ClientToScreen(GetHwnd(), &point);
    return point;
}

void KSmallGlidePad::OnLButtonDown(int x, int y) {
    if (!rz::CountsAsPress(m_edgeShrinker.IsLevelPreview(), m_tailShown != 0)) return;
    m_idleCount = 0;
    // Kept in screen coordinates because the window moves along with the cursor during a drag;
    // client coordinates would hardly change and could not show the distance.
    m_press = ScreenPoint(x, y);
    // Armed from press to release. OnMove closes the float panel only in this span, so moves made
    // while no button is down leave it open.
    m_clickArmed = 1;
    KillMemberTimer(&KSmallGlidePad::OnHoverTimer);
}

void KSmallGlidePad::OnLButtonUp(int, int) {
    if (!rz::CountsAsPress(m_edgeShrinker.IsLevelPreview(), m_tailShown != 0)) return;
    m_idleCount = 0;
    SaveWorkAreaPosition();
    m_clickArmed = 0;
}

void KSmallGlidePad::OnRButtonDown(int x, int y) {
    if (m_edgeShrinker.IsLevelPreview()) return;
    // A pending hover is dropped even if no menu follows, so the panel does not open over a right
    // click.
    KillMemberTimer(&KSmallGlidePad::OnHoverTimer);
    const HWND window = GetHwnd();
    if (!window || !::IsWindowVisible(window) || rz::IsTrayProcessAlive() || KBallPops::IsPageSpeedingUp(GetVM()))
        return;
    // The open menu may be closing already, as this click took its activation: it is replaced at
    // the next window timer tick rather than here.
    if (GetMenuWindow()) {
        m_menuPending = 1;
        return;
    }
    // The menu stands where the click was, wherever the cursor has gone since.
    OpenRightClickMenu(ScreenPoint(x, y));
}

LRESULT KSmallGlidePad::OnWindowPosChanging(WINDOWPOS* pos) {
    if (!pos) return 0;
    // The ball's own step to another side: the tip beside it follows.
    if (m_sideMove) KFloatTipMgr::Instance().NotifyPosChange();
    // With SWP_NOMOVE set, x and y carry nothing to check. While a tip is showing, a drag stays
    // under the combo's rule below.
    if (m_dragging && (pos->flags & SWP_NOMOVE) == 0 && KFloatTipMgr::Instance().GetTipCount() == 0) {
        // A drag goes where the cursor takes it while the ball stays clear of the taskbar.
        const RECT current = rz::KXrWin::GetWindowRect();
        // The size comes from the current window, as cx and cy mean nothing when SWP_NOSIZE is
        // set: a 300 by 200 window going to 500, 600 gives 500, 600, 800, 800.
        const RECT moved{pos->x, pos->y, pos->x + (current.right - current.left),
                         pos->y + (current.bottom - current.top)};
        RECT taskbar{};
        rz::GetDesktopRectInflated(taskbar);
        if (rz::IsOnDesktop(moved, PaddingsOf(current, GetContentRect()), taskbar)) return 0;
    }
    // pos is handed on so that the combo can still change the place; the page is told only when
    // the combo answers nonzero.
    if (OnComboWindowPosChanging(reinterpret_cast<LPARAM>(pos))) rz::CallScript(GetVM(), L"SqOnWindowPosChanging");
    return 0;
}

int KSmallGlidePad::ClosePopups() {
    if (IsFloatMainVisible()) m_floatPanel.CloseFloatMain();
    return 0;
}

void KSmallGlidePad::OnMove() {
    if (IsFloatMainVisible() && m_clickArmed) m_floatPanel.CloseFloatMain();
    const RECT window = rz::KXrWin::GetWindowRect();
    rz::WriteOperationInt(rz::ball_setting::kPositionX, window.left);
    rz::WriteOperationInt(rz::ball_setting::kPositionY, window.top);
    StopAutoShrink();
}

// ---- the position for each work-area size ---------------------------------------------------

void KSmallGlidePad::SaveWorkAreaPosition() {
    RECT workArea{};
    if (!WorkArea(workArea)) return;
    m_positions.Store(workArea, rz::KXrWin::GetWindowRect());
}

void KSmallGlidePad::OnDisplayChange() {
    RECT workArea{};
    // A window that spans monitors is left where it is, with nothing stored and no docking check.
    if (IsSpanningMonitors(GetHwnd()) || !WorkArea(workArea)) return;
    const RECT window = rz::KXrWin::GetWindowRect();
    const POINT at = rz::DisplayChangePosition(m_positions, window, PaddingsOf(window, GetContentRect()), workArea);
    AnchorCombo(at);
    // The rectangle is read again, since the one above was taken before AnchorCombo moved the
    // group.
    m_positions.Store(workArea, rz::KXrWin::GetWindowRect());
    m_edgeShrinker.CheckShrink();
}

void KSmallGlidePad::SetSilentInstallGlidePadPos() {
    RECT workArea{};
    WorkArea(workArea);
    const POINT at = rz::SilentInstallPosition(workArea, false);
    ::SetWindowPos(GetHwnd(), nullptr, at.x, at.y, 300, 200, SWP_NOZORDER);
    rz::WriteModuleLogLine(L"KSmallGlidePad::SetSilentInstallGlidePadPos() HWND_TOP");
    rz::WriteOperationInt(rz::ball_setting::kPositionX, at.x);
    rz::WriteOperationInt(rz::ball_setting::kPositionY, at.y);
}

// ---- hovering -------------------------------------------------------------------------------

rz::UserScene KSmallGlidePad::GetUserSceneMode() { return rz::SceneOf(rz::IsGameSceneOn(), IsOfficeSceneOn()); }

int KSmallGlidePad::GetOpenFloatmainElapseMS() const {
    // The scene is looked up at each call, so a game that has just started counts from the next
    // hover. The rule gets 600 ms to fall back on.
    return rz::DelayForScene(m_floatDelays.open, GetUserSceneMode(), kDefaultOpenDelayMs);
}

int KSmallGlidePad::GetRestoreElapseMS() const {
    return rz::DelayForScene(m_floatDelays.restore, GetUserSceneMode(), kDefaultRestoreDelayMs);
}

void KSmallGlidePad::OnMouseMove(int x, int y) {
    m_idleCount = 0;
    const POINT point = ScreenPoint(x, y);
    const bool shrunkLook = rz::CallScriptReadInt(GetVM(), L"SqIsShrinkImgShow") != 0;
    // The system can send WM_MOUSEMOVE without the cursor having moved, so the points are compared
    // and the page hears about real moves only.
    if ((IsShrunk() || shrunkLook) && !SamePoint(point, m_lastShrinkNotify)) {
        rz::CallScript(GetVM(), L"SqNotifyMouseMove");
        m_lastShrinkNotify = point;
    }

    if (m_hovered || m_autoShrinking) {
        // Each real move starts the delay afresh, so the panel opens once the cursor rests: with
        // 600 ms and moves at 0 and 400, the timer fires at 1000. m_hoverFired keeps later moves
        // in the same hover from starting it again.
        if (!SamePoint(point, m_lastHover) && !m_autoShrinking) {
            KillMemberTimer(&KSmallGlidePad::OnHoverTimer);
            if (CanOpenFloatMain() && !m_hoverFired && !(IsShrunk() && shrunkLook))
                SetMemberTimer(&KSmallGlidePad::OnHoverTimer, UINT(GetOpenFloatmainElapseMS()));
        }
    } else {
        // This is the first move after the cursor came in. The fired mark is cleared here, not on
        // leaving, and the panel is loaded ahead while the delay runs.
        m_hovered = 1;
        if (CanOpenFloatMain()) {
            m_hoverFired = 0;
            const int delay = GetOpenFloatmainElapseMS();
            rz::KLogQueue::Instance().Write(L"KSmallGlidePad::GetOpenFloatmainElapseMS : %u", unsigned(delay));
            if (!(IsShrunk() && shrunkLook)) {
                SetMemberTimer(&KSmallGlidePad::OnHoverTimer, UINT(delay));
                m_floatPanel.PreLoad();
            }
        }
        rz::CallScript(GetVM(), L"SFSetHoverState");
    }
    m_lastHover = point;
    CancelAutoShrinkFire();
}

void KSmallGlidePad::OnHoverTimer() {
    // The gates are asked again, as they may have closed during the delay. The timer is not
    // stopped here, so it asks once more at its next tick.
    if (!CanOpenFloatMain()) return;
    // The hover's own opening is off by default: the page opens the panel from its tail.
    if (m_floatDelays.forbidOpen) {
        ReportBallClickNew(kHoverForbiddenClick);
    } else if (!m_edgeShrinker.IsLevelPreview()) {
        OpenFloatMainTab(L"speedtab", kHoverOpenFrom);
        ReportBallClickNew(kHoverOpenedClick);
    }
    KillMemberTimer(&KSmallGlidePad::OnHoverTimer);
    // Marked even when the panel did not open, so further moves in this hover do not start the
    // timer again.
    m_hoverFired = 1;
}

void KSmallGlidePad::OnMouseLeave() {
    m_idleCount = 0;
    if (!IsShrunk()) m_lookChanged = 1;
    // The page may show the shrunk picture while IsShrunk is false, so either one is reason enough
    // to tell it.
    const bool shrunkLook = rz::CallScriptReadInt(GetVM(), L"SqIsShrinkImgShow") != 0;
    if (IsShrunk() || shrunkLook) rz::CallScript(GetVM(), L"SqNotifyMouseLeave");
    if (m_hovered) {
        m_hovered = 0;
        KillMemberTimer(&KSmallGlidePad::OnHoverTimer);
    }
    m_edgeShrinker.CheckShrink();
    rz::CallScript(GetVM(), L"SFRestoreHoverState");
    m_dragStarted = 0;
    OnAutoShrinkPoll();
}

void KSmallGlidePad::RestartHoverTimer() {
    KillMemberTimer(&KSmallGlidePad::OnHoverTimer);
    // m_hoverFired is not consulted, so the page can get a second opening within one hover.
    if (CanOpenFloatMain()) SetMemberTimer(&KSmallGlidePad::OnHoverTimer, UINT(GetOpenFloatmainElapseMS()));
}

// ---- the float panel ------------------------------------------------------------------------

void KSmallGlidePad::OnHoverTimeOut(const std::wstring& tab) {
    // A panel that is already up stays on its tab.
    if (IsFloatMainVisible()) return;
    OpenFloatMainTab(rz::HoverTimeOutTab(tab), kPageOpenFrom);
}

void KSmallGlidePad::ChangeToFullFloatWnd(const std::wstring& tab, std::optional<int> from) {
    KFloatTipMgr& tips = KFloatTipMgr::Instance();
    const rz::ShowingTips showing{tips.IsTipShowing(L"weather_startup_tip"), tips.IsTipShowing(L"weather_tomorrow_tip"),
                                  tips.IsTipShowing(L"weather_warning_tip")};
    OpenFloatMainTab(tab, rz::FullFloatWndFrom(tab, from, showing, rz::IsGameSceneOn()));
}

void KSmallGlidePad::OpenFloatMainTab(const std::wstring& tab, int from) {
    // The tick is set before the panel shows, so that the keep-open poll counts from this opening
    // and not from an earlier one.
    m_keepOpenTick = ::GetTickCount();
    SetMemberTimer(&KSmallGlidePad::OnFloatMainKeepOpenTimer, kKeepOpenPollMs);
    ShowFloatMainOnTab(tab, from);
    CancelAutoShrinkFire();
}

void KSmallGlidePad::ShowFloatMainOnTab(const std::wstring& tab, int from) {
    rz::ReportBallPanel(kPanelReportVersion, rz::BallPanelOpenCode(tab));
    WakeSampler();
    const rz::FloatPanelTarget target = rz::TargetOfTab(tab);
    switch (target) {
        case rz::FloatPanelTarget::SpeedTab:
        case rz::FloatPanelTarget::NetTab:
            m_floatPanel.ShowTab(rz::PanelTabName(target), from);
            break;
        case rz::FloatPanelTarget::WeatherPanel:
            rz::CallOpenBigWeatherPanel(L"", 0);
            break;
        case rz::FloatPanelTarget::None:
            break;
    }
}

void KSmallGlidePad::OnFloatMainKeepOpenTimer() {
    if (!IsFloatMainVisible()) return;
    const DWORD now = ::GetTickCount();
    if (IsCursorNearFloatMain()) {
        m_keepOpenTick = now;
        return;
    }
    // Unsigned subtraction stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 gives 0x20, 32
    // ms.
    if (now - m_keepOpenTick < DWORD(m_floatDelays.autoCloseMs)) return;
    m_floatPanel.CloseFloatMain();
    KillMemberTimer(&KSmallGlidePad::OnFloatMainKeepOpenTimer);
    OnAutoShrinkPoll();
}

void KSmallGlidePad::SetLowPriorityAnimate(bool on) {
    const int value = on ? 1 : 0;
    if (value == m_lowPriorityAnimate) return;
    m_lowPriorityAnimate = value;
    // The value is handed over even to a hidden panel; only a visible one is also switched at
    // once.
    m_floatPanel.SetLowPriorityAnimate(value);
    if (IsFloatMainVisible()) m_floatPanel.EnableLowPriorityAnimate(on);
}
