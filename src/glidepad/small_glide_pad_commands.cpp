// The ball's two command entry points: the words its page sends through CppNotifyStatus, and the
// navigate requests of the module's other windows and processes. Both run on the UI thread.
#include "common/ball_clients.h"
#include "common/bundle.h"
#include "common/glidepad_settings.h"
#include "common/launch/url_openers.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/text.h"
#include "glidepad/ball_script_rules.h"
#include "glidepad/ball_usage_reports.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/lunvara_ipc_wrap.h"
#include "glidepad/skin/float_skin_info.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <cstdint>

namespace {

constexpr UINT_PTR kUploadResultTimer = 46;
constexpr UINT kUploadResultDelayMs = 1000;
constexpr UINT_PTR kSecondTickTimer = 1;
constexpr int kSpeedUpStatusDone = 8;
constexpr int kSkinChangeTipBlocked = 4;
// The one click value for which OnWomanAnim leaves the right-click guide open.
constexpr int kGuideClick = 9;
// The page hears of the speed-up's end this long after its start unless the panel answers first.
constexpr UINT kOptimizeEndCheckMs = 500;
// Where the page's command takes its own argument.
constexpr SQInteger kCommandArgument = 3;

}  // namespace

// Runs one command from the page. Squirrel keeps the call's `this` at stack index 1, so the
// command word sits at 2 and its argument at 3; arguments are read from the live stack, so this
// must run while the page's call is still in progress. Without a VM nothing happens, and an
// unknown word falls through to the default case.
void KSmallGlidePad::OnScriptCommand(const std::wstring& command) {
    HSQUIRRELVM vm = GetVM();
    if (!vm) return;
    using rz::ScriptCommand;
    switch (rz::ScriptCommandOf(command)) {
        case ScriptCommand::BeginOptimize:
            BeginOptimize(true);
            break;
        // Differs from BeginOptimize only in that SetDoneSpeedUpStatus is not sent.
        case ScriptCommand::BeginOptimizeEx:
            BeginOptimize(false);
            break;
        case ScriptCommand::EndOptimize:
            EndOptimize(0);
            break;
        case ScriptCommand::GameModeEndOptimize:
            EndOptimize(1);
            break;
        case ScriptCommand::ShowWomanAnim:
            OnWomanAnim(int(rz::xr::ArgInt(vm, kCommandArgument, -1)));
            break;
        case ScriptCommand::OpenUrl:
            rz::OpenUrlWithAurl(rz::xr::ArgString(vm, kCommandArgument).c_str());
            break;
        case ScriptCommand::NotifSmallBallWidth: {
            // A width that cannot be read drops the command.
            constexpr SQInteger kUnread = INT32_MIN;
            // INT32_MIN stands for "no argument", so 0 or a negative width still reaches
            // ApplyBallWidth. The test is made on the full SQInteger, before the cast to int.
            const SQInteger width = rz::xr::ArgInt(vm, kCommandArgument, kUnread);
            if (width != kUnread) ApplyBallWidth(int(width));
            break;
        }
        case ScriptCommand::ShrinkHide:
            // The state is set before the event goes out, because FireShrinkHideEvent fills its
            // `hide` flag from IsShrunk().
            SetPageShrunk(1);
            FireShrinkHideEvent();
            break;
        case ScriptCommand::ShrinkRestore:
            SetPageShrunk(0);
            FireShrinkHideEvent();
            break;
        case ScriptCommand::CheckShrink:
            // A ball under the cursor or already docked is left alone.
            if (!IsHovered() && !IsShrunk()) m_edgeShrinker.CheckShrink();
            break;
        case ScriptCommand::SetIsShrink:
            SetPageShrunk(int(rz::xr::ArgInt(vm, kCommandArgument, -1)));
            break;
        case ScriptCommand::EnableShrink:
            // Uses the same "speedup" reason as SnapToNearestEdge, and asks for a docking check at
            // once.
            EnableShrink(TRUE, L"speedup", TRUE);
            break;
        case ScriptCommand::OnRestorePopShortDistance:
            // Only a docked ball needs the step out of the edge that StartAutoShrink makes before
            // it docks again.
            if (IsShrunk()) StartAutoShrink();
            break;
        case ScriptCommand::SetIsAutoShrinking: {
            const bool shrinking = rz::xr::ArgBool(vm, kCommandArgument);
            SetAutoShrinking(shrinking);
            POINT cursor{};
            // When the shrinking ends, the cursor's place is kept as the last notify point. If the
            // cursor cannot be read, the earlier point stays.
            if (!shrinking && ::GetCursorPos(&cursor)) SetLastShrinkNotifyPoint(cursor);
            break;
        }
        case ScriptCommand::ShrinkToPopClose:
            CanPopShow(L"speedup_mem_big_tip", 0);
            break;
        case ScriptCommand::ShrinkToPopEnd:
            // Either value alone is enough for a pending tip: size 0 with score 30 still shows it.
            // The two records are written only when the pop really showed.
            if (m_bigMemorySize != 0 || m_bigMemoryScore != 0) {
                if (KBallPops::ShowMemoryBigTipPop(m_bigMemoryScore, m_bigMemorySize)) {
                    KBallPops::RecordOptPopShown();
                    KBallPops::RecordMemoryBigTipShown();
                }
                // Cleared whether or not the pop showed, so a second ShrinkToPopEnd does not offer
                // the same result again.
                m_bigMemorySize = 0;
                m_bigMemoryScore = 0;
            }
            break;
        case ScriptCommand::OpenWeatherPanel:
            // An argument of 3 gives "/weatherpanel /src:3"; one that cannot be read gives src 0.
            LaunchWeatherPanel(
                rz::Format(L"/weatherpanel /src:%d", int(rz::xr::ArgInt(vm, kCommandArgument, 0))).c_str());
            break;
        case ScriptCommand::OpenWeatherPanelAqi: {
            if (IsFloatMainVisible()) FloatPanel().CloseFloatMain();
            KPellixIpcCall call(L"KSmallGlidePad");
            call.SetInt(L"from", 0);
            call.SetString(L"cmd", L"aqi");
            call.Call(L"OpenBigWeatherPanel");
            break;
        }
        default:
            break;
    }
}

// Puts the ball into its speed-up state: dragging off, old result tip and float panel gone, panel
// told to start, end timer set. The panel's NotifyOptimizeEnd brings the freed size through
// OnOptimizeEnd, and EndOptimize then undoes the state, so each change made here needs its
// counterpart there.
void KSmallGlidePad::BeginOptimize(bool fromPage) {
    CanPopShow(L"autochangeskin_tip", kSkinChangeTipBlocked);
    // Where the ball goes back to when the result strip of this speed-up hides.
    ::GetWindowRect(GetHwnd(), &m_savedRect);
    RefreshCombo();
    SetDragDisabled(true);
    // Without this reset a speed-up that gets no size from the panel would report the bytes of the
    // run before.
    m_freedBytes = 0;
    ForceHideResultTip();
    if (IsFloatMainVisible()) FloatPanel().CloseFloatMain();
    if (fromPage) {
        KPellixIpcCall call(L"KSpdGameModelMgr");
        call.SetInt(L"done_spd_status", kSpeedUpStatusDone);
        call.Call(L"SetDoneSpeedUpStatus");
    }
    m_optimizing = 1;
    // The panel is told which kind of speed-up to run by the look the ball has at this moment.
    if (IsInGameModeLook())
        FloatPanel().NotifyGameDeepOpt();
    else
        FloatPanel().NotifyAutoOpt();
    m_optimizeStartTick = ::GetTickCount();
    SetMemberTimer(&KSmallGlidePad::OnOptimizeEndTimer, kOptimizeEndCheckMs);
}

// Leaves the speed-up state. With `gameMode` other than 0 the result text is neither worked out
// nor shown, but the result is still reported and the flags are still reset.
void KSmallGlidePad::EndOptimize(int gameMode) {
    SetDragDisabled(false);
    if (gameMode == 0) {
        // Taken from m_freedBytes, so OnOptimizeEnd has to store the size before this runs;
        // otherwise the text is made from the 0 that BeginOptimize set.
        m_resultTextMegabytes = rz::FreedMegabytes(m_freedBytes);
        m_resultTextSecond = 0;
    }
    m_optimizing = 0;
    KillMemberTimer(&KSmallGlidePad::OnOptimizeEndTimer);
    // m_resultReceived tells the report whether the panel answered. It must be read before it is
    // cleared below for the next run.
    ReportSpeedResult(m_resultReceived != 0, static_cast<int64_t>(m_freedBytes));
    if (gameMode == 0) ShowSpeedUpResultText();
    m_resultReceived = 0;
}

// The size is stored before the page is called, because a page that answers with EndOptimize
// inside this script call makes EndOptimize read m_freedBytes straight away.
void KSmallGlidePad::OnOptimizeEnd(uint64_t freedBytes) {
    m_freedBytes = freedBytes;
    rz::CallScriptString(GetVM(), L"SqNotifyStatus", L"NotifyOptimizeEnd");
    m_gameModeSpeedUp = 0;
    // The unsigned subtraction stays right when the tick count wraps: a start at 0xFFFFFF00 and an
    // end at 0x100 give 0x200, which is 512 ms.
    rz::ReportSpeedTime(int(::GetTickCount() - m_optimizeStartTick));
}

void KSmallGlidePad::OnWomanAnim(int n) {
    if (n != kGuideClick) rz::CallScript(GetVM(), L"SqCloseRightClickGuide");
    LaunchDesktopTool(L"/from:3");
}

// Brings the ball back after the game window hides. The clicked button and the gather animation
// exclude each other: page type 0 with the button clicked starts a speed-up, and without it,
// during a game, the animation plays.
void KSmallGlidePad::OnGameDeepOptWndHide(rz::IBundle* in) {
    const int pageType = in->GetInt(L"pagetype", 0);
    const int optButtonClicked = in->GetInt(L"optbtnclicked", 0);
    // The game window closed by itself during a game: the ball gathers and springs back.
    const bool combine = pageType == 0 && optButtonClicked == 0 && rz::IsGameSceneOn();
    // The page prepares the animation before RequestShow, so that the ball does not first appear
    // in its normal look; the animation itself starts at the end, once the ball is shown.
    if (combine) rz::CallScript(GetVM(), L"SvgCombineAnimatePrepare");
    m_gameWindowHidden = 1;
    RequestShow(TRUE, L"HideGameOptWnd");
    if (IsTopMostState()) SetTopMost(TRUE, L"HideGameOptWnd");
    if (optButtonClicked) {
        // The flag is raised only around SqSpeedUp, so that speed-ups started later from the page
        // do not see it.
        rz::CallScriptInt(GetVM(), L"SqSetGameModeAutoStopFlag", 1);
        rz::CallScript(GetVM(), L"SqSpeedUp");
        rz::CallScriptInt(GetVM(), L"SqSetGameModeAutoStopFlag", 0);
        // Marks the running speed-up as started from the game window until OnOptimizeEnd clears
        // it.
        m_gameModeSpeedUp = 1;
    }
    if (combine) rz::CallScript(GetVM(), L"SvgCombineAnimate");
}

// Routes a request first by `to`, then by `#func#`. `to` is matched as a substring, with floatmain
// tested before weatherpanel, and a match there means `#func#` is never looked at. The return
// value is 0 in every case; answers go into `out`, which may be null.
int KSmallGlidePad::OnNavigate(rz::IBundle* in, rz::IBundle* out) {
    if (!in) return 0;
    const std::wstring to = in->GetString(L"to", L"") ? in->GetString(L"to", L"") : L"";
    if (to.find(L"floatmain") != std::wstring::npos) {
        FloatPanel().Navigate(in, nullptr, LunvaraIpcWrap::BallWindow());
        return 0;
    }
    if (to.find(L"weatherpanel") != std::wstring::npos) {
        rz::CallOpenBigWeatherPanel(L"", 10);
        return 0;
    }
    const wchar_t* funcText = in->GetString(L"#func#", L"");
    using rz::NavigateFunc;
    switch (rz::NavigateFuncOf(funcText ? funcText : L"")) {
        case NavigateFunc::NotifyOptimizeEnd: {
            // Set before OnOptimizeEnd, since the script called there can lead to EndOptimize,
            // which reads and clears this flag.
            m_resultReceived = 1;
            // The panel may send the size in 64 bits; a 32-bit size is taken as unsigned.
            const int64_t wide = in->GetInt64(L"ulOptSize", -1);
            // Example: 0x80000000 sent as 32 bits reads as -2147483648. The cast through uint32_t
            // makes it 2147483648 bytes, where a direct cast to uint64_t would give a huge number.
            const uint64_t size = wide >= 0 ? uint64_t(wide) : uint64_t(uint32_t(in->GetInt(L"ulOptSize", 0)));
            OnOptimizeEnd(size);
            break;
        }
        case NavigateFunc::ShowVornpell:
            LaunchDesktopTool(L"/from:3");
            break;
        case NavigateFunc::StartCheckShowNewsGuid:
            StartRightBallGuideTimer();
            break;
        case NavigateFunc::NotifyPanelScoreChanged:
            NotifyPanelScoreChanged();
            rz::CallScriptInt(GetVM(), L"SqSetBallPanelScore", in->GetInt(L"score", 0));
            break;
        case NavigateFunc::SetIsQueryHdInfo:
            // A request without bQuery counts as 1 and starts the monitoring.
            if (in->GetInt(L"bQuery", 1) == 0) {
                ClearMonitoringStarted();
                m_hardware.Pause();
                rz::KXrWin::KillTimer(kSecondTickTimer);
            } else {
                StartMonitoring(0);
            }
            break;
        case NavigateFunc::GetCurrentNetSpeedStatus:
            if (out) {
                out->PutInt(L"down_speed", int32_t(m_hardware.DownloadFlow()));
                out->PutInt(L"up_speed", int32_t(m_hardware.UploadFlow()));
            }
            break;
        case NavigateFunc::GetTailDir: {
            RECT work{};
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            if (out) out->PutInt(L"dir", rz::TailDirCode(rz::GetBallShowOption(), rz::KXrWin::GetWindowRect(), work));
            break;
        }
        case NavigateFunc::ShowGlidePad: {
            const wchar_t* reason = in->GetString(L"reason", L"");
            // A missing `show` means show, so only an explicit 0 hides the ball.
            RequestShow(in->GetInt(L"show", 1), reason ? reason : L"");
            break;
        }
        case NavigateFunc::NotifyBallUploadResult:
            (void)in->GetInt(L"result", 0);
            // The result value plays no part: any upload notification starts the one-second wait.
            rz::KXrWin::SetTimer(kUploadResultTimer, kUploadResultDelayMs);
            break;
        case NavigateFunc::EnableGlidepad:
            rz::KXrWin::EnableWindow(in->GetInt(L"enable", 1));
            break;
        case NavigateFunc::NotifyGameDeepOptWndHide:
            OnGameDeepOptWndHide(in);
            break;
        case NavigateFunc::GetCurSkin:
            if (out) {
                FloatSkinInfo info;
                SkinClient().GetCurrentSkin(info);
                out->PutString(L"cur_skin", info.id.c_str());
            }
            break;
        default:
            break;
    }
    return 0;
}
