// The ball's launchers of the suite's desktop tools, its reaction to the desktop being shown, the
// commands other programs send it by WM_COPYDATA and the tail pendant's link.
#include "common/desk_organizer/desk_organizer.h"
#include "common/glidepad_settings.h"
#include "common/launch/microblog_share.h"
#include "common/launch/module_file.h"
#include "common/launch/url_openers.h"
#include "common/launch_helpers.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/os_version.h"
#include "common/registered_messages.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/yr_ini.h"
#include "glidepad/ball_click_actions.h"
#include "glidepad/ball_tool_commands.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr wchar_t kOtherDesktopManagerMutex[] = L"Mutex:{6D003EC8-3CFB-4c91-9CE2-52312DA7B269}-DesktopMgr";
// The query right of a mutex: enough to learn that it exists.
constexpr DWORD kMutexQueryState = 0x0001;
constexpr UINT_PTR kToggleDesktopTimer = 52;
constexpr int kToggleDesktopElapseDefault = 200;
constexpr int kTailPendantArea = 12;
constexpr UINT kVornPellAutorunMs = 5000;
// Held while the light desktop runs.
constexpr wchar_t kLightDesktopMutex[] = L"VornPell{30ED2340-1A0E-407d-913F-7ECFF5ECDB09}";

bool MutexExists(const wchar_t* name) {
    const rz::UniqueHandle mutex(::OpenMutexW(kMutexQueryState, FALSE, name));
    return static_cast<bool>(mutex);
}

void LogLine(const wchar_t* text) { rz::WriteModuleLogLine(text); }

int ToggleDesktopElapse() {
    const std::wstring config = rz::GetExeDirWithSeparator() + L"cloudctrl.config";
    return static_cast<int>(::GetPrivateProfileIntW(L"KSmallGlidePad", L"TroggleDesktopTimerElapse",
                                                    kToggleDesktopElapseDefault, config.c_str()));
}

// The address a pendant share links to when its text names none: [pendant_share] "link" of
// data\services.ini beside the module, empty by default.
std::wstring DefaultShareLink() {
    const yr::WinUtils::YRIni services(
        rz::JoinPath(rz::GetModuleDir(rz::GetCurrentModule()), L"data\\services.ini").c_str());
    return services.ReadString(L"pendant_share", L"link", L"");
}

}  // namespace

void KSmallGlidePad::LaunchDesktopTool(const wchar_t* parameters) {
    rz::CallProductLaunch(ProductCalls(), rz::DesktopToolLaunch(parameters));
}

void KSmallGlidePad::LaunchWeatherPanel(const wchar_t* parameters) {
    rz::CallProductLaunch(ProductCalls(), rz::WeatherPanelLaunch(parameters));
}

void KSmallGlidePad::LaunchScreenCapture() { rz::CallProductLaunch(ProductCalls(), rz::ScreenCaptureLaunch()); }

void KSmallGlidePad::LaunchDesktopOrganizer() {
    const rz::OrganiserLaunch launch = rz::DecideOrganiserLaunch(
        rz::GetOsVersionKind(), KBallPops::IsOrganizerEntryOn(), KBallPops::IsOrganizerEntrySuppressed(),
        KBallPops::IsShellAdministrator(), rz::DeskOrganizer::IsTryNoInRange(),
        rz::FileExists(KBallPops::GetOrganizerStarterPath()));
    if (launch == rz::OrganiserLaunch::Start) KBallPops::StartDesktopOrganizer();
    if (launch == rz::OrganiserLaunch::ShowError) rz::CallProductLaunch(ProductCalls(), rz::OrganiserErrorLaunch());
}

void KSmallGlidePad::StartVornPellAutorun() {
    int lightDesktop = 0;
    rz::RegReadInt(rz::ball_setting::kLightDesktopShow, lightDesktop);
    if (lightDesktop != 0 && !HostCommandLineAsksHide()) {
        SetMemberTimer(&KSmallGlidePad::OnVornPellAutorunTimer, kVornPellAutorunMs);
    }
}

void KSmallGlidePad::OnVornPellAutorunTimer() {
    KillMemberTimer(&KSmallGlidePad::OnVornPellAutorunTimer);
    if (!MutexExists(kLightDesktopMutex)) LaunchDesktopTool(L"/autorun");
}

void KSmallGlidePad::LaunchScreenRecord() {
    rz::RunCommandLine((rz::GetExeDirWithSeparator() + L"Ystrom.exe").c_str(), L"/voz:screenrecord -vipfrom:1502");
}

void KSmallGlidePad::OnTestNews(int n) {
    rz::RunCommandLine((rz::GetExeDirWithSeparator() + L"Tessamor.exe").c_str(),
                       rz::Format(L"/testnews:%d", n).c_str());
}

bool KSmallGlidePad::IsPimvaleExist() {
    const uint32_t hash = rz::HashStringTimes33(rz::GetUserNameOrDefault().c_str());
    if (MutexExists(rz::OrganiserMutexName(hash).c_str())) return true;
    LogLine(L"KSmallGlidePad::IsPimvaleExist() False");
    return false;
}

bool KSmallGlidePad::IsQQDesktopMgrExist() {
    if (MutexExists(kOtherDesktopManagerMutex)) return true;
    LogLine(L"KSmallGlidePad::IsQQDesktopMgrExist() False");
    return false;
}

LRESULT KSmallGlidePad::OnMsgTroggleDesktop(UINT, WPARAM wParam, LPARAM) {
    const bool shown = rz::IsBallShowSetting() != 0;
    const bool topmost = rz::IsTopmostSetting() != 0;
    int elapse = 0;
    bool organiser = false;
    // The configuration and the organiser are asked only where they decide something.
    if (shown && wParam == 1 && !topmost) {
        elapse = ToggleDesktopElapse();
        organiser = elapse > 0 && (IsPimvaleExist() || IsQQDesktopMgrExist());
    }
    const rz::DesktopToggle toggle = rz::DecideDesktopToggle(wParam, shown, topmost, elapse, organiser);
    if (toggle.startTimerMs != 0) rz::KXrWin::SetTimer(kToggleDesktopTimer, toggle.startTimerMs);
    if (toggle.killTimer) rz::KXrWin::KillTimer(kToggleDesktopTimer);
    const HWND window = GetHwnd();
    if (toggle.raise == rz::DesktopToggle::Raise::TopMost) {
        ::SetForegroundWindow(window);
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        LogLine(L"KSmallGlidePad::OnMsgTroggleDesktop( UINT uMsg, WPARAM wParam, LPARAM lParam ) HWND_TOPMOST");
        BringWindowToTop();
    } else if (toggle.raise == rz::DesktopToggle::Raise::Bottom) {
        ::SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        LogLine(L"KSmallGlidePad::OnMsgTroggleDesktop( UINT uMsg, WPARAM wParam, LPARAM lParam ) HWND_BOTTOM");
    }
    return 1;
}

LRESULT KSmallGlidePad::OnCopyData(WPARAM, LPARAM lParam) {
    // The system copied the sender's block into this process; only its size is the sender's word.
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data) return -1;
    const auto command = rz::ReadCopyDataCommand(data->dwData, data->cbData, data->lpData);
    if (!command) return -1;
    std::wstring name;
    const rz::CopyDataFunction function = rz::CopyDataFunctionOf(*command, name);
    if (function == rz::CopyDataFunction::None) return 0;
    m_lastCopyDataFunction = std::move(name);
    if (function == rz::CopyDataFunction::IsNetSkin) {
        FloatSkinInfo current;
        SkinClient().GetCurrentSkin(current);
        return rz::LowerCase(current.id) == L"snet" ? 1 : 0;
    }
    return 1;
}

void KSmallGlidePad::OpenPendantLink(const wchar_t* text) {
    const rz::PendantLink link = rz::ReadPendantLink(text, rz::GetHostFolderCached(), DefaultShareLink());
    if (link.kind == rz::PendantLink::Kind::Url) {
        if (rz::OpenUrlByBesklar(link.target.c_str(), L"glidepadtail") != 0) rz::OpenUrlWithAurl(link.target.c_str());
    } else if (link.kind == rz::PendantLink::Kind::ModuleFile) {
        rz::OpenModuleFile(link.target, link.parameters.c_str());
    } else if (link.kind == rz::PendantLink::Kind::Share) {
        rz::ShareToMicroblog(link.text.c_str(), link.image.c_str(), 0, link.source, link.product, link.linkText.c_str(),
                             link.type, link.linkAddress.c_str());
    }
    RunClickAreaAction(kTailPendantArea);
}

bool KSmallGlidePad::NotifyTaskbarWeather() {
    const HWND tray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    const HWND rebar = tray ? ::FindWindowExW(tray, nullptr, L"ReBarWindow32", nullptr) : nullptr;
    const HWND band = rebar ? ::FindWindowExW(rebar, nullptr, L"VArezadaDazaVEzaze", nullptr) : nullptr;
    if (!band) return false;
    ::PostMessageW(band, g_uMsgTaskbarWeather, 0, 0);
    return true;
}

SQInteger KSmallGlidePad::CppOnPendantUrl(HSQUIRRELVM vm) {
    if (auto* ball = dynamic_cast<KSmallGlidePad*>(rz::XrWinOf(vm)))
        ball->OpenPendantLink(rz::xr::ArgString(vm, 2).c_str());
    return 1;
}
