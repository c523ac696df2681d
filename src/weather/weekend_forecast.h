// The weekend forecast: on a Friday, the weather of Saturday and Sunday when a rule matches.
#pragma once

#include "weather/forecast_base.h"

class KWeekendForecast : public KForecastBase {
public:
    KWeekendForecast() : KForecastBase("weekend") {}

    bool Check(const KWeatherData& data, const ForecastClock& clock, KForecastItem& item) override;
};
