/*
 * Builds one item for each "holiday" element and asks them in file order until one answers. The
 * items hold a reference to the table in this object, so the table is reloaded or emptied in place
 * and never replaced by another object.
 */
#include "weather/holiday_forecast.h"

#include "weather/forecast_rules.h"

#include <tinyxml.h>

KHolidayForecast::KHolidayForecast(std::wstring holidayPath) : m_holidayPath(std::move(holidayPath)) {}

void KHolidayForecast::Init(const KForecastRules* rules) {
    Clear();
    // The result can be ignored: a failed load leaves the table empty, and then no item finds a
    // holiday.
    m_holidays.Load(m_holidayPath);
    const TiXmlElement* root = rules ? rules->Root() : nullptr;
    if (!root) return;
    for (const TiXmlElement* e = root->FirstChildElement("holiday"); e; e = e->NextSiblingElement("holiday")) {
        m_items.push_back(std::make_unique<KHolidayForecastItem>(m_holidays));
        m_items.back()->InitFrom(rules, e);
    }
}

void KHolidayForecast::Clear() {
    m_items.clear();
    m_holidays = KHoliday();
}

bool KHolidayForecast::Check(const KWeatherData& data, const ForecastClock& clock, KForecastItem& item) {
    item.Reset();
    for (const auto& candidate : m_items)
        if (candidate->IsOpenFor(data, clock) && candidate->Check(data, clock, item)) return true;
    return false;
}
