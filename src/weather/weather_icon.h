// The weather icon that the ball shows in its weather mark, chosen from a day's weather words.
#pragma once

#include <string_view>

// The icon for weather `type` (GetWeatherType) by day or by night; -1 when there is none.
[[nodiscard]] int WeatherIconIndex(int type, bool day);
// Whether the local `hour` counts as day for the icon: from 7 to 18 inclusive.
[[nodiscard]] bool IsWeatherIconDay(int hour);
// The icon for `weather` at the current local time.
[[nodiscard]] int GetWeatherIconIndex(std::wstring_view weather);
