// Showing and hiding the ball, keeping it top-most, following the full-screen and no-interrupt
// notices and the hide lock. Everything here runs on the ball's UI thread, except
// OnNoInterruptNotify, which only posts the notice there.
#include "common/ball_commands.h"
#include "common/event.h"
#include "common/glidepad_settings.h"
#include "common/log_message.h"
#include "common/log_queue.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "common/tray_host.h"
#include "floattip/k_float_tip_mgr.h"
#include "floattip/tip_messages.h"
#include "glidepad/auto_speed_up.h"
#include "glidepad/ball_startup_tips.h"
#include "glidepad/ball_tick.h"
#include "glidepad/ball_visibility.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/lunvara_ipc_wrap.h"
#include "glidepad/small_glide_pad.h"
#include "publish/virtualassist/assistant_launcher.h"
#include "scripthost/script_call.h"
#include "weather/weather_mgr_ex.h"
#include "weather/weather_tip_settings.h"

#include <ctime>

namespace {

constexpr UINT kNoInterruptRecheckMs = 5000;
constexpr wchar_t kCloseTemporarilySetting[] = L"ombrel_glidepad_closetemporarily";
constexpr UINT kInPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOACTIVATE;

// The setting-changed broadcast's codes.
enum GlidePadCommand : WPARAM {
    kTopmostSettingChanged = 1,
    kShowSettingChanged = 2,
    kAutoHideSettingChanged = 3,
    kShowOptionChanged = 4,
};

}  // namespace

void KSmallGlidePad::SetTopMost(BOOL topMost, const std::wstring& reason) {
    m_topMost = topMost ? 1 : 0;
    rz::ApplyTopMost(GetHwnd(), topMost != 0);
    rz::KLogQueue::Instance().Write(L"KSmallGlidePad::SetTopMost bTopMost:%d reason:%s", int(topMost), reason.c_str());
}

void KSmallGlidePad::RequestShow(BOOL show, const std::wstring& reason) {
    if (rz::ShowRequestShowsBall(show != 0, rz::GetActivePetId())) {
        ShowGlidePad(TRUE, reason);
        rz::ExitAssistant();
        return;
    }
    ShowGlidePad(FALSE, reason);
    NotifyAssistant(show, reason);
}

void KSmallGlidePad::NotifyAssistant(BOOL show, const std::wstring& reason) {
    switch (rz::AssistantStepFor(show != 0, reason)) {
        case rz::AssistantStep::ShowRole:
            rz::LaunchAssistantFromBall(0, 1, L"smallglidepad");
            break;
        case rz::AssistantStep::HideRole:
            rz::LaunchAssistantFromBall(0, 0, L"smallglidepad");
            break;
        case rz::AssistantStep::Close:
            rz::CloseAssistant();
            break;
        case rz::AssistantStep::Exit:
            rz::ExitAssistant();
            break;
    }
}

void KSmallGlidePad::ShowGlidePad(BOOL show, const std::wstring& reason) {
    if (rz::IsGameOptWindowVisible()) {
        if (show) return;
        m_gameWindowHidden = 1;
    }
    UINT flag = 0;
    if (show) {
        if (!rz::IsTrayProcessAlive()) {
            flag = SWP_SHOWWINDOW;
            StartMonitoring(0);
            StartKeepOnTopTimers();
        }
    } else {
        flag = SWP_HIDEWINDOW;
        // The windows that stand beside the ball go with it; a hide by position sends no
        // WM_SHOWWINDOW that would close them.
        if (m_skinCenter.GetHwnd()) m_skinCenter.Close();
        PopControlNotifyAll();
        if (m_settingCenter.GetHwnd() && ::IsWindowVisible(m_settingCenter.GetHwnd())) m_settingCenter.Close();
        // Automatic speed-up still needs the figures while the ball is hidden.
        if (!IsAutoSpeedUpOn()) {
            ClearMonitoringStarted();
            m_hardware.Pause();
            rz::KXrWin::KillTimer(kTickTimer);
        }
        if (m_keepOnTopStarted) {
            m_keepOnTopStarted = 0;
            rz::KXrWin::KillTimer(rz::kKeepOnTopTimer);
        }
        // The tick that would lower a raised priority may not run while the ball is hidden.
        m_priority.RestoreNormal();
        ForceHideResultTip();
        rz::CallScriptInt(GetVM(), L"SFShowTail", 1);
        EnableShrink(TRUE, L"speedup", TRUE);
    }
    ::SetWindowPos(GetHwnd(), nullptr, 0, 0, 0, 0, flag | kInPlace);
    if (show) {
        RedrawLayered();
        RefreshCombo();
        rz::CallScript(GetVM(), L"SFShowGlidePad");
    }
    rz::KLogQueue::Instance().Write(L"ShowGlidePad: bShow=%d reason=%s", int(show), reason.c_str());
}

void KSmallGlidePad::StartKeepOnTopTimers() {
    if (m_keepOnTopStarted) return;
    m_keepOnTopStarted = 1;
    rz::KXrWin::SetTimer(rz::kKeepOnTopTimer, rz::kKeepOnTopMs);
    rz::KXrWin::SetTimer(rz::kGirlTipTimer, rz::kGirlTipMs);
}

void KSmallGlidePad::OnNoInterruptNotify(int noint, int fullscreen, int playgame,
                                         const std::vector<rz::GameWindowRecord>&) {
    PostCall(&KSmallGlidePad::OnNoInterruptPosted, fullscreen, rz::PackNoInterruptNotice(playgame, noint));
}

void KSmallGlidePad::OnNoInterruptPosted(intptr_t fullscreen, intptr_t packed) {
    const rz::FullScreenState state = rz::NoticeState(fullscreen, packed);
    ApplyFullScreenState(state.noInterrupt, state.fullScreen, state.manual);
    SetMemberTimer(&KSmallGlidePad::OnNoInterruptRecheck, kNoInterruptRecheckMs);
}

void KSmallGlidePad::OnNoInterruptRecheck() {
    const bool noInterrupt = m_noInterrupt && m_noInterrupt->IsNoInterrupt();
    const rz::FullScreenState state = rz::RecheckedState(rz::IsTrayProcessAlive(), noInterrupt, rz::IsGameSceneOn());
    ApplyFullScreenState(state.noInterrupt, state.fullScreen, state.manual);
}

void KSmallGlidePad::ApplyFullScreenState(bool noInterrupt, bool fullScreen, bool manual) {
    const bool wasFullScreen = m_fullScreen != 0;
    const bool showSetting = !fullScreen && wasFullScreen && rz::IsBallShowSetting();
    switch (rz::FullScreenChange(fullScreen, wasFullScreen, showSetting)) {
        case rz::FullScreenStep::Hide:
            RequestShow(FALSE, L"InFullScreen");
            break;
        case rz::FullScreenStep::Show:
            RequestShow(TRUE, L"OutFullScreen");
            break;
        case rz::FullScreenStep::None:
            break;
    }
    m_fullScreen = fullScreen ? 1 : 0;

    const bool wasOn = m_noInterruptOn != 0;
    const bool topmostSetting = noInterrupt != wasOn && !noInterrupt && rz::IsTopmostSetting();
    const rz::NoInterruptStep step = rz::NoInterruptChange(noInterrupt, wasOn, manual, fullScreen, topmostSetting);
    if (!step.change) return;
    m_noInterruptOn = step.on ? 1 : 0;
    if (m_noInterruptEvent) step.on ? ::SetEvent(m_noInterruptEvent.get()) : ::ResetEvent(m_noInterruptEvent.get());
    KFloatTipMgr::Instance().SetEnabled(kNoInterruptTipSource, step.on ? 0 : 1,
                                        step.on ? (manual ? kManualNoInterruptReason : kNoInterruptReason) : 0);
    if (step.topMost == rz::TopMostStep::Drop) SetTopMost(FALSE, L"InNoInterrupt");
    if (step.topMost == rz::TopMostStep::Restore) SetTopMost(TRUE, L"OutNoInterrupt");
}

void KSmallGlidePad::SubscribeNoInterrupt() {
    if (m_subscribed) return;
    m_subscribed = 1;
    using Notify = rz::KNoInterruptDef::KNoInterruptNotify;
    SubscribeIpcEvent<Notify>(rz::KNoInterruptDef::kNoInterruptNotice, this, &Notify::OnIpcEvent);
    SetMemberTimer(&KSmallGlidePad::OnNoInterruptRecheck, kNoInterruptRecheckMs);
}

void KSmallGlidePad::UnsubscribeNoInterrupt() {
    if (!m_subscribed) return;
    m_subscribed = 0;
    using Notify = rz::KNoInterruptDef::KNoInterruptNotify;
    UnsubscribeIpcEvent<Notify>(rz::KNoInterruptDef::kNoInterruptNotice, this, &Notify::OnIpcEvent);
    KillMemberTimer(&KSmallGlidePad::OnNoInterruptRecheck);
}

LRESULT KSmallGlidePad::OnGlidePadCommand(WPARAM code, LPARAM) {
    switch (code) {
        case kShowSettingChanged: {
            const bool show = rz::IsBallShowSetting() != 0;
            RequestShow(show, L"ShowGlidePadSettingChange");
            NotifyGuideShowSetting(show);
            if (show) {
                SubscribeNoInterrupt();
                if (m_weatherMgr) m_weatherMgr->PostQuery(nullptr, 1);
                KFloatTipMgr::Instance().SetEnabled(kBallHiddenTipSource, 1, 0);
            } else {
                m_hideTime = _time64(nullptr);
                UnsubscribeNoInterrupt();
                if (const HWND tip = KFloatTipMgr::Instance().GetShowingTipWindow())
                    ::PostMessageW(tip, WM_TIP_CLOSE_NOW, 0, 0);
                if (const HWND tip = KFloatTipMgr::Instance().GetShowingTipWindow())
                    ::PostMessageW(tip, WM_CLOSE, 0, 0);
                KFloatTipMgr::Instance().SetEnabled(kBallHiddenTipSource, 0, kBallHiddenTipReason);
                PopControlNotifyAll();
                CanPopShow(L"weather_startup_tip", 0);
                if (IsFloatMainVisible()) FloatPanel().CloseFloatMain();
            }
            break;
        }
        case kTopmostSettingChanged:
            ::SetForegroundWindow(GetHwnd());
            SetTopMost(rz::IsTopmostSetting(), L"TopMostSettingChange");
            break;
        case kShowOptionChanged:
            ApplyBallShowOption();
            break;
        case kAutoHideSettingChanged:
        default:
            break;
    }
    return 1;
}

LRESULT KSmallGlidePad::OnLockHideStatus(const KPellixParams* bag) {
    if (!bag || !bag->Bag()) return 0;
    const RECT margins{bag->GetInt(L"left"), bag->GetInt(L"top"), bag->GetInt(L"right"), bag->GetInt(L"bottom")};
    if (!rz::UpdateLockSources(m_lockSources, bag->GetString(L"source"), bag->GetInt(L"lock"))) return 0;
    const HWND window = GetHwnd();
    if (!m_lockSources.empty()) {
        const RECT rect = GetWindowRect();
        RECT workArea{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        const RECT target = rz::KeepClearOfMargins(rect, workArea, margins);
        ::SetWindowPos(window, HWND_TOP, target.left, target.top, 0, 0, kMoveOnly);
        KLOG_INFO << L"KSmallGlidePad::OnLockHideStatus  !m_setLockHideStatusSource.empty() HWND_TOP";
        if (::IsRectEmpty(&m_oldPos)) m_oldPos = rect;
    } else if (!::IsRectEmpty(&m_oldPos)) {
        ::SetWindowPos(window, HWND_TOP, m_oldPos.left, m_oldPos.top, 0, 0, kMoveOnly);
        KLOG_INFO << L"KSmallGlidePad::OnLockHideStatus  !m_rcOldPos.IsRectEmpty() HWND_TOP";
        ::SetRectEmpty(&m_oldPos);
    }
    return 0;
}

LRESULT KSmallGlidePad::OnShowTailAnim(int reason) {
    ShowWindow(TRUE);
    rz::CallScriptBool(GetVM(), L"ShowTailAnim", true);
    SetTailShown(false);
    SetDragging(false);
    m_tailReason = reason;
    rz::KXrWin::SetTimer(rz::kTailReadyTimer, rz::kTailReadyMs);
    return 1;
}

void KSmallGlidePad::CheckFirstRunAndSilentInstall() {
    rz::KEvent startup;
    if (startup.Open(rz::kSuiteStartupEvent)) {
        if (!m_priority.Raised()) {
            ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
            m_priority.MarkRaised();
        }
        startup.Set();
    }
    const bool silent = rz::IsHideGlidePadCommandLine();
    int done = 0;
    rz::RegReadInt(rz::ball_setting::kFirstGuide, done);
    rz::WriteOperationInt(rz::ball_setting::kFirstGuide, 1);
    if (IsCornerPlacementAsked() || silent || !IsWindowVisible()) done = 1;
    if (done == 0) {
        // The first start shows today's weather beside the ball, when the weather is known.
        KDayWeather day;
        if (m_weatherMgr && m_weatherMgr->GetWeatherData(0, day) &&
            KBallPops::ShowStartupWeatherTip(day, KWeatherSignal{}, 0, 0, GetStartupWeatherShowTime(), 0, 0, 0, 1))
            rz::SetGlidePadStartupTipTime(_time64(nullptr));
        rz::WriteOperationInt(rz::ball_setting::kFirstGuide, 1);
    }
    if (!rz::SilentInstallHidesBall(silent, rz::GetUpdaterTryNo(), rz::IsBallShowSetting())) return;
    SetSilentInstallGlidePadPos();
    RequestShow(FALSE, L"SilentInstall");
    rz::WriteBallShowSetting(0);
    rz::WriteOperationInt(kCloseTemporarilySetting, 1);
}
