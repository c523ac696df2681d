/*
 * Checks by tables that the icon index follows from weather type and time of day, and that hours 7
 * to 18 count as day.
 */
#include "weather/weather_icon.h"

#include <gtest/gtest.h>

namespace {

TEST(WeatherIcon, PicksTheBallsIconByTypeAndTimeOfDay) {
    const struct {
        int type;
        int day;
        // Only types 1 and 2 differ by day and night; 0, 8 and 10 have no icon and give -1.
        int night;
    } cases[] = {
        {1, 0, 4}, {2, 5, 6}, {3, 7, 7},   {4, 3, 3},   {5, 8, 8},    {6, 2, 2},
        {7, 2, 2}, {9, 1, 1}, {8, -1, -1}, {0, -1, -1}, {10, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherIconIndex(c.type, true), c.day) << c.type;
        EXPECT_EQ(WeatherIconIndex(c.type, false), c.night) << c.type;
    }
}

TEST(WeatherIcon, DayRunsFromSevenToEighteen) {
    const struct {
        int hour;
        bool day;
    } cases[] = {{0, false}, {6, false}, {7, true}, {12, true}, {18, true}, {19, false}, {23, false}};
    for (const auto& c : cases) EXPECT_EQ(IsWeatherIconDay(c.hour), c.day) << c.hour;
}

}  // namespace
