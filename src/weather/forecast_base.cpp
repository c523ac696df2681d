/*
 * Turns one element of the rules file into a time window and a list of rules, and finds the notice
 * of the first rule that fits the weather. MatchRules reads the key map through m_doc, so the
 * rules document must live until Clear.
 */
#include "weather/forecast_base.h"

#include "weather/forecast_rules.h"

#include <tinyxml.h>
#include <algorithm>

void KForecastBase::Init(const KForecastRules* rules) {
    const TiXmlElement* root = rules ? rules->Root() : nullptr;
    InitFrom(rules, root ? root->FirstChildElement(m_name) : nullptr);
}

void KForecastBase::Clear() {
    m_rules.clear();
    m_opportunity = {};
    m_doc = nullptr;
}

bool KForecastBase::IsOpportunity(const ForecastClock& clock) const {
    return m_opportunity.IsOpen(clock.now, clock.uptimeMs);
}

void KForecastBase::InitFrom(const KForecastRules* rules, const TiXmlElement* forecast) {
    Clear();
    m_doc = rules;
    if (!forecast) return;
    m_opportunity.Read(*forecast);
    for (const TiXmlElement* e = forecast->FirstChildElement("condition"); e; e = e->NextSiblingElement("condition")) {
        m_rules.emplace_back();
        m_rules.back().Read(*e);
    }
    // Longest key first. The sort is stable, so equal lengths keep their file order: 2, 4, 2
    // becomes 4, then the two 2s as they stood.
    std::stable_sort(m_rules.begin(), m_rules.end(),
                     [](const auto& a, const auto& b) { return a.MaxKeyLength() > b.MaxKeyLength(); });
}

bool KForecastBase::MatchRules(const KWeatherData& data, std::wstring& notice) const {
    if (!m_doc) return false;
    for (const auto& rule : m_rules)
        if (rule.Match(data, m_doc->KeyMap(), notice)) return true;
    return false;
}
