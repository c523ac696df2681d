// One "holiday" element of the rules file: on the first day of a holiday of the holiday table, the
// weather of the holiday's days when a rule matches.
#pragma once

#include "weather/forecast_base.h"

class KHoliday;

class KHolidayForecastItem : public KForecastBase {
public:
    // `holidays` belongs to the holiday forecast and outlives its items.
    explicit KHolidayForecastItem(const KHoliday& holidays) : KForecastBase("holiday"), m_holidays(holidays) {}

    // Its time window at the time of the weather answer, not of the module's clock.
    [[nodiscard]] bool IsOpenFor(const KWeatherData& data, const ForecastClock& clock) const;
    bool Check(const KWeatherData& data, const ForecastClock& clock, KForecastItem& item) override;

private:
    const KHoliday& m_holidays;
};
