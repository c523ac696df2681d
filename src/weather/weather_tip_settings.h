// The weather tips' settings, data\glidepadtipcfg.ini of the module's folder, read at every call.
#pragma once

#include <string>

// The module's folder + data\glidepadtipcfg.ini.
[[nodiscard]] std::wstring WeatherTipSettingsPath();

// Seconds that the ball's start-up weather tips stay: [startupweather] "showtime", 120 by default.
[[nodiscard]] int GetStartupWeatherShowTime(const std::wstring& path = WeatherTipSettingsPath());
// Seconds before the weather warning tip hides: [warningautohide] "showtime", 120 by default.
[[nodiscard]] int GetWarningAutoHideShowTime(const std::wstring& path = WeatherTipSettingsPath());
// The weather guide's button: [startupweather] "btntext", "一周天气" by default.
[[nodiscard]] std::wstring GetStartupWeatherBtnText(const std::wstring& path = WeatherTipSettingsPath());
