#include "common/glidepad_settings.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/pellix/ipc_interface.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/quadrix/quadrix_warpper.h"
#include "common/registered_messages.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/yr_ini.h"
#include "glidepad/auto_speed_up.h"
#include "glidepad/ball_placement.h"
#include "glidepad/ball_startup.h"
#include "glidepad/ball_tick.h"
#include "glidepad/small_glide_pad.h"
#include "publish/virtualassist/assistant_launcher.h"
#include "scripthost/script_call.h"

#include <optional>
#include <string_view>

namespace {

constexpr DWORD kBallStyle = WS_POPUP;
constexpr DWORD kBallExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES | WS_EX_TOPMOST;
constexpr int kBallWidth = 300;
constexpr int kBallHeight = 200;
constexpr wchar_t kBallPage[] = L"res:///smallfloatwndmain2_%s.svg";
constexpr wchar_t kBallPageSize[] = L"60";
// The load check asks the host for code 3, zig-zag encoded, in the high word.
constexpr WPARAM kCheckLoadCode = WPARAM(2 * 3) << 16;
// The window property "SmallGlidePad" by which other programs find the ball.
constexpr intptr_t kBallWindowMark = 1234;
// The setting-changed broadcast's code for "the ball's page is ready".
constexpr WPARAM kPageReadyBroadcast = 5;
constexpr wchar_t kBallNoInterruptEvent[] = L"Global\\5C2C71C6-62D0-957A-2CCD-6F9919659DB3-glidepad_no_interrupt";
constexpr wchar_t kStartupCostKey[] = L"SOFTWARE\\Halvora\\Antivirus\\sysopt\\perfomance";

}  // namespace

POINT KSmallGlidePad::DefaultCorner(bool shrinkOnFirstStart) {
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    return {shrinkOnFirstStart ? workArea.right : workArea.right - 350, workArea.bottom - 295};
}

bool KSmallGlidePad::InstallerWindowExists() {
    const yr::WinUtils::YRIni services(
        rz::JoinPath(rz::GetModuleDir(rz::GetCurrentModule()), L"data\\services.ini").c_str());
    const std::wstring windowClass = services.ReadString(L"installer", L"window_class", L"");
    const std::wstring title = services.ReadString(L"installer", L"window_title", L"");
    // Unknown values name no window: a search with nothing to look for would find any.
    if (windowClass.empty() && title.empty()) return false;
    return ::FindWindowW(windowClass.empty() ? nullptr : windowClass.c_str(),
                         title.empty() ? nullptr : title.c_str()) != nullptr;
}

int KSmallGlidePad::CreateBallWindow() {
    ::PostMessageW(HWND_BROADCAST, g_uMsgGlidePadCheckLoad, kCheckLoadCode, 0);

    POINT origin{};
    if (InstallerWindowExists()) {
        origin = DefaultCorner(onFirstStartIsNeedShrink());
        rz::WriteOperationInt(rz::ball_setting::kPositionX, origin.x);
        rz::WriteOperationInt(rz::ball_setting::kPositionY, origin.y);
    } else {
        int x = 0;
        int y = 0;
        rz::RegReadInt(rz::ball_setting::kPositionX, x);
        rz::RegReadInt(rz::ball_setting::kPositionY, y);
        origin = x == 0 && y == 0 ? DefaultCorner(onFirstStartIsNeedShrink()) : POINT{x, y};
    }

    const RECT rect{origin.x, origin.y, origin.x + kBallWidth, origin.y + kBallHeight};
    if (Create(nullptr, kBallStyle, kBallExStyle, rect, 0, 0) != 0) return -1;
    LoadPage(rz::Format(kBallPage, kBallPageSize).c_str());
    PublishWindow(GetHwnd());
    // The skin notices post to the window, which exists from now on.
    SkinClient().AddObserver(this);
    ShrinkSkinManager().AddObserver(this);
    return 0;
}

void KSmallGlidePad::OnJsonInit() {
    quadrix::KVelmQuadrix::Instance().Init();
    ApplyCurrentSkins();
    BindEdgeShrinker();
    rz::KXrWin::SetTimer(rz::kWeatherGuideTimer, rz::kWeatherGuideMs);
    if (auto* popControl = KPopControlWrapper::Instance().Interface()) {
        popControl->Start();
        m_popControlStarted = true;
    }
    m_productCalls = std::make_unique<rz::KProductCallMgr>();
    InitResultTexts();
    ::srand(::GetTickCount());
    rz::CallScriptInt(GetVM(), L"SFShowTail", 1);
    MarkBallWindow();
    ShowOrHideAtStart();
    if (rz::IsBallShowSetting() && rz::GetActivePetId() != rz::kDefaultPetId) {
        // Another pet stands in for the ball: the assistant comes up with it.
        SubscribeNoInterrupt();
        rz::LaunchAssistantFromBall(0, 1, L"smallglidepadinit");
    }
    JoinComboWithContentPaddings();
    SetTopMost(rz::IsTopmostSetting(), L"JsonInit");
    BringWindowToTop();
    if (m_weatherSide) m_weatherSide->Init();
    m_hardware.Start();
    SaveWorkAreaPosition();
    MoveToOwnPosition();
    OnMove();
    StartServingIpc();
    m_visibleAtStart = IsWindowVisible() != FALSE;
    if (m_visibleAtStart) {
        SubscribeNoInterrupt();
        StartKeepOnTopTimers();
        StartRealtimeMonitor();
    } else if (IsAutoSpeedUpOn()) {
        StartRealtimeMonitor();
    }
    CheckFirstRunAndSilentInstall();
    ApplyBallShowOption();
    m_edgeShrinker.AutoCheck();
    m_noInterruptEvent.reset(::CreateEventW(nullptr, TRUE, FALSE, kBallNoInterruptEvent));
    RecordPageReady();
    rz::KXrWin::SetTimer(rz::kDeferredStartTimer, rz::kDeferredStartMs);
    AllowToggleDesktopFromLowerIntegrity();
    ReplayNavigateQueue();
    StartVornPellAutorun();
    SetOpacityMode(GetOpacityMode(), false);
    RunStartupCommands();
    m_softwareQuery.Init();
    StartEventSkins();
    rz::WriteOperationInt(rz::ball_setting::kAutoSkinTipShowing, 0);
    CheckAutoChangeSkinTip();
    rz::KXrWin::SetTimer(rz::kNewStyleTipTimer, rz::kNewStyleTipMs);
    if (m_visibleAtStart) RecordStartupCost();
    LoadAutoSpeedUpSettings();
    ::PostMessageW(HWND_BROADCAST, g_uMsgGlidePadCommand, kPageReadyBroadcast, 0);
    m_floatPanel.SetBallWindow(GetHwnd());
}

void KSmallGlidePad::ApplyCurrentSkins() {
    ShrinkSkinManager().SetCurrentSkin(ShrinkSkinManager().GetCurrentSkin().c_str());
    FloatSkinInfo skin;
    SkinClient().GetCurrentSkin(skin);
    rz::NotifyScriptSkinChanged(GetVM(), skin.id, skin.single);
}

void KSmallGlidePad::MarkBallWindow() {
    SetWindowText(L"");
    ::SetPropW(GetHwnd(), L"SmallGlidePad", reinterpret_cast<HANDLE>(kBallWindowMark));
}

void KSmallGlidePad::ShowOrHideAtStart() {
    const bool show = rz::ShowsAtStart(HostCommandLineAsksHide(), rz::IsBallShowSetting() != 0, rz::GetActivePetId());
    const bool cornerAsked = rz::IsCornerPlacementAsked();

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    const int memoryLoad = ::GlobalMemoryStatusEx(&memory) ? int(memory.dwMemoryLoad) : 0;
    rz::CallScriptInts(GetVM(), L"SqSetHardInfo", 0, memoryLoad, 0, 0);

    const UINT visibility = show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    if (!cornerAsked) {
        ::SetWindowPos(GetHwnd(), HWND_TOP, 0, 0, 0, 0,
                       visibility | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const POINT corner = DefaultCorner(false);
    ::SetWindowPos(GetHwnd(), HWND_TOP, corner.x, corner.y, 0, 0,
                   visibility | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
    rz::WriteModuleLogLine(L"KSmallGlidePad::OnJsonInit() HWND_TOP");
    rz::WriteOperationInt(rz::ball_setting::kPositionX, corner.x);
    rz::WriteOperationInt(rz::ball_setting::kPositionY, corner.y);
}

void KSmallGlidePad::MoveToOwnPosition() {
    const RECT rect = rz::KXrWin::GetWindowRect();
    ::SetWindowPos(GetHwnd(), nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KSmallGlidePad::RecordPageReady() {
    rz::WriteOperationInt(rz::ball_setting::kPageReadyTime, int(::GetTickCount()));
    rz::ResetTipSetting(rz::ball_setting::kCornerPlacementTip);
}

void KSmallGlidePad::AllowToggleDesktopFromLowerIntegrity() {
    using Filter = BOOL(WINAPI*)(UINT, DWORD);
    static const auto filter = reinterpret_cast<Filter>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilter")));
    if (filter && g_uMsgToggleDesktop) filter(g_uMsgToggleDesktop, MSGFLT_ADD);
}

bool KSmallGlidePad::HostCommandLineAsksHide() {
    const wchar_t* line = ::GetCommandLineW();
    return line && std::wstring_view(line).find(L"hideglidepad") != std::wstring_view::npos;
}

void KSmallGlidePad::ApplyBallShowOption() {
    rz::CallScriptInt(GetVM(), L"SqBallShowOptionChange", rz::GetBallShowOption());
    rz::CallScriptInt(GetVM(), L"SFShowTail", 1);
}

void KSmallGlidePad::RecordStartupCost() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStartupCostKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_32KEY,
                        &key) != ERROR_SUCCESS)
        return;
    const rz::UniqueKey owned(key);
    const auto read = [&](const wchar_t* name) -> std::optional<DWORD> {
        DWORD value = 0;
        DWORD size = sizeof(value);
        DWORD type = 0;
        if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            return std::nullopt;
        return value;
    };
    const auto cost = rz::StartupCost(read(L"kfloat"), read(L"kstart"), ::GetTickCount());
    if (!cost) return;
    const DWORD recorded = 1;
    ::RegSetValueExW(key, L"kfloat", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&recorded), sizeof(recorded));
    ::RegSetValueExW(key, L"kfloatcost", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*cost), sizeof(*cost));
}

void KSmallGlidePad::Uninit() {
    quadrix::KVelmQuadrix::Instance().Uninit();
    StopEventSkins();
    RemoveIpcMethods();
    DiscardNavigateQueue();
    UnsubscribeNoInterrupt();
    if (m_observingWeather) {
        rz::RemoveWeatherObserver(this);
        m_observingWeather = false;
    }
    m_noInterrupt.reset();
    m_floatPanel.CloseFloatMain();
    StopSpeedUpWorker();
    rz::ExitAssistant();
    // The download posts to the window: it ends before the window goes.
    m_resultTextDownload.Stop();
    m_resultTip.ForceHide();
    m_resultTip.Destroy();
    if (m_productCalls) {
        m_productCalls->Uninit();
        m_productCalls.reset();
    }
    // Asked only when page ready started it: asking would load the library.
    if (m_popControlStarted) {
        m_popControlStarted = false;
        if (auto* popControl = KPopControlWrapper::Instance().Interface()) {
            popControl->Stop();
            popControl->Uninit();
        }
    }
    m_softwareQuery.Uninit();
}

int KSmallGlidePad::StopHardwareSampler() {
    UnsubscribeNoInterrupt();
    // Ends the worker and waits for it, leaves the flow reader and stops serving its object.
    m_hardware.Stop();
    // Gone with the ball's window in the usual order; this covers a menu that outlived it.
    m_mainMenu.DestroyViewWnd();
    WaitWeatherPackageWorker();
    if (m_weatherSide) {
        m_weatherSide->Uninit();
        m_weatherSide.reset();
    }
    m_closing = 1;
    // The download may still be writing into the data folder; the host must not unload us first.
    m_resultTextDownload.Stop();
    return 0;
}

bool KSmallGlidePad::IsNoInterrupt() { return m_noInterrupt && m_noInterrupt->IsNoInterrupt(); }
