#include "weather/weather_band_installer.h"

#include "common/event.h"
#include "common/module_path.h"
#include "common/os_version.h"
#include "common/reg_key.h"
#include "common/text.h"
#include "common/win.h"

#include <process.h>
#include <shellapi.h>

namespace {

constexpr int kThirtyTwoBit = 1;
// ShellExecute answers a value above this on success.
constexpr INT_PTR kShellExecuteFailureLimit = 32;

unsigned __stdcall InstallThread(void* argument) {
    InstallWeatherBandThreadProc(static_cast<int>(reinterpret_cast<intptr_t>(argument)));
    return 0;
}

}  // namespace

bool IsBandCrashDay(int systemBitness, const std::optional<std::wstring>& record, const rz::time::KTime& today) {
    if (systemBitness != kThirtyTwoBit || !record) return false;
    return *record == rz::Format(L"%04d%02d%02d", today.GetYear(), today.GetMonth(), today.GetDay());
}

bool IsWeatherBandCrashedToday() {
    const int bitness = rz::GetSystemBitness();
    std::optional<std::wstring> record;
    // The recorder's key is only read, never created.
    rz::KRegKey key;
    std::wstring text;
    if (bitness == kThirtyTwoBit && key.OpenLocalMachine(kDumpRecordKey, true) &&
        key.QueryString(kWeatherBandModule, text)) {
        record = std::move(text);
    }
    return IsBandCrashDay(bitness, record, rz::time::KTime::GetCurrentTime());
}

bool IsWeatherPanelInstallRunning() {
    rz::KEvent marker;
    return marker.Open(kWeatherPanelInstallEvent);
}

bool LaunchWeatherPanelInstall(int src, const std::wstring& moduleFolder) {
    const std::wstring program = moduleFolder + L"sepolin.exe";
    if (!rz::FileExists(program)) return false;
    const std::wstring arguments = rz::Format(L"/weatherpanel:%s /src:%d", L"install", src);
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", program.c_str(), arguments.c_str(), nullptr, SW_SHOWNORMAL));
    return result > kShellExecuteFailureLimit;
}

bool LaunchWeatherPanelInstall(int src) {
    return LaunchWeatherPanelInstall(src, rz::GetModuleDir(rz::GetCurrentModule()));
}

void InstallWeatherBandThreadProc(int src) {
    if (IsWeatherBandCrashedToday() || IsWeatherPanelInstallRunning()) return;
    LaunchWeatherPanelInstall(src);
}

rz::UniqueHandle StartInstallWeatherBand(int src) {
    return rz::UniqueHandle(reinterpret_cast<HANDLE>(
        ::_beginthreadex(nullptr, 0, InstallThread, reinterpret_cast<void*>(static_cast<intptr_t>(src)), 0, nullptr)));
}
