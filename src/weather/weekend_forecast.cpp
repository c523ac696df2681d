/*
 * Picks up to two days after today for display when today is a Friday and a rule matches;
 * otherwise Check returns false with the item reset.
 */
#include "weather/weekend_forecast.h"

#include <algorithm>

namespace {

constexpr int kFriday = 5;
constexpr size_t kWeekendDays = 2;

}  // namespace

bool KWeekendForecast::Check(const KWeatherData& data, const ForecastClock&, KForecastItem& item) {
    item.Reset();
    if (!data.IsValid()) return false;
    const size_t today = static_cast<size_t>(data.nTodayIndex);
    rz::time::KTime date;
    date.FromString(data.days[today].strCurTime + L" 00:00:00");
    if (date.GetDayOfWeek() != kFriday) return false;
    std::wstring notice;
    if (!MatchRules(data, notice)) return false;
    item.nType = KForecastItem::kWeekend;
    item.notice = std::move(notice);
    // Cut to the days at hand: today at index 5 of 7 days gives min(7, 8) = 7, so one day; index 6
    // gives none.
    const size_t end = std::min(data.days.size(), today + 1 + kWeekendDays);
    item.days.assign(data.days.begin() + static_cast<ptrdiff_t>(today + 1),
                     data.days.begin() + static_cast<ptrdiff_t>(end));
    return true;
}
