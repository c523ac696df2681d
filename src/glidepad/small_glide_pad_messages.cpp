// The ball's message map. Entries are tried in a fixed order and the first that handles a message
// ends the search; the window timer, the moves and the mouse run their handler and still let the
// message go on, so that the weather side sees its timers and the page sees the mouse.
#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/posted.h"
#include "common/registered_messages.h"
#include "common/tip_settings.h"
#include "common/tray_host.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_tick.h"
#include "glidepad/ball_visibility.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"

#include <windowsx.h>

namespace {

// The handled flag of an entry that runs inside the map, restored when the entry returns, so that
// a message sent while a handler runs does not change the outer message's flag.
class HandledScope {
public:
    // The value is saved at entry and written back by the destructor, whichever of the many
    // returns in the map is taken.
    explicit HandledScope(BOOL& flag) : m_flag(flag), m_saved(flag) {}
    ~HandledScope() { m_flag = m_saved; }
    HandledScope(const HandledScope&) = delete;
    HandledScope& operator=(const HandledScope&) = delete;

private:
    BOOL& m_flag;
    BOOL m_saved;
};

// The desktop assistant's actions on the ball.
constexpr WPARAM kAssistantShowsBall = 1;
constexpr WPARAM kAssistantClosesBall = 2;
// The window timer that ends the tail after a tip.

bool IsTestTipMessage(UINT message) {
    return message >= WM_GLIDEPAD_TEST_TIP_FIRST && message <= WM_GLIDEPAD_TEST_TIP_LAST;
}

}  // namespace

// TRUE means the message is done and result holds its answer. A case that breaks out of the switch
// instead goes on through the registered messages, the weather side, the window base class and the
// two skin dispatchers. A return TRUE added to such a case would hide the message from them.
BOOL KSmallGlidePad::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
    if (mapId != 0) return FALSE;
    const HandledScope scope(m_bMsgHandled);
    // Other threads stop posting before the payloads still queued are freed below.
    if (message == WM_NCDESTROY) {
        PublishWindow(nullptr);
        // The glued group must not keep a handle that the system may give to another window.
        LeaveCombo();
    }

    if (KMessageSubversion::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (KDragGlidePad::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (IsTestTipMessage(message)) {
        result = OnTestTipMessage(message, wParam);
        return TRUE;
    }

    switch (message) {
        // lParam points at the system's own structure. It is valid only while this message runs,
        // and changes made to it alter the move that is about to happen.
        case WM_WINDOWPOSCHANGING:
            result = OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
            break;
        // The system uses the low four bits of wParam itself, so they are masked off before the
        // compare: 0xF063 & 0xFFF0 gives 0xF060, which is SC_CLOSE.
        case WM_SYSCOMMAND:
            // The ball is closed from its menu only, never by the system's close command.
            if ((wParam & 0xFFF0) != SC_CLOSE) break;
            result = 0;
            return TRUE;
        case WM_RBUTTONDOWN:
            // The macros keep the sign: a low word of 0xFFFB is x = -5, where LOWORD would give
            // 65531.
            OnRButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_TIMER:
            OnTimer(wParam);
            break;
        case WM_MOVE:
            OnMove();
            break;
        case WM_SETCURSOR:
            // With the flag off the message goes on, and a later stage may choose the cursor.
            // LoadCursor hands out a shared cursor, so there is nothing to destroy.
            if (!m_ownCursor) break;
            ::SetCursor(::LoadCursorW(rz::GetCurrentModule(), L"cj_hand"));
            result = 0;
            return TRUE;
        case WM_DISPLAYCHANGE:
            OnDisplayChange();
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_MODIFY_STATUS:
            if (const auto bag = rz::TakePosted<KPellixParams>(lParam)) {
                // The game is stored before the status changes, so code that the change sets off
                // finds the new id. A missing gameid gives 0.
                m_currentGameId = bag->GetInt(L"gameid", 0);
                ChangeStatus(rz::StatusToAdd(bag->GetInt(L"add", 0)), bag->GetInt(L"remove", 0));
            }
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_HIDE_LOCK: {
            // The braces give bag its own scope; without them a later case label would jump past
            // its initialisation, which does not compile. bag ends with the block, so the handler
            // must not keep the raw pointer.
            const auto bag = rz::TakePosted<KPellixParams>(lParam);
            result = OnLockHideStatus(bag.get());
            return TRUE;
        }
        case WM_GLIDEPAD_SHOW_CONFIRM: {
            const auto bag = rz::TakePosted<KPellixParams>(lParam);
            result = OnShowConfirm(bag.get());
            return TRUE;
        }
        case WM_GLIDEPAD_TAIL_TIP: {
            const auto bag = rz::TakePosted<KPellixParams>(lParam);
            OnTailTipMessage(bag.get());
            result = 0;
            return TRUE;
        }
        case WM_COPYDATA:
            result = OnCopyData(wParam, lParam);
            return TRUE;
        case WM_GLIDEPAD_IPC_NAVIGATE: {
            const auto bag = rz::TakePosted<KPellixParams>(lParam);
            // The payload is taken before the code is compared, so that a message with some other
            // code does not leave its payload behind.
            if (bag && wParam == kIpcNavigateCode) OnIpcNavigate(bag->Bag());
            result = 0;
            return TRUE;
        }
        case WM_GLIDEPAD_SET_CLICK_FLAG:
            // The NotifyClick native puts this flag back to 0 once the page reports the click.
            SetPendingClick(static_cast<int>(wParam));
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_IGNORED_780:
        case WM_GLIDEPAD_IGNORED_785:
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_RESTORE_PRIORITY:
            if (m_priority.Raised()) m_priority.RestoreNormal();
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_CLOSE_POPUPS:
            result = ClosePopups();
            return TRUE;
        case WM_GLIDEPAD_OPEN_PANEL:
            // lParam picks the action: 0 opens the setting centre, 1 and 2 show the skin tip, and
            // 3, for example, does nothing but is still answered.
            if (lParam == 0) ShowSettingCenter(2);
            if (lParam == 1 || lParam == 2) KBallPops::ShowChangeSkinCompleteTipPop(static_cast<int>(lParam));
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_TEST_NEWS:
            OnTestNews(static_cast<int>(lParam));
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_SHOW_AND_SPEEDUP:
            RequestShow(TRUE, L"eLahuoAndAutoOpt");
            rz::WriteBallShowSetting(1);
            rz::CallScript(GetVM(), L"SqSpeedUp");
            result = 1;
            return TRUE;
        case WM_GLIDEPAD_CLOSE_WEATHER_GUIDE:
            DestroyWeatherGuide();
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_TAIL_TIMER:
            SetTailShown(false);
            SetTimer(rz::kTailReadyTimer, rz::kTailReadyMs);
            result = 1;
            return TRUE;
        case WM_GLIDEPAD_COMMAND_STRING: {
            const auto text = rz::TakePosted<std::wstring>(lParam);
            result = text ? OnCommandString(std::move(*text)) : 0;
            return TRUE;
        }
        case WM_SETTINGCHANGE:
            // Only a new work area matters, as when the taskbar is moved or resized. Other setting
            // changes are answered as well and end here, so the stages after the switch see none
            // of them.
            if (wParam == SPI_SETWORKAREA) {
                m_edgeShrinker.CheckShrink();
                RefreshCombo();
            }
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_RESTORE:
            m_edgeShrinker.Restore();
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_ENABLE_SHRINK: {
            const auto reason = rz::TakePosted<std::wstring>(lParam);
            if (reason) EnableShrink(wParam ? TRUE : FALSE, *reason, TRUE);
            result = 0;
            return TRUE;
        }
        case WM_GLIDEPAD_WEATHER_REFRESH:
            StartWeatherPopTimer();
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_NOTIFY_AUTO_OPT:
            m_floatPanel.NotifyAutoOpt();
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_AUTO_SPEEDUP_DONE:
            OnAutoSpeedUpDone();
            result = 0;
            return TRUE;
        case WM_GLIDEPAD_TIP_ENDED:
            result = OnTipEnded();
            return TRUE;
        case WM_GLIDEPAD_SHOW_TAIL_ANIM:
            result = OnShowTailAnim(static_cast<int>(wParam));
            return TRUE;
        case WM_GLIDEPAD_UPDATE_PADDING:
            result = OnUpdatePadding();
            return TRUE;
        case WM_SHOWWINDOW:
            // wParam is 0 when the ball is being hidden; both windows close with it rather than
            // stay open without their ball.
            if (!wParam) m_settingCenter.Close();
            if (!wParam) m_skinCenter.Close();
            result = 0;
            return TRUE;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            break;
        case WM_LBUTTONDOWN:
            OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_LBUTTONUP:
            OnLButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        // This entry acts on a mouse click only: activation by other means comes as WA_ACTIVE. The
        // style is tested so that a ball that is still top-most is not set again.
        case WM_ACTIVATE:
            // A click on the ball brings back the top-most place it lost, unless it keeps quiet.
            if (!IsNoInterrupt() && LOWORD(wParam) == WA_CLICKACTIVE && rz::IsTopmostSetting() &&
                !(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST))
                SetTopMost(TRUE, L"OnActivate");
            break;
        default:
            break;
    }

    // These ids are registered at run time, so they cannot be case labels. An id that was not
    // registered is 0, which is also WM_NULL; the second test keeps a WM_NULL from matching it.
    if (message == g_uMsgGlidePadCommand && message != 0) {
        result = OnGlidePadCommand(wParam, lParam);
        return TRUE;
    }
    if (message == g_uMsgFloatBall && message != 0) {
        SetTopMost(wParam ? TRUE : FALSE, L"ShowTip");
        result = 0;
        return TRUE;
    }
    if (message == g_uMsgVirtualAssistAction && message != 0) {
        // For the closing action lParam decides how: 2 with 0 closes at once, 2 with 1 asks the
        // user first. An action such as 3 changes nothing and is still answered with 0.
        if (wParam == kAssistantShowsBall) {
            rz::SetActivePet(static_cast<int>(lParam));
            rz::WriteBallShowSetting(1);
        } else if (wParam == kAssistantClosesBall && lParam == 0) {
            // The temporary mark is written before the show setting, so a reader that finds the
            // ball switched off finds the mark in place too.
            rz::WriteOperationInt(rz::ball_setting::kCloseTemporarily, 1);
            rz::WriteBallShowSetting(0);
        } else if (wParam == kAssistantClosesBall) {
            RequestCloseConfirm();
        }
        result = 0;
        return TRUE;
    }
    if (message == g_uMsgGlidePadSkinChange && message != 0) {
        result = 0;
        return TRUE;
    }
    if (message == g_uMsgLockWeather && message != 0) {
        result = OnLockWeather(wParam, lParam);
        return TRUE;
    }
    if (message == g_uMsgToggleDesktop && message != 0) {
        result = OnMsgTroggleDesktop(message, wParam, lParam);
        return TRUE;
    }
    if (message == g_uMsgLahuoGlidePad && message != 0) {
        result = OnLahuoMessage(message, wParam, lParam);
        return TRUE;
    }
    if (message == g_uMsgSmallGlidePad && message != 0) {
        // A show request hides the ball while the tray process is alive; it appears only with a
        // nonzero wParam and no such process.
        ShowWindow(wParam && !rz::IsTrayProcessAlive());
        result = 0;
        return TRUE;
    }
    // A wParam of 0x0032FFF6, for example, moves the ball to x = -10, y = 50, a place on a monitor
    // left of the primary one.
    if (message == g_uMsgTipMove && message != 0) {
        // The position is packed as two signed 16-bit values.
        const int x = GET_X_LPARAM(wParam);
        const int y = GET_Y_LPARAM(wParam);
        ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
        // The move was made with SWP_NOSENDCHANGING, so OnWindowPosChanging did not run for it.
        // Docking is looked at only when the sender asks for it with lParam 1.
        if (lParam == 1) m_edgeShrinker.CheckShrink();
        result = 0;
        return TRUE;
    }
    if (message == g_uMsgTipClosed && message != 0) {
        if (wParam != 0) m_edgeShrinker.CheckShrink();
        result = 0;
        return TRUE;
    }

    if (m_weatherSide && m_weatherSide->ProcessWindowMessage(window, message, wParam, lParam, result)) return TRUE;
    // The qualified name calls the base class's map; an unqualified call would come back into this
    // function without end.
    if (rz::KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (DispatchSkinChanged(message, result)) return TRUE;
    if (DispatchShrinkSkinChanged(message, result)) return TRUE;
    return FALSE;
}
