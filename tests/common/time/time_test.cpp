/*
 * Checks how KTime reads text, limits its range, gives local fields, handles summer time and takes
 * the current time. Local results depend on the runtime's time zone, so a test that converts dates
 * calls UseZone first; the fixture remembers the old zone before the first test and restores it
 * after the last. Expected values are seconds since 1970.
 */
#include "common/time/time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using rz::time::KTime;

namespace {

// Puts the runtime into a fixed time zone, so that no result depends on the machine's. The old
// zone comes back only once the suite ends: Wine's runtime ignores the daylight-saving part of
// every zone that is set after TZ has once been cleared.
class KTimeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The pointer is null when TZ is not set, and later changes to the environment can make it
        // stale, so the text is copied.
        const wchar_t* old = _wgetenv(L"TZ");
        s_oldZone = old ? old : L"";
    }
    static void TearDownTestSuite() { UseZone(s_oldZone.c_str()); }
    static void UseZone(const wchar_t* zone) {
        // An empty zone removes TZ from the environment. _tzset has to follow, because the runtime
        // takes the new zone over only then.
        _wputenv((std::wstring(L"TZ=") + zone).c_str());
        _tzset();
    }

private:
    static inline std::wstring s_oldZone;
};

// Seconds since 1970 of 2000-01-01 00:00:00 in China's time (UTC+8, no daylight saving).
constexpr int64_t kChina2000 = 946656000;

}  // namespace

TEST_F(KTimeTest, ReadsBothTextForms) {
    // In TZ notation the sign counts westwards, so -8 means eight hours ahead of UTC.
    UseZone(L"CST-8");
    constexpr int64_t kUnchanged = 12345;
    // A field out of range is replaced on its own: day 32 or month 13 becomes 1, year 3000 becomes
    // 2000, and 24:60:60 becomes midnight. A date with a part missing or zero gives the start of
    // 2000 as a whole, its clock time dropped too. Text without a leading year and separator
    // leaves the object unchanged.
    const struct {
        const wchar_t* text;
        int64_t time;
    } cases[] = {
        {L"2024-05-06 07:08:09", 1714950489},
        {L"2024-5-6 7:8:9", 1714950489},
        {L"2024年05月06日07时08分09秒", 1714950489},
        {L" 2024 年 5 月 6 日 7 时 8 分 9 秒", 1714950489},
        {L"2024-05-06", 1714924800},
        {L"2024年5月6日", 1714924800},
        {L"2024-05-06 24:60:60", 1714924800},
        {L"2024-05-32", 1714492800},
        {L"2024-13-06", 1704470400},
        {L"3000-05-06", 957542400},
        {L"2024-0-06 10:00:00", kChina2000},
        {L"2024--06", kChina2000},
        {L"2024-05", kChina2000},
        {L"2024年5月", kChina2000},
        {L"abc-def", kChina2000},
        {L"20240506", kUnchanged},
        {L"-2024-05-06", kUnchanged},
        {L"年2024", kUnchanged},
        {L"", kUnchanged},
    };
    for (const auto& c : cases) {
        KTime time(kUnchanged);
        time.FromString(c.text);
        EXPECT_EQ(time.GetTime(), c.time) << c.text;
    }
}

TEST_F(KTimeTest, KeepsOnlyTimesInRange) {
    UseZone(L"CST-8");
    // Valid times run from 0 up to but not including kEnd; anything else becomes the start of
    // 2000.
    const struct {
        int64_t set;
        int64_t kept;
    } cases[] = {
        {0, 0},
        {KTime::kEnd - 1, KTime::kEnd - 1},
        {KTime::kEnd, kChina2000},
        {-1, kChina2000},
        {INT64_MIN, kChina2000},
    };
    for (const auto& c : cases) EXPECT_EQ(KTime(c.set).GetTime(), c.kept) << c.set;
    // The 32-bit constructor has to keep the sign: -5 must count as negative and not as a large
    // positive number.
    EXPECT_EQ(KTime(int32_t(-5)).GetTime(), kChina2000);
    EXPECT_EQ(KTime(int32_t(0x7FFFFFFF)).GetTime(), 0x7FFFFFFF);
    EXPECT_EQ(KTime(1950, 1, 1).GetTime(), kChina2000);  // before what the runtime converts
}

TEST_F(KTimeTest, GivesLocalFields) {
    UseZone(L"CST-8");
    const KTime time(2024, 5, 6, 23, 59, 59);
    // 23:59:59 is 23 * 3600 + 59 * 60 + 59 = 86399 seconds after midnight.
    EXPECT_EQ(time.GetTime(), 1714924800 + 86399);
    const SYSTEMTIME local = time.GetLocalTime();
    EXPECT_EQ(local.wYear, 2024);
    EXPECT_EQ(local.wMonth, 5);
    EXPECT_EQ(local.wDay, 6);
    EXPECT_EQ(local.wDayOfWeek, 1);  // a Monday
    EXPECT_EQ(local.wHour, 23);
    EXPECT_EQ(local.wMinute, 59);
    EXPECT_EQ(local.wSecond, 59);
    EXPECT_EQ(local.wMilliseconds, 0);
    EXPECT_EQ(time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(), 20240506);
    EXPECT_EQ(time.GetHour(), 23);
    EXPECT_EQ(time.GetDayOfWeek(), 1);

    const KTime midnight(2024, 5, 6);
    EXPECT_TRUE(midnight.IsSameDay(time));
    // One second later it is midnight of the next day, so the comparison goes by the calendar day
    // and not by distance.
    EXPECT_FALSE(KTime(time.GetTime() + 1).IsSameDay(time));
    EXPECT_EQ((KTime(2024, 5, 16) - midnight).GetSeconds() / 86400, 10);
    // Differences carry a sign: the earlier time minus the later one is negative.
    EXPECT_EQ((midnight - time).GetSeconds(), -86399);
}

TEST_F(KTimeTest, SummerTimesComeOutAsWritten) {
    UseZone(L"PST8PDT");
    const struct {
        int year, month, day, hour, minute;
        int64_t time;
    } cases[] = {
        {2024, 7, 1, 12, 0, 1719860400},   // daylight saving: UTC-7
        {2024, 1, 15, 12, 0, 1705348800},  // standard: UTC-8
    };
    for (const auto& c : cases) {
        const KTime time(c.year, c.month, c.day, c.hour, c.minute, 0);
        EXPECT_EQ(time.GetTime(), c.time) << c.month;
        EXPECT_EQ(time.GetHour(), c.hour) << c.month;
    }
    // Near midnight an error of one hour shows in the day: 23:30 would come out as 00:30 on 2
    // July.
    const KTime lateEvening(2024, 7, 1, 23, 30, 0);
    EXPECT_EQ(lateEvening.GetDay(), 1);
    EXPECT_TRUE(lateEvening.IsSameDay(KTime(2024, 7, 1)));
}

TEST_F(KTimeTest, NowIsTheRuntimeClock) {
    // The clock may tick between the calls, so the value is held between two readings instead of
    // being compared with one.
    const int64_t before = _time64(nullptr);
    const int64_t now = KTime::GetCurrentTime().GetTime();
    const int64_t after = _time64(nullptr);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
