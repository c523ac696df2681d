// The records in which the weather of a city travels through the module: a day's weather with its
// air quality, warning signals and news, one city's whole answer, the air-quality ranking, the
// queued request and the forecast chosen for display, with their bundle forms. The weather query
// library hands them over under these bundle keys; an absent key reads as empty text or 0.
#pragma once

#include "common/bundle.h"
#include "common/time/time.h"

#include <cstdint>
#include <string>
#include <vector>

struct KAirQuality {
    std::wstring rank;
    std::wstring rankper;
    std::wstring aqi;
    std::wstring pm25;
    std::wstring pm10;
    std::wstring no2;
    std::wstring so2;

    // False, record unchanged, for a null bundle.
    bool ReadBundle(rz::IBundle* bundle);
};

struct KDayWeather {
    std::wstring strCurTime;  // the day's date; records are matched by this text
    std::wstring strCity;
    std::wstring strTemp;
    std::wstring strTempHigh;
    std::wstring strTempLow;
    std::wstring strWeather;  // day and night parts joined by "转" when they differ
    std::wstring strWeatherDay;
    std::wstring strWeatherNight;
    std::wstring strWind;
    std::wstring strWindLevel;
    std::wstring strSd;
    std::wstring strTime;  // when the forecast was published
    std::wstring strDressingIndex;
    std::wstring strDressingIndexDesc;
    std::wstring strComfort;
    KAirQuality airQuality;  // nested bundle "pm25"

    bool ReadBundle(rz::IBundle* bundle);
};

struct KWeatherSignal {
    uint32_t uSignalTime = 0;  // issue time, seconds since 1970
    std::wstring strSignalType;
    std::wstring strSignalLevel;  // "红色", "橙色", "黄色" or "蓝色"
    std::wstring strSignalUrl;
    std::wstring strSignalDetail;

    bool ReadBundle(rz::IBundle* bundle);
};

struct KWeatherNews {
    std::wstring strInfoType;
    std::wstring strWarnType;  // a news item belongs to the signal of equal type and level
    std::wstring strWarnLevel;
    std::wstring strNewsTitle;
    std::wstring strNewsUrl;
    std::wstring strNewsSrc;
    std::wstring strEndTime;
    std::wstring strExtra;

    bool ReadBundle(rz::IBundle* bundle);
    // Clears the bundle and puts the eight texts under their own names.
    void WriteBundle(rz::IBundle* bundle) const;

    // Appends to `out`, in list order, the news whose type and level equal the signal's.
    static void FilterByType(const std::vector<KWeatherNews>& news, const KWeatherSignal& signal,
                             std::vector<KWeatherNews>& out);
};

struct KWeatherData {
    int32_t nTodayIndex = 0;
    std::vector<KDayWeather> days;  // in date order
    std::vector<KWeatherSignal> signals;
    std::vector<KWeatherNews> news;
    rz::time::KTime timeCurrent;  // the time of the answer

    [[nodiscard]] bool IsValid() const { return nTodayIndex >= 0 && nTodayIndex < static_cast<int>(days.size()); }
    // Empties the lists and points at the first day; the time stays.
    void Reset();
    // Resets, then reads the lists; true when the bundle exists.
    bool ReadBundle(rz::IBundle* bundle);
};

struct KAqiRankItem {
    int32_t nRank = 0;
    int32_t nAqi = 0;
    std::wstring strCity;

    bool ReadBundle(rz::IBundle* bundle);
};

struct KAqiRankData {
    std::wstring strCity;  // the city the ranking was asked for
    KAirQuality airQuality;
    rz::time::KTime updatetime;
    std::vector<KAqiRankItem> best;
    std::vector<KAqiRankItem> worst;

    // Empties the lists, the city and the air quality.
    void Reset();
    bool ReadBundle(rz::IBundle* bundle);
};

// Told when a queued weather request has its answer; result 0 is success, -1 failure. Called on
// the querying worker's thread.
class IKWeatherChangeNotify {
public:
    virtual void NotifyCityWeatherChanged(const wchar_t* city, int result, KWeatherData* data) = 0;
    virtual void NotifyAqiRankChanged(const wchar_t* city, int result, KAqiRankData* data) = 0;

protected:
    ~IKWeatherChangeNotify() = default;
};

class IWeatherQueryNotify {
public:
    virtual void OnQueryWeatherSucceeded() = 0;
    virtual void OnQueryWeatherFailed() = 0;

protected:
    ~IWeatherQueryNotify() = default;
};

struct WeatherQueryInfo {
    IKWeatherChangeNotify* sink = nullptr;
    int force = 0;
    int locate = 0;
    int aqirank = 0;
    int carecity = 0;
};

struct KForecastItem {
    enum Type : int { kNone = 0, kWarning = 1, kHoliday = 2, kWeekend = 3, kException = 4 };

    int nType = kNone;
    std::wstring notice;  // shown to the user
    std::vector<KWeatherSignal> signals;
    std::vector<KDayWeather> days;
    std::vector<KWeatherNews> news;

    void Reset();
};

// One line for the log with a day's texts and its air quality.
[[nodiscard]] std::wstring FormatDayWeatherDebug(const KDayWeather& day);
