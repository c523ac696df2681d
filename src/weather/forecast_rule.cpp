/*
 * Reads the tests of one "condition" element into lists and runs them against the weather data.
 * Match stops at the first test that fails, so a rule without tests passes. A day outside the list
 * fails an include, an exclude or a temperature test alike, while a count works with the days
 * there are. The caller's text is written after the last test has passed, so a failed Match leaves
 * it unchanged.
 */
#include "weather/forecast_rule.h"

#include "weather/forecast_xml.h"
#include "weather/severe_warning.h"
#include "weather/weather_key_map.h"

#include <tinyxml.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

constexpr wchar_t kGroupMark = L'#';

bool IsGroupKey(const std::wstring& key) { return !key.empty() && key.front() == kGroupMark; }

// The record `day` days after today, or null outside the list. Days come from the file, so the
// sum is taken in 64 bits.
const KDayWeather* DayOf(const KWeatherData& data, int64_t day) {
    const int64_t index = int64_t{data.nTodayIndex} + day;
    // With today at index 1, day -1 gives index 0, the day before; day -2 gives -1 and so null.
    if (index < 0 || index >= static_cast<int64_t>(data.days.size())) return nullptr;
    return &data.days[static_cast<size_t>(index)];
}

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// Whether the day's weather matches the key, given the class of its text.
bool KeyMatches(const std::wstring& key, const std::wstring& text, const std::wstring& type) {
    // A group key must equal the whole type name once the mark is cut off. A plain key may stand
    // anywhere in the text, and an empty one is found in every text.
    return IsGroupKey(key) ? type == key.substr(1) : Contains(text, key);
}

void ReadDayKeys(const TiXmlElement& condition, const char* name, int defaultDay, std::vector<KDayKey>& out) {
    for (const TiXmlElement* e = condition.FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        // The readers leave their target unchanged when an attribute is absent, so the empty key
        // and the default day set here stand.
        KDayKey key{{}, defaultDay};
        forecast_xml::Text(*e, "key", key.key);
        forecast_xml::Int(*e, "day", key.day);
        out.push_back(std::move(key));
    }
}

void ReadTempLimits(const TiXmlElement& condition, const char* name, std::vector<KTempLimit>& out) {
    for (const TiXmlElement* e = condition.FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        KTempLimit limit;
        // The key is required because 0 is a real temperature limit and could not stand for a
        // missing one; a missing day keeps the default of 1.
        if (!forecast_xml::Int(*e, "key", limit.value)) continue;
        forecast_xml::Int(*e, "day", limit.day);
        out.push_back(limit);
    }
}

void ReadTempDiffs(const TiXmlElement& condition, std::vector<KTempDiff>& out) {
    for (const TiXmlElement* e = condition.FirstChildElement("temp_diff"); e; e = e->NextSiblingElement("temp_diff")) {
        KTempDiff diff;
        if (!forecast_xml::Int(*e, "key", diff.value)) continue;
        if (const char* days = e->Attribute("day")) {
            int day1 = 0;
            int day2 = 0;
            // "1-0" compares tomorrow with today. The second number may carry its own sign: "0--1"
            // compares today with yesterday. Anything less than two numbers keeps the default
            // pair.
            if (std::sscanf(days, "%d-%d", &day1, &day2) == 2) {
                diff.day1 = day1;
                diff.day2 = day2;
            }
        }
        out.push_back(diff);
    }
}

// "num" is an operator followed by a number: ">2", "<1", "=0".
bool ReadCountOperator(const std::wstring& num, KCountCondition& count) {
    if (num.size() < 2) return false;
    switch (num.front()) {
        case L'>':
            count.op = KCountCondition::kGreater;
            break;
        case L'<':
            count.op = KCountCondition::kLess;
            break;
        case L'=':
            count.op = KCountCondition::kEqual;
            break;
        default:
            return false;
    }
    // Text without digits after the operator reads as 0. The number is parsed in 64 bits and
    // clamped, so an oversized one becomes the nearest int instead of wrapping.
    count.number =
        static_cast<int>(std::clamp<long long>(std::wcstoll(num.c_str() + 1, nullptr, 10), INT32_MIN, INT32_MAX));
    return true;
}

bool ReadCount(const TiXmlElement& e, KCountCondition& count) {
    std::wstring num;
    // All four attributes are required. A failure may leave `count` half filled, so the caller
    // must drop it when this returns false.
    if (!forecast_xml::Text(e, "key", count.key) || !forecast_xml::Text(e, "num", num) ||
        !forecast_xml::Int(e, "offset", count.offset) || !forecast_xml::Int(e, "days", count.days)) {
        return false;
    }
    if (!ReadCountOperator(num, count)) return false;
    // The flag has to be taken before the mark is erased, since afterwards the key looks like a
    // plain one; CountMatches and MaxKeyLength go by the flag.
    count.group = IsGroupKey(count.key);
    if (count.group) count.key.erase(0, 1);
    return true;
}

// The first "count" and the "type_count" elements after it.
void ReadCounts(const TiXmlElement& condition, std::vector<KCountCondition>& out) {
    const TiXmlElement* e = condition.FirstChildElement("count");
    for (; e; e = e->NextSiblingElement("type_count")) {
        KCountCondition count;
        if (ReadCount(*e, count)) out.push_back(std::move(count));
    }
}

void ReadSignalKey(const TiXmlElement& condition, const char* name, std::wstring& key) {
    if (const TiXmlElement* e = condition.FirstChildElement(name)) forecast_xml::Text(*e, "key", key);
}

bool CountMatches(const KCountCondition& count, const KWeatherData& data, const KWeatherKeyMap& keys) {
    const int64_t size = static_cast<int64_t>(data.days.size());
    // The start is clamped first and the end counted from it, so a window reaching before the list
    // is moved, not shortened: today at 1, offset -2 and 3 days give indexes 0 to 2.
    const int64_t start = std::max<int64_t>(0, int64_t{data.nTodayIndex} + count.offset);
    const int64_t end = std::min<int64_t>(start + count.days, size);
    int64_t n = 0;
    // A start past the end of the list skips the loop; n stays 0, and conditions such as "<1" or
    // "=0" then pass.
    for (int64_t i = start; i < end; ++i) {
        const std::wstring& text = data.days[static_cast<size_t>(i)].strWeather;
        if (count.group ? keys.Classify(text) == count.key : Contains(text, count.key)) ++n;
    }
    switch (count.op) {
        case KCountCondition::kGreater:
            return n > count.number;
        case KCountCondition::kLess:
            return n < count.number;
        default:
            return n == count.number;
    }
}

// Text that does not start with a number, an empty one included, counts as 0 degrees. The 64-bit
// result keeps the subtraction in Match from overflowing.
int64_t High(const KDayWeather& day) { return _wtoi(day.strTempHigh.c_str()); }
int64_t Low(const KDayWeather& day) { return _wtoi(day.strTempLow.c_str()); }

}  // namespace

// The lists are appended to, never cleared, so this expects a fresh rule. Without a "day"
// attribute an include looks at tomorrow and an exclude at today.
void KForecastRule::Read(const TiXmlElement& condition) {
    forecast_xml::Text(condition, "notice", notice);
    ReadDayKeys(condition, "include", 1, include);
    ReadDayKeys(condition, "exclude", 0, exclude);
    ReadTempLimits(condition, "temp_up", tempUp);
    ReadTempLimits(condition, "temp_down", tempDown);
    ReadTempDiffs(condition, tempDiff);
    ReadSignalKey(condition, "signal_type", signalType);
    ReadSignalKey(condition, "signal_level", signalLevel);
    ReadCounts(condition, counted);
}

bool KForecastRule::Match(const KWeatherData& data, const KWeatherKeyMap& keys, std::wstring& result) const {
    std::wstring shown = notice;
    for (const auto& in : include) {
        const KDayWeather* day = DayOf(data, in.day);
        if (!day) return false;
        const std::wstring type = keys.Classify(day->strWeather);
        if (!KeyMatches(in.key, day->strWeather, type)) return false;
        // Each matching include may replace the notice, so the last one with a notice of its own
        // wins; a keyword without one leaves the text as it was.
        const KWeatherKeyItem* item = keys.FindItem(type, day->strWeather);
        if (item && !item->notice.empty()) shown = item->notice;
    }
    for (const auto& out : exclude) {
        const KDayWeather* day = DayOf(data, out.day);
        if (!day) return false;
        if (KeyMatches(out.key, day->strWeather, keys.Classify(day->strWeather))) return false;
    }
    for (const auto& count : counted)
        if (!CountMatches(count, data, keys)) return false;
    // The signal is tested when both type and level are given; one alone has no effect.
    if (!signalType.empty() && !signalLevel.empty()) {
        const KWeatherSignal* signal = RuleSignalOf(data.signals);
        if (!signal || signal->strSignalType != signalType || signal->strSignalLevel != signalLevel) return false;
    }
    // Both limits are strict: a "temp_up" of 35 needs a high of 36 or more, and a "temp_down" of 0
    // needs a low of -1 or less.
    for (const auto& up : tempUp) {
        const KDayWeather* day = DayOf(data, up.day);
        if (!day || High(*day) <= up.value) return false;
    }
    for (const auto& down : tempDown) {
        const KDayWeather* day = DayOf(data, down.day);
        if (!day || Low(*day) >= down.value) return false;
    }
    for (const auto& diff : tempDiff) {
        const KDayWeather* day1 = DayOf(data, diff.day1);
        const KDayWeather* day2 = DayOf(data, diff.day2);
        if (!day1 || !day2) return false;
        const int64_t d = High(*day1) - High(*day2);
        // With -8, highs of 20 and 28 differ by exactly -8 and fail, while 19 and 28 pass; with 8,
        // a difference of exactly 8 passes.
        if (diff.value < 0 ? !(d < diff.value) : !(d >= diff.value)) return false;
    }
    result = std::move(shown);
    return true;
}

int KForecastRule::MaxKeyLength() const {
    // Starts below 0 so that a rule with an empty plain key (0) still differs from one with no
    // plain key (-1).
    int longest = -1;
    const auto consider = [&](const std::wstring& key) { longest = std::max(longest, static_cast<int>(key.size())); };
    for (const auto& key : include)
        if (!IsGroupKey(key.key)) consider(key.key);
    for (const auto& key : exclude)
        if (!IsGroupKey(key.key)) consider(key.key);
    for (const auto& count : counted)
        if (!count.group) consider(count.key);
    return longest;
}

// FindMostSevereWarning needs a vector, so the first signal of each run is copied into one, and
// `origins` keeps, at the same index, where it came from. Types A, A, B, A leave the signals at 0,
// 2 and 3. The result points into the caller's vector and is valid as long as that is not changed.
const KWeatherSignal* RuleSignalOf(const std::vector<KWeatherSignal>& signals) {
    std::vector<KWeatherSignal> firsts;
    std::vector<const KWeatherSignal*> origins;
    for (const auto& signal : signals) {
        if (!firsts.empty() && firsts.back().strSignalType == signal.strSignalType) continue;
        firsts.push_back(signal);
        origins.push_back(&signal);
    }
    const KWeatherSignal* worst = FindMostSevereWarning(firsts);
    // `worst` points into the local copies, which die on return, so its index is used to find the
    // original.
    return worst ? origins[static_cast<size_t>(worst - firsts.data())] : nullptr;
}
