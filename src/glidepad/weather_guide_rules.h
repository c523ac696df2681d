// The decisions of the weather guide, the card that invites a user back once the ball has been off
// for more than a week: whether it pops up, where it stands, and what its page is given.
#pragma once

#include "common/win.h"
#include "weather/weather_records.h"
#include "weather/weather_terms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the pop-up check reads, in the order it reads it.
struct WeatherGuideFacts {
    int shownBefore = 0;        // the setting "weather_guide_show"
    bool cloudSwitchOn = true;  // cloudctrl.config [weatherguide] show
    bool guideTipsAllowed = true;
    int closedTemporarily = 0;
    int ballShowFile = 1;              // the show setting file
    int ballShowSetting = 0;           // the setting "ombrel_glidepad_show"
    std::optional<int64_t> closeTime;  // "kglidepad_close_time", seconds since 1970
    int64_t now = 0;
};

struct WeatherGuideVerdict {
    bool popUp = false;
    // The log line of the check that failed; empty when none is written.
    std::wstring log;
};

[[nodiscard]] WeatherGuideVerdict CheckWeatherGuide(const WeatherGuideFacts& facts);

// A close time as stored: decimal seconds since 1970; nothing for any other text.
[[nodiscard]] std::optional<int64_t> ParseCloseTime(const std::wstring& text);

// The guide's top-left beside the ball's drawn rectangle `ball` in the work area.
[[nodiscard]] POINT WeatherGuidePosition(const RECT& ball, const RECT& workArea);

// Keeps a move of the 340-pixel guide on the screen: x and y at least 0, and at least its width
// and 80 pixels inside the work area's right and bottom.
[[nodiscard]] POINT ClampToWorkArea(POINT origin, const RECT& workArea);

// The table the page reads through "cppwt_GetInfo".
struct WeatherGuideRecord {
    int nType = 1;
    int nDateDay = 0;
    std::wstring strWeather;
    std::wstring strCity;
    std::wstring strAirQuality;
    int nAirQuality = 0;
    std::wstring strLunar;
    std::wstring strDate;
    std::wstring strTerm;
    std::wstring strTermDescript;
    std::wstring strTermLink;
    std::wstring strTermImg;
    int nTermImgWidth = 0;
    int nTermImgHeight = 0;
    int nTermImgXpos = 0;
    int nTermImgYpos = 0;
    int bLunar = 1;
    std::wstring strTempRange;
    std::wstring strSkinType;
    std::wstring strSignalType;
    std::wstring strSignalLevel;
    std::wstring strRank;
    std::wstring strTemp;
    int nTemp = 0;
    int bIsDay = 0;
};

// The record of today's weather, the current signals, the skin type and the weather hour; the
// term and the dates are filled by FillWeatherGuideTerm.
[[nodiscard]] WeatherGuideRecord MakeWeatherGuideRecord(const KDayWeather& today,
                                                        const std::vector<KWeatherSignal>& signals,
                                                        const std::wstring& skinType, int weatherHour);

// Fills the lunar day, the date and, when `term` is given, the day's term.
void FillWeatherGuideTerm(WeatherGuideRecord& record, const std::wstring& date, const KWeatherTerm* term);

// The local hour of the cached weather's update time (seconds since 1970; 0 without weather).
[[nodiscard]] int WeatherGuideHour(int64_t updateTime);
