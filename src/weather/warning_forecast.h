// The weather warning forecast: offered at any time when the city has warning signals and a rule
// matches them, with the signals and the warning news.
#pragma once

#include "weather/forecast_base.h"

class KWarningForecast : public KForecastBase {
public:
    KWarningForecast() : KForecastBase("warning") {}

    [[nodiscard]] bool IsOpportunity(const ForecastClock&) const override { return true; }
    bool Check(const KWeatherData& data, const ForecastClock& clock, KForecastItem& item) override;
};
