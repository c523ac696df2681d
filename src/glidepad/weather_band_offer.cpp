#include "glidepad/weather_band_offer.h"

#include "common/handle.h"
#include "common/module_path.h"
#include "common/os_version.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/time/time.h"
#include "common/win.h"

#include <cwchar>

namespace {

constexpr wchar_t kBandEvent[] = L"Global\\7DC74959-B9E0-4a88-A86C-48078E8E73DE";
constexpr wchar_t kBandClassId[] = L"{7DBD8BA2-EF44-4EAF-BEDC-6C9E93552465}";
constexpr wchar_t kBandInstalledSetting[] = L"weatherpanel_installband";
constexpr wchar_t kBandUninstallSetting[] = L"weatherpanel_permanent_uninstallband_time";
constexpr int kBitness64 = 2;
constexpr int64_t kBandOfferSeconds = 7 * 86400;
constexpr wchar_t kWeatherPanelProgram[] = L"Sepolin.exe";

}  // namespace

std::optional<int64_t> ParseBandUninstallTime(const std::wstring& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    wchar_t rest = 0;
    if (std::swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d%lc", &year, &month, &day, &hour, &minute, &second, &rest) != 6)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    return rz::time::KTime(year, month, day, hour, minute, second).GetTime();
}

bool MayOfferWeatherBand(const std::optional<int64_t>& uninstalled, bool installed, int64_t now, int64_t seconds) {
    if (!uninstalled) return !installed;
    if (*uninstalled > now) return false;
    return now - *uninstalled >= seconds;
}

bool MayOfferWeatherBand(int64_t seconds) {
    std::wstring text;
    std::optional<int64_t> uninstalled;
    if (rz::ReadOperationValue(kBandUninstallSetting, text)) uninstalled = ParseBandUninstallTime(text);
    const bool installed = !uninstalled && IsWeatherBandInstalled();
    return MayOfferWeatherBand(uninstalled, installed, rz::time::KTime::GetCurrentTime().GetTime(), seconds);
}

bool IsWeatherBandRunning() {
    const rz::UniqueHandle event(::OpenEventW(SYNCHRONIZE, FALSE, kBandEvent));
    return event.valid();
}

bool IsWeatherBandInstalled() {
    if (IsWeatherBandRunning()) return true;
    REGSAM access = KEY_ALL_ACCESS;
    if (rz::GetSystemBitness() == kBitness64) access |= KEY_WOW64_64KEY;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, rz::Format(L"CLSID\\%s", kBandClassId).c_str(), 0, access, &key) ==
        ERROR_SUCCESS) {
        const rz::UniqueKey owned(key);
        return true;
    }
    std::wstring ignored;
    return rz::ReadOperationValue(kBandInstalledSetting, ignored);
}

bool WeatherBandOffered(const std::wstring& moduleFolder) {
    return !IsWeatherBandRunning() && MayOfferWeatherBand(kBandOfferSeconds) &&
           rz::FileExists(moduleFolder + kWeatherPanelProgram);
}
