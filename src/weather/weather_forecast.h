// The forecasts that the ball's weather manager offers after each weather query: the rules file,
// the warning, holiday, weekend and exception forecasts in that order, and the history of what
// was shown. Used on the ball's window thread only.
#pragma once

#include "weather/forecast.h"
#include "weather/forecast_history.h"
#include "weather/forecast_rules.h"
#include "weather/holiday.h"

#include <memory>
#include <string>
#include <vector>

struct WeatherForecastFiles {
    std::wstring rules = KForecastRules::DefaultPath();
    std::wstring holidays = KHoliday::DefaultPath();
    std::wstring historyFolder = KForecastHistory::DefaultFolder();
};

class KWeatherForecast {
public:
    // Reads the forecast history.
    explicit KWeatherForecast(WeatherForecastFiles files = {});

    // Reads the rules and builds the forecasts on the first call after construction or Clear;
    // without a usable rules file there are none, and no forecast is offered.
    void LoadOnce();
    bool LoadRules();
    // Destroys the forecasts; the next LoadOnce reads the file again.
    void Clear();

    // The first forecast whose time window is open, that the weather calls for and that the
    // history does not block; false when there is none or the data has no today.
    bool GetForecastItem(const KWeatherData& data, KForecastItem& item, const ForecastClock& clock);
    bool GetForecastItem(const KWeatherData& data, KForecastItem& item) {
        return GetForecastItem(data, item, ForecastClock::Current());
    }

    [[nodiscard]] KForecastHistory& History() { return m_history; }
    [[nodiscard]] size_t ForecastCount() const { return m_forecasts.size(); }

private:
    WeatherForecastFiles m_files;
    KForecastRules m_rules;
    KForecastHistory m_history;
    std::vector<std::unique_ptr<IForecast>> m_forecasts;
    bool m_loadTried = false;
};
