#include "lmui/lm_animate_base.h"

#include "lmui/lm_ease_factory.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A decimal as far as it reads; nothing read is 0.
double ParseNumber(std::string_view text) { return std::strtod(std::string(Trim(text)).c_str(), nullptr); }
}  // namespace

BOOL CLMAnimateBase::Parse(const char* text) {
    if (!text) return FALSE;
    const std::string_view whole(text);
    const size_t bar = whole.find('|');
    if (bar == std::string_view::npos) return FALSE;
    if (!ParseTiming(whole.substr(bar + 1))) return FALSE;
    if (!ParseValues(whole.substr(0, bar))) return FALSE;
    m_parsed = true;
    return TRUE;
}

BOOL CLMAnimateBase::ParseTiming(std::string_view text) {
    text = Trim(text);
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return FALSE;
    m_delay = ParseNumber(text.substr(0, comma));
    const std::string_view rest = text.substr(comma + 1);
    const size_t second = rest.find(',');
    if (second == std::string_view::npos) {
        m_duration = ParseNumber(rest);
        return TRUE;
    }
    m_duration = ParseNumber(rest.substr(0, second));
    // Out of the integers, the index is out of the table too: Linear.
    const double ease = std::trunc(ParseNumber(rest.substr(second + 1)));
    m_easeIndex = ease >= double(INT_MIN) && ease <= double(INT_MAX) ? int(ease) : -1;
    return TRUE;
}

BOOL CLMAnimateBase::ParseValues(std::string_view text) {
    std::string_view keys = GetKeys();
    for (;;) {
        const size_t keyEnd = keys.find(':'), valueEnd = text.find(':');
        const bool lastKey = keyEnd == std::string_view::npos, lastValue = valueEnd == std::string_view::npos;
        if (lastKey != lastValue) return FALSE;
        if (lastKey) {
            if (keys.empty() || text.empty()) return FALSE;
            return ParseKey(std::string(keys), text);
        }
        if (!ParseKey(std::string(keys.substr(0, keyEnd)), text.substr(0, valueEnd))) return FALSE;
        keys.remove_prefix(keyEnd + 1);
        text.remove_prefix(valueEnd + 1);
    }
}

BOOL CLMAnimateBase::ParseKey(const std::string& name, std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '[') text.remove_prefix(1);
    if (!text.empty() && text.back() == ']') text.remove_suffix(1);
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return FALSE;
    LmAnimateValue& value = m_values[name];
    value.from = ParseNumber(text.substr(0, comma));
    value.to = ParseNumber(text.substr(comma + 1));
    if (m_duration != 0) value.threshold = std::fabs(value.to - value.from) / (m_duration * 60 / 1000);
    value.ease = LmEaseFactory(m_easeIndex);
    if (!value.ease) return FALSE;
    value.ease->SetTime(0);
    value.ease->Set(1.0f, float(value.from), float(value.to - value.from));
    return TRUE;
}

bool CLMAnimateBase::HasDuration() const { return m_duration != 0 && !std::isnan(m_duration); }

bool CLMAnimateBase::Advance(double& progress, int elapsedMs) {
    if (!HasDuration()) return false;
    m_elapsed += elapsedMs;
    const bool pastDelay = m_elapsed > m_delay;
    if (pastDelay) {
        const double p = (m_elapsed - m_delay) / m_duration;
        if (p <= 1) return progress = p, true;
    }
    progress = pastDelay ? 1.0 : 0.0;
    return true;
}

BOOL CLMAnimateBase::Apply(int elapsedMs) {
    double progress = 0;
    if (!Advance(progress, elapsedMs)) return FALSE;
    for (auto& [name, value] : m_values) {
        if (!value.ease) continue;
        value.previous = value.current;
        // The start and the end are always taken, or a value could stop short of its end for good.
        const bool atEnd = progress == 0 || progress == 1;
        if (atEnd || std::fabs((value.to - value.from) * progress + value.from - value.current) > value.threshold) {
            value.ease->Step(float(progress) - value.ease->GetTime());
            value.current = value.ease->Value();
        }
    }
    return TRUE;
}

int CLMAnimateBase::Rewind() {
    m_elapsed = 0;
    return 1;
}

bool CLMAnimateBase::IsStarted() const { return HasDuration() && m_elapsed >= m_delay; }

bool CLMAnimateBase::IsOver() const { return m_elapsed >= m_delay + m_duration; }

bool CLMAnimateBase::HasChanged() const {
    for (const auto& [name, value] : m_values)
        if (value.current != value.previous) return true;
    return false;
}

const LmAnimateValue* CLMAnimateBase::Find(const std::string& name) const {
    auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &found->second;
}
