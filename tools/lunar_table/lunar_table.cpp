// Prints the lunar year words for the Gregorian years 1902 to 2099 from ICU's Chinese calendar,
// eight to a line in the form of lunar_table.py, so that make_lunar_table can compare the two.
//
// A word describes the lunar year whose new year falls in that Gregorian year: bits 0 to 4 the
// Gregorian day and bits 5 and 6 the Gregorian month of the new year, bit 6 + i set when the i-th
// month of the year (leap month counted in its place) has 30 days, bits 20 to 23 the leap month.
#include <unicode/ucal.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr UDate kDay = 86400000.0;

struct LunarDay {
    int month;  // 0-based, as ICU counts
    bool leap;
    int day;
};

UCalendar* Open(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    UChar zone[] = {'U', 'T', 'C', 0};
    UCalendar* calendar = ucal_open(zone, -1, locale, UCAL_DEFAULT, &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "cannot open the %s calendar: %s\n", locale, u_errorName(status));
        std::exit(1);
    }
    return calendar;
}

// Noon UTC of a Gregorian date, so that every date of China's calendar day is found.
UDate GregorianNoon(UCalendar* gregorian, int year, int month, int day) {
    UErrorCode status = U_ZERO_ERROR;
    ucal_clear(gregorian);
    ucal_setDateTime(gregorian, year, month - 1, day, 12, 0, 0, &status);
    return ucal_getMillis(gregorian, &status);
}

LunarDay Lunar(UCalendar* chinese, UDate when) {
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(chinese, when, &status);
    LunarDay d{};
    d.month = ucal_get(chinese, UCAL_MONTH, &status);
    d.leap = ucal_get(chinese, UCAL_IS_LEAP_MONTH, &status) != 0;
    d.day = ucal_get(chinese, UCAL_DATE, &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "conversion failed: %s\n", u_errorName(status));
        std::exit(1);
    }
    return d;
}

// The instant of the first day of the first lunar month within January and February of `year`.
UDate NewYear(UCalendar* gregorian, UCalendar* chinese, int year) {
    const UDate first = GregorianNoon(gregorian, year, 1, 1);
    for (int i = 0; i < 60; ++i) {
        const LunarDay d = Lunar(chinese, first + i * kDay);
        if (d.month == 0 && !d.leap && d.day == 1) return first + i * kDay;
    }
    std::fprintf(stderr, "no new year found in %d\n", year);
    std::exit(1);
}

unsigned Word(UCalendar* gregorian, UCalendar* chinese, int year) {
    const UDate start = NewYear(gregorian, chinese, year);
    const UDate end = NewYear(gregorian, chinese, year + 1);
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(gregorian, start, &status);
    const int month = ucal_get(gregorian, UCAL_MONTH, &status) + 1;
    const int day = ucal_get(gregorian, UCAL_DATE, &status);
    unsigned word = static_cast<unsigned>(day) | static_cast<unsigned>(month) << 5;

    int index = 0;  // 1-based position of the current month within the year
    int length = 0;
    int leapMonth = 0;
    for (UDate t = start; t < end; t += kDay) {
        const LunarDay d = Lunar(chinese, t);
        if (d.day == 1) {
            if (index > 0 && length == 30) word |= 1u << (6 + index);
            ++index;
            length = 0;
            if (d.leap) leapMonth = d.month + 1;
        }
        ++length;
    }
    if (length == 30) word |= 1u << (6 + index);
    if (index != (leapMonth ? 13 : 12)) {
        std::fprintf(stderr, "%d: %d months\n", year, index);
        std::exit(1);
    }
    return word | static_cast<unsigned>(leapMonth) << 20;
}

}  // namespace

int main() {
    UCalendar* gregorian = Open("en@calendar=gregorian");
    UCalendar* chinese = Open("zh@calendar=chinese");
    // The Chinese calendar reckons days at UTC+8.
    UErrorCode status = U_ZERO_ERROR;
    UChar china[] = {'A', 's', 'i', 'a', '/', 'S', 'h', 'a', 'n', 'g', 'h', 'a', 'i', 0};
    ucal_setTimeZone(chinese, china, -1, &status);
    for (int year = 1902; year <= 2099; ++year) {
        std::printf("%s0x%08X,", (year - 1902) % 8 == 0 ? "    " : " ", Word(gregorian, chinese, year));
        if ((year - 1902) % 8 == 7 || year == 2099) std::printf("  // %d\n", year - (year - 1902) % 8);
    }
    ucal_close(chinese);
    ucal_close(gregorian);
    return 0;
}
