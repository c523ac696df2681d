#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/launch/url_openers.h"
#include "common/module_path.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/yr_ini.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/menu/k_main_wnd_menu.h"
#include "glidepad/menu/menu_rows.h"

namespace {

constexpr wchar_t kHideLockSource[] = L"KFloatMenuWin";
constexpr wchar_t kSwitchPopSetting[] = L"ombrel_speedupballswitch_pop";
constexpr wchar_t kSwitchPop[] = L"SpeedupBallSwitchTip";
constexpr int kSpeedTabFrom = 32;

// The right-click record's code of a command (0 for none) and whether the menu closes after it.
struct CommandReport {
    int command;
    int code;
    bool closes;
};
constexpr CommandReport kCommands[] = {
    {menu::kTrashClean, 3, true},    {menu::kCloseForNow, 20, true},  {menu::kSettings, 22, true},
    {menu::kHideAtEdge, 23, true},   {menu::kSkinCentre, 38, false},  {menu::kDesktopOrganizer, 43, true},
    {menu::kDeepSpeedUp, 26, true},  {menu::kFeedback, 37, true},     {menu::kWeatherPanel, 28, true},
    {menu::kScreenshot, 29, true},   {menu::kGameMode, 41, true},     {menu::kPrivacyClean, 44, true},
    {menu::kDiskSlimming, 45, true}, {menu::kScreenRecord, 46, true}, {menu::kAssistant, 0, true},
    {menu::kAiWriting, 47, true},
};

}  // namespace

void KMainWndMenu::OnCommand(const MenuItemEntry& item) {
    m_itemChosen = 1;
    const menu::MenuFolders folders = Folders();
    const menu::FileProbe exists = [](const std::wstring& path) { return rz::FileExists(path); };
    auto launch = [&](int command) { return menu::StartMenuLaunch(menu::MenuLaunchOf(command, folders, exists)); };
    int code = 0;
    bool closes = true;
    for (const CommandReport& c : kCommands)
        if (c.command == item.command) code = c.code, closes = c.closes;
    switch (item.command) {
        case menu::kFeedback: {
            const menu::MenuLaunch tool = menu::MenuLaunchOf(item.command, folders, exists);
            if (tool.how != menu::MenuLaunch::How::None)
                menu::StartMenuLaunch(tool);
            else
                OpenFeedbackForum();
            break;
        }
        case menu::kTrashClean:
        case menu::kSettings:
        case menu::kPrivacyClean:
        case menu::kDiskSlimming:
        case menu::kAiWriting:
            launch(item.command);
            break;
        case menu::kCloseForNow:
            CloseTemporarily();
            break;
        case menu::kHideAtEdge:
            HideAtEdge();
            break;
        case menu::kSkinCentre:
            // The skin centre takes the activation, which closes the menu.
            if (!m_ball) return;
            m_ball->ShowSkinCenter();
            break;
        case menu::kDesktopOrganizer:
            if (m_ball) m_ball->LaunchDesktopOrganizer();
            break;
        case menu::kDeepSpeedUp:
            DeepSpeedUp();
            break;
        case menu::kWeatherPanel:
            if (m_ball) m_ball->LaunchWeatherPanel(L"/weatherpanel /src:18");
            break;
        case menu::kScreenshot: {
            const menu::MenuLaunch tool = menu::MenuLaunchOf(item.command, folders, exists);
            if (tool.how != menu::MenuLaunch::How::None)
                menu::StartMenuLaunch(tool);
            else if (m_ball)
                m_ball->LaunchScreenCapture();
            break;
        }
        case menu::kKeepOnTop:
            code = rz::IsTopmostSetting() ? 39 : 40;
            ToggleTopMost();
            break;
        case menu::kGameMode:
            EnterGameMode();
            break;
        case menu::kScreenRecord:
            if (m_ball) m_ball->LaunchScreenRecord();
            break;
        case menu::kAssistant:
            menu::RunAssistantSettings(folders.installDir, rz::Format(L"-from=%s -main_show=%d", L"glidepad", 1));
            if (const HWND tip = KFloatTipMgr::Instance().GetShowingTipWindow()) ::PostMessageW(tip, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
    if (code) ReportClick(code);
    if (closes) PostClose();
}

void KMainWndMenu::OpenFeedbackForum() {
    const yr::WinUtils::YRIni services((rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\services.ini").c_str());
    const std::wstring url = menu::FeedbackForumUrl(services.ReadString(L"feedback_forum", L"base_url", L""));
    if (!url.empty()) rz::OpenUrlWithAurl(url.c_str());
}

void KMainWndMenu::ReportClick(int code) { menu::ReportRightClick(m_itemChosen, code); }

void KMainWndMenu::CloseTemporarily() {
    rz::WriteBallShowSetting(0);
    rz::WriteOperationInt(rz::ball_setting::kCloseTemporarily, 1);
    int shown = 0;
    if (!rz::RegReadInt(kSwitchPopSetting, shown) || shown == 0) {
        KPopInterfaceLoader pops;
        // Marked as shown only once it was asked for, so that a missing library leaves it due.
        if (pops.Load() && pops.Interface()) {
            pops.Interface()->ShowPop(kSwitchPop);
            rz::WriteOperationInt(kSwitchPopSetting, 1);
        }
        pops.Release();
    }
    menu::ReportBallClose(rz::kCloseFromMainMenu, m_ball);
}

void KMainWndMenu::HideAtEdge() {
    if (m_ball) m_ball->EnableShrink(1, L"rightmenu", 0);
    rz::SetGlidePadAutoHide(1);
    rz::NotifyBallHideLock(0, RECT{}, kHideLockSource);
    if (m_ball) m_ball->SnapToNearestEdge();
}

void KMainWndMenu::EnterGameMode() {
    KPellixIpcCall call(L"KGameDetect");
    call.SetInt(L"from", 1);
    call.Call(L"EnterGameModeManually");
    rz::WriteOperationInt(rz::ball_setting::kGameModeManual, 1);
    rz::WriteOperationInt(rz::ball_setting::kGameModeManual2, 1);
}

void KMainWndMenu::ToggleTopMost() { rz::SetGlidePadTopMost(rz::IsTopmostSetting() ? 0 : 1); }

void KMainWndMenu::DeepSpeedUp() {
    if (!m_ball) return;
    m_ball->ShowSpeedTab(kSpeedTabFrom);
    if (!m_ball->ForceHideSpeedUpResultTip()) return;
    m_ball->CallBallScriptInt(L"SFShowTail", 1);
    m_ball->EnableShrink(1, L"speedup", 1);
}
