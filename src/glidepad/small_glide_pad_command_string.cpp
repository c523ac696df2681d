// What other processes and the tray host ask of the ball: command strings, navigate requests and
// the wake-up message. Everything runs on the ball's window thread; the pending command is read
// under its lock all the same.
#include "common/ball_clients.h"
#include "common/ball_commands.h"
#include "common/bundle.h"
#include "common/glidepad_settings.h"
#include "common/module_log.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "floattip/k_float_tip_mgr.h"
#include "floattip/tip_messages.h"
#include "glidepad/ball_command_string.h"
#include "glidepad/ball_record.h"
#include "glidepad/ball_usage_reports.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"

namespace {

// From this status on the ball is busy with its own display and takes no automatic speed-up.
constexpr int kFirstStatusWithoutAutoOptimize = 6;
// The "open" of the ball-open record when the skin centre woke the ball.
constexpr int kOpenedForSkinCentre = 12;

enum LahuoCode : WPARAM {
    kLahuoShowAndSpeedUp = 2,
    kLahuoSkinCentre = 3,
    kLahuoOpenedFrom = 4,
};

}  // namespace

LRESULT KSmallGlidePad::OnCommandString(std::wstring text) {
    SetPendingCommand(std::move(text));
    RunPendingCommand();
    return 0;
}

void KSmallGlidePad::RunStartupCommands() {
    RunCommandString(::GetCommandLineW());
    RunPendingCommand();
}

void KSmallGlidePad::RunPendingCommand() {
    const std::wstring command = PendingCommand();
    if (!command.empty()) RunCommandString(command.c_str());
}

void KSmallGlidePad::RunCommandString(const wchar_t* text) {
    rz::CommandStringState state;
    state.gameLook = IsInGameModeLook();
    state.ballOff = rz::IsBallShowSetting() == 0 || rz::GetCloseTemporarily() != 0;
    state.reopenedAfterClose = m_reopenedAfterClose != 0;
    const rz::CommandStringPlan plan = rz::PlanCommandString(text, state);
    if (plan.startMonitoring) StartMonitoring(0);
    if (plan.panel) SendToFloatPanel(*plan.panel);
    if (plan.wakeAndSpeedUp) OnLahuoMessage(g_uMsgLahuoGlidePad, kLahuoShowAndSpeedUp, 0);
    if (plan.clearReopened) m_reopenedAfterClose = 0;
    if (plan.wakeWithSkin) WakeWithSkin(*plan.wakeWithSkin);
}

void KSmallGlidePad::EnterGameModeLook() {
    if (m_gameModeLook || !IsInGameModeLook()) return;
    m_gameModeLook = 1;
    rz::CallScript(GetVM(), L"SqRestoreCore");
    ShowDefaultSkinLook();
    rz::CallScript(GetVM(), L"SvgInGameMode");
}

void KSmallGlidePad::OnIpcNavigate(pellix::IParamBag* bag) {
    if (!bag) return;
    const KPellixParams params(bag);
    if (params.GetString(L"to").find(L"floatmain") != std::wstring::npos) {
        const wchar_t* text = bag->ToText();
        FloatPanel().NavigateText(text ? text : L"", LunvaraIpcWrap::BallWindow());
        return;
    }
    Navigate(bag);
}

void KSmallGlidePad::Navigate(pellix::IParamBag* bag) {
    using Kind = rz::NavigateCommand::Kind;
    const rz::NavigateCommand command = rz::ReadNavigateCommand(bag);
    switch (command.kind) {
        case Kind::UpdateBattery:
            rz::CallScriptInt(GetVM(), L"SqUpdataBattery", command.number);
            break;
        case Kind::DeepSpeedUpTip:
            m_deepSpeedUpTipShown = command.number;
            break;
        case Kind::SetParam:
            RunParamCommand(command.text);
            break;
        case Kind::HoverShow:
            rz::CallScriptInt(GetVM(), L"SqSetCanShowBigWndWherHover", command.number);
            break;
        case Kind::MakeSmallFloatHide: {
            RECT workArea{};
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
            const POINT at = rz::SmallFloatHidePosition(::GetSystemMetrics(SM_CXSCREEN), workArea, command.left,
                                                        command.top, command.right);
            ::SetWindowPos(GetHwnd(), HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            rz::WriteModuleLogLine(
                L"KSmallGlidePad::Navigate(pellix::IPellixBundle* pBundle) MakeSmallFloatHide HWND_TOP");
            break;
        }
        case Kind::ShowGlidePad:
            RequestShow(command.number, L"IPC Navigate ShowGlidePad");
            break;
        case Kind::OpenSpeedupBall:
            OpenSpeedupBallImpl(command.number);
            break;
        case Kind::ShowWeatherPop:
            NavigateShowWeatherPop();
            break;
        case Kind::OpenNewFeature:
            OpenNewFeature(command.number);
            break;
        case Kind::OptimizeEnd:
            m_resultReceived = 1;
            OnOptimizeEnd(command.size);
            break;
        case Kind::DelayWeatherPop:
            m_delayWeatherPop = command.number;
            break;
        case Kind::WarnIcon:
            rz::CallScriptBool(GetVM(), L"SqSetBallSpecialModel", command.number != 0);
            break;
        case Kind::BigMemoryCheck:
            if (GetCurrentStatus() == 0) {
                m_bigMemorySize = command.memorySize;
                m_bigMemoryScore = command.number;
            }
            break;
        case Kind::GameModeOpt:
            rz::WriteBallShowSetting(1);
            EnterGameModeLook();
            break;
        case Kind::CloseGlidePad:
            rz::WriteBallShowSetting(0);
            break;
        default:
            break;
    }
}

void KSmallGlidePad::RunParamCommand(const std::wstring& text) {
    const rz::ParamCommand command = rz::ReadParamCommand(text);
    if (command.kind == rz::ParamCommand::Kind::HideHandTip) {
        rz::CallScriptBool(GetVM(), L"SqSeHandTipExNeedShow", false);
    } else if (command.kind == rz::ParamCommand::Kind::ShowHandTip) {
        rz::CallScriptBool(GetVM(), L"SqSeHandTipExNeedShow", true);
    } else if (command.kind == rz::ParamCommand::Kind::SetGameMode) {
        SendToFloatPanel(rz::GameModePanelRequest(command.gameMode));
    } else if (command.kind == rz::ParamCommand::Kind::GameAutoOptimize) {
        if (IsShrunk() || GetCurrentStatus() >= kFirstStatusWithoutAutoOptimize) return;
        SendToFloatPanel(rz::GameAutoOptimizePanelRequest());
        OnScriptCommand(L"BeginOptimizeEx");
    }
}

void KSmallGlidePad::SendToFloatPanel(const rz::FloatPanelRequest& request) {
    rz::KBundle bundle;
    for (const rz::PanelValue& value : request.values) {
        if (value.isText) {
            bundle.PutString(value.name.c_str(), value.text.c_str());
        } else {
            bundle.PutInt(value.name.c_str(), value.number);
        }
    }
    const HWND window = request.window == -1 ? LunvaraIpcWrap::BallWindow()
                                             : reinterpret_cast<HWND>(static_cast<intptr_t>(request.window));
    FloatPanel().Navigate(&bundle, nullptr, window);
}

LRESULT KSmallGlidePad::OnLahuoMessage(UINT, WPARAM code, LPARAM value) {
    if (code == kLahuoShowAndSpeedUp) RequestShow(1, L"eLahuoAndAutoOpt");
    rz::WriteBallShowSetting(1);
    switch (code) {
        case kLahuoShowAndSpeedUp:
            rz::CallScript(GetVM(), L"SqSpeedUp");
            break;
        case kLahuoSkinCentre:
            rz::ReportBallOpen(kOpenedForSkinCentre);
            break;
        case kLahuoOpenedFrom:
            rz::ReportBallOpen(static_cast<int>(value));
            break;
        default:
            break;
    }
    return 0;
}

void KSmallGlidePad::WakeWithSkin(const std::wstring& skin) {
    rz::WriteBallShowSetting(1);
    if (skin.empty() || KFloatSkinMgr::Instance().ResolveSkinName(skin) != skin) return;
    SkinClient().SetCurrentSkin(skin.c_str());
}

void KSmallGlidePad::ShowGameDeepOptWnd() {
    int byHand = 0;
    rz::RegReadInt(rz::ball_setting::kGameModeManual, byHand);
    const int type = rz::GameDeepOptType(m_clickOpened != 0, byHand == 1);
    m_clickOpened = 0;
    rz::KGameInfo game;
    KBallPops::QueryGameInfo(game);
    SendToFloatPanel(rz::GameDeepOptPanelRequest(type, game.softname));
}

void KSmallGlidePad::OpenSpeedupBallImpl(int from) {
    int open = 1;
    if (rz::IsBallShowSetting() == 0) {
        open = 0;
        rz::WriteBallShowSetting(1);
        KFloatTipMgr::Instance().SetEnabled(kBallHiddenTipSource, 1, 0);
        rz::ReportBallOpen(from);
    }
    const HWND window = GetHwnd();
    ::SetForegroundWindow(window);
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    rz::WriteModuleLogLine(L"KSmallGlidePad::OpenSpeedupBallImpl( int nFrom ) HWND_TOPMOST");
    BringWindowToTop();
    const bool topmost = rz::IsTopmostSetting() != 0;
    if (!topmost) {
        ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        rz::WriteModuleLogLine(L"KSmallGlidePad::OpenSpeedupBallImpl( int nFrom ) HWND_NOTOPMOST");
    }
    rz::CallScript(GetVM(), L"SqWaveShake");
    {
        KPopControlClient pop;
        pop.SetPopName(L"tip_first_start");
        pop.SetParamInt(L"tiptype", rz::GetBallHideStatus() ? 2 : 3);
        pop.SetParamInt(L"activetrigger", 1);
        pop.SetTimeout(60);
        pop.Ask();
    }
    rz::BallRecord()
        .Int(L"open", open)
        .Int(L"hiden", IsShrunk() ? 0 : 1)
        .Int(L"front", topmost ? 1 : 0)
        .WriteText(L"velm_ballopen_box");
}
