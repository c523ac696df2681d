// The holiday forecast: the holiday table and one item for each "holiday" element of the rules
// file; the first item whose time window is open and whose rules match answers.
#pragma once

#include "weather/forecast.h"
#include "weather/holiday.h"
#include "weather/holiday_forecast_item.h"

#include <memory>
#include <string>
#include <vector>

class KHolidayForecast : public IForecast {
public:
    // `holidayPath` is the holiday table's file, read at Init.
    explicit KHolidayForecast(std::wstring holidayPath = KHoliday::DefaultPath());
    // The items refer to the table inside this object.
    KHolidayForecast(const KHolidayForecast&) = delete;
    KHolidayForecast& operator=(const KHolidayForecast&) = delete;

    void Init(const KForecastRules* rules) override;
    void Clear() override;
    // Its items have their own time windows.
    [[nodiscard]] bool IsOpportunity(const ForecastClock&) const override { return true; }
    bool Check(const KWeatherData& data, const ForecastClock& clock, KForecastItem& item) override;

    [[nodiscard]] size_t ItemCount() const { return m_items.size(); }

private:
    std::wstring m_holidayPath;
    KHoliday m_holidays;
    std::vector<std::unique_ptr<KHolidayForecastItem>> m_items;
};
