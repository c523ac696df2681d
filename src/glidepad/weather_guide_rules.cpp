#include "glidepad/weather_guide_rules.h"

#include "common/text.h"
#include "weather/lunar_calendar.h"
#include "weather/severe_warning.h"

#include <shlwapi.h>

#include <cstdio>
#include <ctime>
#include <cwchar>

WeatherGuideVerdict CheckWeatherGuide(const WeatherGuideFacts& facts) {
    if (facts.shownBefore != 0) return {false, L"KWeatherLahuoGuide::CheckPopUp:[weather_guide_show:1]"};
    if (!facts.cloudSwitchOn) return {false, L"KWeatherLahuoGuide::CheckPopUp:[Switch Off]"};
    if (!facts.guideTipsAllowed) return {false, L""};
    if (facts.closedTemporarily != 0) return {false, L"KWeatherLahuoGuide::CheckPopUp:[CloseTemporarily]"};
    if (facts.ballShowFile != 0 || facts.ballShowSetting != 0)
        return {false, L"KWeatherLahuoGuide::CheckPopUp:[bGlidepadShow:0]"};
    if (!facts.closeTime) return {false, L"KWeatherLahuoGuide::CheckPopUp:[kglidepad_close_time read faild]"};
    if ((facts.now - *facts.closeTime) / 86400 <= 7)
        return {false, L"KWeatherLahuoGuide::CheckPopUp:[kglidepad_close_time < 7]"};
    return {true, L""};
}

std::optional<int64_t> ParseCloseTime(const std::wstring& text) {
    if (text.empty()) return std::nullopt;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
    }
    if (text.size() > 18) return std::nullopt;
    return std::wcstoll(text.c_str(), nullptr, 10);
}

POINT WeatherGuidePosition(const RECT& ball, const RECT& work) {
    LONG x = std::max(work.left + 10, ball.left);
    LONG y = std::max(work.top + 10, ball.top);
    if (work.right - 10 < ball.right) x = ball.left - 10 + (work.right - ball.right);
    if (work.bottom - 10 < ball.bottom) y = ball.top - 10 + (work.bottom - ball.bottom);
    return {x - 10, y - 10};
}

POINT ClampToWorkArea(POINT origin, const RECT& work) {
    origin.x = std::max<LONG>(origin.x, 0);
    origin.y = std::max<LONG>(origin.y, 0);
    if (work.right < origin.x + 340) origin.x = work.right - 340;
    if (work.bottom < origin.y + 80) origin.y = work.bottom - 80;
    return origin;
}

WeatherGuideRecord MakeWeatherGuideRecord(const KDayWeather& today, const std::vector<KWeatherSignal>& signals,
                                          const std::wstring& skinType, int weatherHour) {
    WeatherGuideRecord record;
    record.strWeather = today.strWeather;
    record.strCity = ::PathFindFileNameW(today.strCity.c_str());
    record.strAirQuality = today.airQuality.aqi;
    record.nAirQuality = _wtoi(today.airQuality.aqi.c_str());
    record.strTempRange = rz::Format(L"%d°/%d°", _wtoi(today.strTempHigh.c_str()), _wtoi(today.strTempLow.c_str()));
    record.strSkinType = skinType;
    KWeatherSignal signal;
    if (GetMostSevereWarning(signals, signal) && signal.strSignalLevel != L"蓝色" &&
        signal.strSignalType != L"森林火险" && signal.strSignalType != L"干热风") {
        record.strSignalType = signal.strSignalType;
        record.strSignalLevel = signal.strSignalLevel;
    }
    record.strRank = today.airQuality.rank;
    record.strTemp = today.strTemp;
    record.nTemp = _wtoi(today.strTemp.c_str());
    record.bIsDay = weatherHour < 18 ? 1 : 0;
    return record;
}

void FillWeatherGuideTerm(WeatherGuideRecord& record, const std::wstring& date, const KWeatherTerm* term) {
    record.strLunar.clear();
    LunarDayName(date, record.strLunar);
    std::wstring weekday;
    int day = 0;
    if (WeekdayAndDate(date, record.strDate, weekday, day)) record.nDateDay = day;
    if (!term) return;
    record.strTerm = term->name;
    record.strTermDescript = term->text;
    record.strTermLink = term->link;
    record.strTermImg = term->imgsrc;
    record.bLunar = term->islunar;
    int width = 0, height = 0, x = 0, y = 0;
    if (std::swscanf(term->imgsize.c_str(), L"%d*%d", &width, &height) == 2) {
        record.nTermImgWidth = width;
        record.nTermImgHeight = height;
    }
    if (std::swscanf(term->pos.c_str(), L"%d,%d", &x, &y) == 2) {
        record.nTermImgXpos = x;
        record.nTermImgYpos = y;
    }
    record.nType = 1;
}

int WeatherGuideHour(int64_t updateTime) {
    const time_t when = time_t(updateTime);
    std::tm local{};
    if (localtime_s(&local, &when) != 0) return 0;
    return local.tm_hour;
}
