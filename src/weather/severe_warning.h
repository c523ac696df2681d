// The most severe of a city's warning signals, by the colour of its level.
#pragma once

#include "weather/weather_records.h"

#include <vector>

// The first signal of the most severe level that occurs ("红色", then "橙色", "黄色", "蓝色"); the
// first signal when none has a known level; null for an empty list.
[[nodiscard]] const KWeatherSignal* FindMostSevereWarning(const std::vector<KWeatherSignal>& signals);

// Copies that signal out; false when there is none.
bool GetMostSevereWarning(const std::vector<KWeatherSignal>& signals, KWeatherSignal& signal);
