// The exception forecast: an unusual change of tomorrow's weather. Its rules look at the daytime
// weather of each day only.
#pragma once

#include "weather/forecast_base.h"

class KExceptionForecast : public KForecastBase {
public:
    KExceptionForecast() : KForecastBase("exception") {}

    bool Check(const KWeatherData& data, const ForecastClock& clock, KForecastItem& item) override;
};
