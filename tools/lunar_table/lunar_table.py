#!/usr/bin/env python3
"""Prints the lunar year words for the Gregorian years 1902 to 2099 from the lunardate package,
eight to a line, as the initialiser of the module's lunar table (see lunar_calendar.h for the
layout of a word).
"""
import datetime

from lunardate import LunarDate


def word(year):
    start = LunarDate(year, 1, 1).toSolarDate()
    value = start.day | start.month << 5
    index, length, leap_month, last_month = 0, 0, 0, 1
    day = start
    while True:
        try:
            lunar = LunarDate.fromSolarDate(day.year, day.month, day.day)
        except ValueError:  # past the package's last year
            break
        # Past its last year the package starts the year over instead of failing.
        if lunar.year != year or lunar.month < last_month:
            break
        last_month = lunar.month
        if lunar.day == 1:
            if index and length == 30:
                value |= 1 << (6 + index)
            index += 1
            length = 0
            if lunar.isLeapMonth:
                leap_month = lunar.month
        length += 1
        day += datetime.timedelta(days=1)
    if length == 30:
        value |= 1 << (6 + index)
    return value | leap_month << 20


def main():
    for year in range(1902, 2100):
        column = (year - 1902) % 8
        print(("    " if column == 0 else " ") + "0x%08X," % word(year), end="")
        if column == 7 or year == 2099:
            print("  // %d" % (year - column))


if __name__ == "__main__":
    main()
