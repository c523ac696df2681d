/*
 * Looks today's date text up in the holiday table and, when a rule matches, hands over the weather
 * of the days that follow.
 */
#include "weather/holiday_forecast_item.h"

#include "weather/holiday.h"

#include <algorithm>

bool KHolidayForecastItem::IsOpenFor(const KWeatherData& data, const ForecastClock& clock) const {
    return Opportunity().IsOpen(data.timeCurrent, clock.uptimeMs);
}

bool KHolidayForecastItem::Check(const KWeatherData& data, const ForecastClock&, KForecastItem& item) {
    item.Reset();
    // Must come first, as nTodayIndex is used as an index right after.
    if (!data.IsValid()) return false;
    const size_t today = static_cast<size_t>(data.nTodayIndex);
    const KHolidayInfo* holiday = m_holidays.Find(data.days[today].strCurTime);
    if (!holiday || holiday->days <= 0) return false;
    std::wstring notice;
    if (!MatchRules(data, notice)) return false;
    item.nType = KForecastItem::kHoliday;
    item.notice = std::move(notice);
    // Today itself is left out. With 7 days and today at index 1, 5 remain: a holiday of 3 takes
    // indexes 2 to 4, one of 7 takes all 5.
    const size_t after = data.days.size() - today - 1;
    const size_t count = std::min(after, static_cast<size_t>(holiday->days));
    const auto first = data.days.begin() + static_cast<ptrdiff_t>(today + 1);
    item.days.assign(first, first + static_cast<ptrdiff_t>(count));
    return true;
}
