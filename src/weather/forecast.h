// One of the forecasts offered after a weather query: a warning, a holiday, a weekend or an
// unusual change of the weather, each from its part of the rules file.
#pragma once

#include "weather/forecast_opportunity.h"
#include "weather/weather_records.h"

class KForecastRules;

class IForecast {
public:
    virtual ~IForecast() = default;
    // Reads this forecast's rules; `rules` must outlive the forecast until Clear. Null reads none.
    virtual void Init(const KForecastRules* rules) = 0;
    virtual void Clear() = 0;
    // Whether the forecast may be offered now.
    [[nodiscard]] virtual bool IsOpportunity(const ForecastClock& clock) const = 0;
    // Resets `item`; fills it and answers true when the weather calls for this forecast.
    virtual bool Check(const KWeatherData& data, const ForecastClock& clock, KForecastItem& item) = 0;
};
