/*
 * Builds an ordered list of forecasts that share one set of rules and picks the first that applies
 * to the given weather. LoadOnce has to run before GetForecastItem, which otherwise finds an empty
 * list.
 */
#include "weather/weather_forecast.h"

#include "weather/exception_forecast.h"
#include "weather/holiday_forecast.h"
#include "weather/warning_forecast.h"
#include "weather/weekend_forecast.h"

KWeatherForecast::KWeatherForecast(WeatherForecastFiles files)
    : m_files(std::move(files)), m_history(m_files.historyFolder) {
    m_history.Read();
}

void KWeatherForecast::LoadOnce() {
    if (m_loadTried) return;
    // Set before the load, so a rules file that fails is not read again on each call; only Clear
    // allows another try.
    m_loadTried = true;
    if (!LoadRules()) return;
    m_forecasts.push_back(std::make_unique<KWarningForecast>());
    m_forecasts.push_back(std::make_unique<KHolidayForecast>(m_files.holidays));
    m_forecasts.push_back(std::make_unique<KWeekendForecast>());
    m_forecasts.push_back(std::make_unique<KExceptionForecast>());
    for (const auto& forecast : m_forecasts) forecast->Init(&m_rules);
}

bool KWeatherForecast::LoadRules() { return m_rules.Load(m_files.rules); }

// The forecasts go before the rules because Init gave them the address of m_rules.
void KWeatherForecast::Clear() {
    for (const auto& forecast : m_forecasts) forecast->Clear();
    m_forecasts.clear();
    m_rules.Clear();
    m_loadTried = false;
}

bool KWeatherForecast::GetForecastItem(const KWeatherData& data, KForecastItem& item, const ForecastClock& clock) {
    item.Reset();
    if (!data.IsValid()) return false;
    for (const auto& forecast : m_forecasts) {
        if (!forecast->IsOpportunity(clock) || !forecast->Check(data, clock, item)) continue;
        if (!m_history.IsBlocked(item, clock.wallNow)) return true;
    }
    // A forecast that the history blocked may have left its content in the item, so it is emptied
    // again.
    item.Reset();
    return false;
}
