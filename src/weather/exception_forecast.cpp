/*
 * Matches the rules on a copy of the weather whose night texts are replaced by the day texts; the
 * item gets the unchanged days.
 */
#include "weather/exception_forecast.h"

bool KExceptionForecast::Check(const KWeatherData& data, const ForecastClock&, KForecastItem& item) {
    item.Reset();
    if (!data.IsValid()) return false;
    const size_t today = static_cast<size_t>(data.nTodayIndex);
    // Tomorrow must exist as well: index 6 of 7 days gives 7 >= 7 and ends here.
    if (today + 1 >= data.days.size()) return false;
    KWeatherData daytime = data;
    for (auto& day : daytime.days) {
        day.strWeather = day.strWeatherDay;
        day.strWeatherNight = day.strWeatherDay;
    }
    std::wstring notice;
    if (!MatchRules(daytime, notice)) return false;
    item.nType = KForecastItem::kException;
    item.notice = std::move(notice);
    item.days = {data.days[today], data.days[today + 1]};
    item.news = data.news;
    return true;
}
