#include "weather/warning_forecast.h"

bool KWarningForecast::Check(const KWeatherData& data, const ForecastClock&, KForecastItem& item) {
    item.Reset();
    // A rule without a signal test would otherwise raise a warning on a day without warnings.
    if (data.signals.empty()) return false;
    std::wstring notice;
    if (!MatchRules(data, notice)) return false;
    item.nType = KForecastItem::kWarning;
    item.notice = std::move(notice);
    item.signals = data.signals;
    item.news = data.news;
    return true;
}
