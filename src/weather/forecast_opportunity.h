// When a forecast may be offered: on one date of the year or any day, within ranges of the time of
// day, and never in the first hour after the system started.
#pragma once

#include "common/time/time.h"

#include <cstdint>
#include <vector>

class TiXmlElement;

// The times that a forecast choice is made at.
struct ForecastClock {
    rz::time::KTime now;      // the module's own clock, for the time windows
    rz::time::KTime wallNow;  // the system's clock, for the forecast history
    uint64_t uptimeMs = 0;    // how long the system has been up

    [[nodiscard]] static ForecastClock Current();
};

struct KForecastRange {
    int64_t start = 0;  // seconds since local midnight
    int64_t end = 0;
};

class KForecastOpportunity {
public:
    // Up to this uptime only warnings are offered, so that a start-up shows nothing else.
    static constexpr uint64_t kQuietUptimeMs = 3600000;

    // The default: any day, 17:00 to 18:00 and 20:00 to 21:00.
    KForecastOpportunity();

    // Reads the first "opportunity" child of `forecast`; the default when there is none or it
    // has no "range". A damaged range is left out.
    void Read(const TiXmlElement& forecast);

    // True when `time` falls on the date (when one is set) and within one of the ranges.
    [[nodiscard]] bool Contains(const rz::time::KTime& time) const;
    // Contains, once the system has been up for more than the quiet hour.
    [[nodiscard]] bool IsOpen(const rz::time::KTime& time, uint64_t uptimeMs) const;

    int month = 0;  // 0: any
    int day = 0;    // 0: any
    std::vector<KForecastRange> ranges;
};
