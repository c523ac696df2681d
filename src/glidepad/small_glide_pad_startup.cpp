#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/pellix/ipc_interface.h"
#include "common/registered_messages.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/yr_ini.h"
#include "glidepad/small_glide_pad.h"

namespace {

constexpr DWORD kBallStyle = WS_POPUP;
constexpr DWORD kBallExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES | WS_EX_TOPMOST;
constexpr int kBallWidth = 300;
constexpr int kBallHeight = 200;
constexpr wchar_t kBallPage[] = L"res:///smallfloatwndmain2_%s.svg";
constexpr wchar_t kBallPageSize[] = L"60";
// The load check asks the host for code 3, zig-zag encoded, in the high word.
constexpr WPARAM kCheckLoadCode = WPARAM(2 * 3) << 16;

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
        origin = DefaultCorner(false);
        rz::WriteOperationInt(rz::ball_setting::kPositionX, origin.x);
        rz::WriteOperationInt(rz::ball_setting::kPositionY, origin.y);
    } else {
        int x = 0;
        int y = 0;
        rz::RegReadInt(rz::ball_setting::kPositionX, x);
        rz::RegReadInt(rz::ball_setting::kPositionY, y);
        origin = x == 0 && y == 0 ? DefaultCorner(false) : POINT{x, y};
    }

    const RECT rect{origin.x, origin.y, origin.x + kBallWidth, origin.y + kBallHeight};
    if (Create(nullptr, kBallStyle, kBallExStyle, rect, 0, 0) != 0) return -1;
    LoadPage(rz::Format(kBallPage, kBallPageSize).c_str());
    PublishWindow(GetHwnd());
    return 0;
}

void KSmallGlidePad::OnJsonInit() {
    BindEdgeShrinker();
    ::srand(::GetTickCount());
    JoinComboWithContentPaddings();
    StartServingIpc();
    ApplyBallShowOption();
    m_edgeShrinker.AutoCheck();
    ReplayNavigateQueue();
}

void KSmallGlidePad::ApplyBallShowOption() {}

void KSmallGlidePad::RecordStartupCost() {}

void KSmallGlidePad::Uninit() {
    RemoveIpcMethods();
    DiscardNavigateQueue();
    if (m_observingWeather) {
        rz::RemoveWeatherObserver(this);
        m_observingWeather = false;
    }
    m_noInterrupt.reset();
}

int KSmallGlidePad::StopHardwareSampler() {
    m_hardware.Stop();
    m_hardware.Detach();
    m_closing = 1;
    return 0;
}

bool KSmallGlidePad::IsNoInterrupt() { return m_noInterrupt && m_noInterrupt->IsNoInterrupt(); }
