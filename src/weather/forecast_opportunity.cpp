/*
 * Reads the date and time-of-day windows of a forecast and tests times against them. Read puts the
 * defaults back first, so reading again keeps nothing of the former element, and then replaces the
 * date and the ranges independently. The ranges stay relative to midnight until Contains turns
 * them into absolute times; IsOpen adds the uptime test.
 */
#include "weather/forecast_opportunity.h"

#include "common/monotonic_clock.h"
#include "common/win.h"

#include <tinyxml.h>
#include <cstdio>

namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kMinutesPerHour = 60;

// 17:00 gives (17 * 60 + 0) * 60 = 61200.
int64_t SecondsOfDay(int hours, int minutes) {
    return (int64_t{hours} * kMinutesPerHour + minutes) * kSecondsPerMinute;
}

const std::vector<KForecastRange>& DefaultRanges() {
    static const std::vector<KForecastRange> ranges{{SecondsOfDay(17, 0), SecondsOfDay(18, 0)},
                                                    {SecondsOfDay(20, 0), SecondsOfDay(21, 0)}};
    return ranges;
}

}  // namespace

ForecastClock ForecastClock::Current() {
    return {rz::GetMonotonicNow(), rz::time::KTime::GetCurrentTime(), ::GetTickCount64()};
}

KForecastOpportunity::KForecastOpportunity() : ranges(DefaultRanges()) {}

void KForecastOpportunity::Read(const TiXmlElement& forecast) {
    month = 0;
    day = 0;
    ranges = DefaultRanges();
    const TiXmlElement* opportunity = forecast.FirstChildElement("opportunity");
    if (!opportunity) return;
    if (const char* date = opportunity->Attribute("day")) {
        int m = 0;
        int d = 0;
        // Both numbers must be read before either is stored, so a half-readable date leaves "any
        // day" in force.
        if (std::sscanf(date, "%d-%d", &m, &d) == 2) {
            month = m;
            day = d;
        }
    }
    const TiXmlElement* range = opportunity->FirstChildElement("range");
    if (!range) return;
    // The default ranges go as soon as one "range" element exists, so the file's ranges replace
    // them and are not added to them.
    ranges.clear();
    for (; range; range = range->NextSiblingElement("range")) {
        const char* time = range->Attribute("time");
        int h1 = 0;
        int m1 = 0;
        int h2 = 0;
        int m2 = 0;
        if (!time || std::sscanf(time, "%d:%d-%d:%d", &h1, &m1, &h2, &m2) != 4) continue;
        ranges.push_back({SecondsOfDay(h1, m1), SecondsOfDay(h2, m2)});
    }
}

bool KForecastOpportunity::Contains(const rz::time::KTime& time) const {
    if (month && day && (time.GetMonth() != month || time.GetDay() != day)) return false;
    // Midnight of the tested time's own day. The end of a range is exclusive: with 17:00 to 18:00,
    // 17:59:59 is inside and 18:00:00 is not.
    const int64_t midnight = rz::time::KTime(time.GetYear(), time.GetMonth(), time.GetDay()).GetTime();
    const int64_t t = time.GetTime();
    for (const auto& range : ranges)
        if (midnight + range.start <= t && t < midnight + range.end) return true;
    return false;
}

bool KForecastOpportunity::IsOpen(const rz::time::KTime& time, uint64_t uptimeMs) const {
    return uptimeMs > kQuietUptimeMs && Contains(time);
}
