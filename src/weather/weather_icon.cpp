#include "weather/weather_icon.h"

#include "common/win.h"
#include "weather/weather_type.h"

int WeatherIconIndex(int type, bool day) {
    switch (type) {
        case 1:
            return day ? 0 : 4;
        case 2:
            return day ? 5 : 6;
        case 3:
            return 7;
        case 4:
            return 3;
        case 5:
            return 8;
        case 6:
        case 7:
            return 2;
        case 9:
            return 1;
        default:
            return -1;
    }
}

bool IsWeatherIconDay(int hour) { return hour >= 7 && hour <= 18; }

int GetWeatherIconIndex(std::wstring_view weather) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const bool day = IsWeatherIconDay(now.wHour);
    return WeatherIconIndex(GetWeatherType(weather, day), day);
}
