// What the warning, weekend, exception and holiday-item forecasts share: the time window and the
// rules of one element of the rules file, tried most specific first.
#pragma once

#include "weather/forecast.h"
#include "weather/forecast_opportunity.h"
#include "weather/forecast_rule.h"

#include <string>
#include <vector>

class TiXmlElement;

class KForecastBase : public IForecast {
public:
    // `name` is the element under the root that holds the rules.
    explicit KForecastBase(std::string name) : m_name(std::move(name)) {}

    void Init(const KForecastRules* rules) override;
    void Clear() override;
    // The time window of the rules, from the module's clock.
    [[nodiscard]] bool IsOpportunity(const ForecastClock& clock) const override;

    // Reads the time window and the rules from `forecast` (null: none).
    void InitFrom(const KForecastRules* rules, const TiXmlElement* forecast);
    // The notice of the first rule that matches; false when none does or nothing is loaded.
    [[nodiscard]] bool MatchRules(const KWeatherData& data, std::wstring& notice) const;

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] const KForecastOpportunity& Opportunity() const { return m_opportunity; }
    [[nodiscard]] const std::vector<KForecastRule>& Rules() const { return m_rules; }

private:
    std::string m_name;
    std::vector<KForecastRule> m_rules;
    KForecastOpportunity m_opportunity;
    const KForecastRules* m_doc = nullptr;
};
