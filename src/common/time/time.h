// The module's point in time: seconds since 1970-01-01 00:00:00 UTC, read and built in local
// time. Schedules, per-day counters and stored settings use it; texts from configuration files
// become times through FromString.
#pragma once

#include "common/time/time_span.h"
#include "common/win.h"

#include <cstdint>
#include <string_view>

namespace rz::time {

class KTime {
public:
    // One past the last second that the runtime's 64-bit time functions can convert.
    static constexpr int64_t kEnd = 0x793406FFF;

    KTime() = default;
    explicit KTime(int64_t seconds) { SetTime(seconds); }
    explicit KTime(int32_t seconds) { SetTime(seconds); }
    // Local midnight of that date, or the given local time; fields out of range are replaced as
    // SystemTimeToTime says.
    KTime(int year, int month, int day);
    KTime(int year, int month, int day, int hour, int minute, int second);
    virtual ~KTime() = default;
    KTime(const KTime&) = default;
    KTime& operator=(const KTime&) = default;

    // Keeps `seconds` when 0 <= seconds < kEnd, else takes 2000-01-01 00:00:00 local time.
    void SetTime(int64_t seconds);
    [[nodiscard]] int64_t GetTime() const { return m_time; }

    [[nodiscard]] static KTime GetCurrentTime();

    // The local date and time; milliseconds are always 0.
    [[nodiscard]] SYSTEMTIME GetLocalTime() const;
    [[nodiscard]] int GetYear() const { return GetLocalTime().wYear; }
    [[nodiscard]] int GetMonth() const { return GetLocalTime().wMonth; }
    [[nodiscard]] int GetDay() const { return GetLocalTime().wDay; }
    [[nodiscard]] int GetHour() const { return GetLocalTime().wHour; }
    [[nodiscard]] int GetDayOfWeek() const { return GetLocalTime().wDayOfWeek; }
    [[nodiscard]] bool IsSameDay(const KTime& other) const;

    // Seconds of a local date and time, whether daylight saving applies found from the date.
    // A second, minute or hour out of range reads as 0, a day as 1, a month as January and a
    // year outside 1900 to 2999 as 2000. -1 when the runtime cannot convert it.
    [[nodiscard]] static int64_t SystemTimeToTime(const SYSTEMTIME& local);

    // Reads "2024-05-06 07:08:09" or "2024年5月6日7时8分9秒" (the time of day may be left out);
    // a year, month or day of 0 gives 2000-01-01 00:00:00. Any other text changes nothing.
    void FromString(std::wstring_view text);

    KTimeSpan operator-(const KTime& other) const { return KTimeSpan(m_time - other.m_time); }

private:
    int64_t m_time = 0;
};

}  // namespace rz::time
