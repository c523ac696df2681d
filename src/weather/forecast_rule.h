// One rule of a forecast, an element "condition" of the rules file: tests on the weather texts,
// counts and temperatures of days around today and on the most severe warning signal, and the
// notice shown when all of them pass.
#pragma once

#include "weather/weather_records.h"

#include <string>
#include <vector>

class KWeatherKeyMap;
class TiXmlElement;

// A key tested against the weather text of the day `day` after today (negative: before). A key
// that begins with "#" names a type of the keyword map; any other is a part of the text.
struct KDayKey {
    std::wstring key;
    int day = 0;
};

// How many of `days` days, from `offset` days after today, have the key in their weather text
// (a group key: belong to that type), compared with `number`.
struct KCountCondition {
    enum Operator : int { kGreater = 1, kLess = 2, kEqual = 3 };

    std::wstring key;  // without the "#"
    bool group = false;
    int op = kGreater;
    int number = 0;
    int offset = 0;
    int days = 0;
};

struct KTempLimit {
    int value = 0;
    int day = 1;
};

// Passes on day1's high minus day2's high: below a negative value, at least a value of 0 or more.
struct KTempDiff {
    int value = 0;
    int day1 = 1;
    int day2 = 0;
};

class KForecastRule {
public:
    // Reads one "condition" element; parts that lack a required attribute are left out.
    void Read(const TiXmlElement& condition);

    // True when every test passes on `data`; `notice` is then the rule's notice, or the notice of
    // the keyword that the last matching include found in its day's text.
    [[nodiscard]] bool Match(const KWeatherData& data, const KWeatherKeyMap& keys, std::wstring& notice) const;
    // The length of the longest plain key among the includes, excludes and counted conditions; -1
    // when there is none. More specific rules are tried first.
    [[nodiscard]] int MaxKeyLength() const;

    std::wstring notice;
    std::vector<KDayKey> include;
    std::vector<KDayKey> exclude;
    std::vector<KCountCondition> counted;
    std::vector<KTempLimit> tempUp;
    std::vector<KTempLimit> tempDown;
    std::vector<KTempDiff> tempDiff;
    std::wstring signalType;
    std::wstring signalLevel;
};

// The signal that a signal condition is tested against: neighbouring signals of one type count as
// their first, and of those the most severe; null when there are none.
[[nodiscard]] const KWeatherSignal* RuleSignalOf(const std::vector<KWeatherSignal>& signals);
