/*
 * Converts solar dates to lunar ones by counting days from the lunar new year and walking through
 * month lengths packed into one word per year; solar terms come from a formula instead. The
 * functions that take a date text read it through ReadDate and build on these results.
 */
#include "weather/lunar_calendar.h"

#include "common/text.h"
#include "common/time/time.h"

#include <cmath>

namespace {

constexpr int kMonthStart[2][12] = {
    {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
    {1, 32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336},
};

constexpr const wchar_t* kTermNames[24] = {
    L"小寒", L"大寒", L"立春", L"雨水", L"惊蛰", L"春分", L"清明", L"谷雨", L"立夏", L"小满", L"芒种", L"夏至",
    L"小暑", L"大暑", L"立秋", L"处暑", L"白露", L"秋分", L"寒露", L"霜降", L"立冬", L"小雪", L"大雪", L"冬至",
};

constexpr const wchar_t* kDayNames[31] = {
    L"*",    L"初一", L"初二", L"初三", L"初四", L"初五", L"初六", L"初七", L"初八", L"初九", L"初十",
    L"十一", L"十二", L"十三", L"十四", L"十五", L"十六", L"十七", L"十八", L"十九", L"二十", L"廿一",
    L"廿二", L"廿三", L"廿四", L"廿五", L"廿六", L"廿七", L"廿八", L"廿九", L"三十",
};

constexpr const wchar_t* kWeekdayNames[7] = {L"周日", L"周一", L"周二", L"周三", L"周四", L"周五", L"周六"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `index` counts the lunar months in sequence from 1, a leap month included, so bits 7 to 19 hold
// up to 13 months; a set bit means 30 days.
int MonthLength(uint32_t word, int index) { return (word >> (6 + index)) & 1 ? 30 : 29; }

// The low 5 bits are the solar day of the lunar new year and the next 2 its month.
int NewYearDayOfYear(int year, uint32_t word) { return DayOfYear(year, (word >> 5) & 3, word & 31); }

// A date text as a time; false when it is not one. FromString leaves an unreadable text's time as
// it was, and no text reads as a time this late.
bool ReadDate(std::wstring_view text, rz::time::KTime& time) {
    time.SetTime(rz::time::KTime::kEnd - 1);
    time.FromString(text);
    return time.GetTime() != rz::time::KTime::kEnd - 1;
}

}  // namespace

int DayOfYear(int year, int month, int day) {
    if (month < 1 || month > 12) return 0;
    // 1 March of a leap year gives 1 - 1 + 61 = 61.
    return day - 1 + kMonthStart[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool GetSolarTerm(int year, int month, int dayOfYear, std::wstring& term) {
    if (month < 1 || month > 12) return false;
    // Each solar month has two terms: January has k = 0 and 1, February 2 and 3.
    for (int k = 2 * month - 2; k <= 2 * month - 1; ++k) {
        const double x = 365.242 * (year - 1900) + 6.2 + 15.22 * k - 1.9 * std::sin(0.262 * k);
        // Counting the leap days before this year, not up to it: the plain year count would put
        // every term of a leap year a day early.
        const int leapDays = static_cast<int>(std::floor((year - 1) / 4.0)) - 475;
        // For k = 2 in 2024, x is about 45325.7, so the day is 45325 - 45260 - 30 = 35, which is 4
        // February.
        const int day = static_cast<int>(std::trunc(x)) - 365 * (year - 1900) - leapDays;
        if (day == dayOfYear) {
            term = kTermNames[k];
            return true;
        }
    }
    return false;
}

KLunarDate SolarToLunar(int year, int month, int day) {
    KLunarDate lunar;
    lunar.year = year;
    if (year < kLunarFirstYear || year > kLunarLastYear || month < 1 || month > 12 || day < 1 || day > 31) {
        return lunar;
    }
    uint32_t word = kLunarYearWords[year - kLunarFirstYear];
    const int dayOfYear = DayOfYear(year, month, day);
    GetSolarTerm(year, month, dayOfYear, lunar.term);
    // 1 on the lunar new year itself; below 1 the date still belongs to the lunar year before.
    int offset = dayOfYear - NewYearDayOfYear(year, word) + 1;
    if (offset < 1) {
        lunar.year = year - 1;
        // The table has no word for the year before its first, so month and day keep their
        // defaults.
        if (year == kLunarFirstYear) return lunar;
        word = kLunarYearWords[year - 1 - kLunarFirstYear];
        // After a 365-day year whose lunar new year fell on 22 January, 1 January gives 1 + 365 -
        // 22 + 1 = 345.
        offset = dayOfYear + DayOfYear(year - 1, 12, 31) - NewYearDayOfYear(year - 1, word) + 1;
    }
    int index = 1;
    // Whole months are taken off until the rest fits: offset 35 with a first month of 30 days ends
    // as day 5 of month 2.
    while (index <= 13 && offset > MonthLength(word, index)) {
        offset -= MonthLength(word, index);
        ++index;
    }
    lunar.day = offset;
    const int leapMonth = (word >> 20) & 15;
    // The leap month follows the month it repeats. With leap month 2, sequence 2 stays month 2, 3
    // becomes the leap month 2, and 4 becomes month 3.
    if (leapMonth != 0 && leapMonth < index) {
        --index;
        if (index == leapMonth) lunar.isLeapMonth = 1;
    }
    lunar.month = index;
    return lunar;
}

// Appends to `out` without clearing it; an unreadable date leaves the day at 0, which adds "*".
void LunarDayName(std::wstring_view dateText, std::wstring& out) {
    rz::time::KTime time;
    int lunarDay = 0;
    if (ReadDate(dateText, time)) lunarDay = SolarToLunar(time.GetYear(), time.GetMonth(), time.GetDay()).day;
    if (lunarDay >= 0 && lunarDay <= 30) out += kDayNames[lunarDay];
}

bool WeekdayAndDate(std::wstring_view dateText, std::wstring& date, std::wstring& weekday, int& dayOfMonth) {
    rz::time::KTime time;
    if (!ReadDate(dateText, time)) return false;
    const SYSTEMTIME local = time.GetLocalTime();
    date = rz::Format(L"%d月%d日", local.wMonth, local.wDay);
    weekday = kWeekdayNames[local.wDayOfWeek % 7];
    dayOfMonth = local.wDay;
    return true;
}
