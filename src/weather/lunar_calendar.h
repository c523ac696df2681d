// The Gregorian-to-lunar conversion for 1902 to 2099 with the solar terms, and the day and date
// texts that the weather guide shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kLunarFirstYear = 1902;
inline constexpr int kLunarLastYear = 2099;

// One word a Gregorian year, describing the lunar year whose new year falls in it: bits 0 to 4
// the Gregorian day and bits 5 and 6 the Gregorian month of the new year; bit 6 + i set when the
// i-th month of the year (a leap month counted in its place) has 30 days; bits 20 to 23 the leap
// month, 0 for none.
extern const std::array<uint32_t, kLunarLastYear - kLunarFirstYear + 1> kLunarYearWords;

struct KLunarDate {
    int year = 0;
    int month = 0;  // 1 to 12; 0 when the date lies outside the table
    int day = 0;    // 1 to 30; 0 likewise
    int isLeapMonth = 0;
    std::wstring term;  // the solar term that falls on the date, or empty
};

[[nodiscard]] KLunarDate SolarToLunar(int year, int month, int day);
// 1 for 1 January; 0 for a month outside 1 to 12.
[[nodiscard]] int DayOfYear(int year, int month, int day);
// The solar term on day `dayOfYear` of month `month` of `year`, by the usual approximation; false
// when none falls on it.
bool GetSolarTerm(int year, int month, int dayOfYear, std::wstring& term);
// Appends the lunar day name of the date ("初一" to "三十", "*" outside the table).
void LunarDayName(std::wstring_view dateText, std::wstring& out);
// "%d月%d日", the weekday name and the day of the month of the date; false when the text is not
// a date.
bool WeekdayAndDate(std::wstring_view dateText, std::wstring& date, std::wstring& weekday, int& dayOfMonth);
