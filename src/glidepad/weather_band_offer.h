// Whether the speed-up result may suggest the weather band: it is not running, not installed,
// and the user did not remove it within the last days.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// "year-month-day hours:minutes:seconds" in local time as seconds since 1970; nothing for any
// other text.
[[nodiscard]] std::optional<int64_t> ParseBandUninstallTime(const std::wstring& text);

// The decision of MayOfferWeatherBand: without a removal time, whether the band is not installed;
// with one, whether at least `seconds` have passed since it (never when it lies in the future).
[[nodiscard]] bool MayOfferWeatherBand(const std::optional<int64_t>& uninstalled, bool installed, int64_t now,
                                       int64_t seconds);
// The same from the settings and the system, at the current time.
[[nodiscard]] bool MayOfferWeatherBand(int64_t seconds);

// The band's event exists, its class is registered, or the setting that it was installed is stored.
[[nodiscard]] bool IsWeatherBandInstalled();
// The band's event exists.
[[nodiscard]] bool IsWeatherBandRunning();
// All that the result page "weatherband" asks: the band is not running, may be offered (seven
// days after a removal) and the weather panel program lies in `moduleFolder`.
[[nodiscard]] bool WeatherBandOffered(const std::wstring& moduleFolder);
