/*
 * Reads the weather tips' settings from an INI file through the Windows profile functions, which
 * return the given default when the file, section or key is missing.
 */
#include "weather/weather_tip_settings.h"

#include "common/module_path.h"
#include "common/win.h"

namespace {

constexpr int kDefaultShowTime = 120;
// Counts the terminating null, so a button text is cut after 259 characters.
constexpr DWORD kMaxButtonText = 260;

}  // namespace

std::wstring WeatherTipSettingsPath() { return rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\glidepadtipcfg.ini"; }

int GetStartupWeatherShowTime(const std::wstring& path) {
    return static_cast<int>(::GetPrivateProfileIntW(L"startupweather", L"showtime", kDefaultShowTime, path.c_str()));
}

int GetWarningAutoHideShowTime(const std::wstring& path) {
    return static_cast<int>(::GetPrivateProfileIntW(L"warningautohide", L"showtime", kDefaultShowTime, path.c_str()));
}

std::wstring GetStartupWeatherBtnText(const std::wstring& path) {
    wchar_t text[kMaxButtonText] = {};
    ::GetPrivateProfileStringW(L"startupweather", L"btntext", L"一周天气", text, kMaxButtonText, path.c_str());
    return text;
}
