// The sample weather that the weather stand-ins answer: one city, a week of days dated from
// today, optional warnings and the air-quality ranking, read from data\sample_weather.ini beside
// the stand-in. It is sample data, edited by hand, not a forecast.
#pragma once

#include "common/bundle.h"
#include "common/time/time.h"
#include "common/win.h"
#include "weather/weather_records.h"

#include <string>

namespace sample_weather {

// The fewest complete days a usable sample holds.
inline constexpr int kMinDays = 6;

struct SampleWeather {
    KWeatherData data;  // today first
    KAqiRankData ranking;
};

// `module`'s folder + data\sample_weather.ini.
[[nodiscard]] std::wstring PathBeside(HMODULE module);

// Reads the sample as of `now`: the days from day0 (today) to the first incomplete one, and every
// warning issued at `now`. False when the file cannot be read, names no city or holds fewer than
// kMinDays complete days.
bool Load(const std::wstring& path, const rz::time::KTime& now, SampleWeather& sample);

// The bundle forms in which the weather query library hands the answers over.
void WriteWeatherBundle(const KWeatherData& data, rz::IBundle& bundle);
void WriteRankingBundle(const KAqiRankData& ranking, rz::IBundle& bundle);

}  // namespace sample_weather
