// The weather of the user's cities as stored between runs and shared with the suite's weather
// panel program: one UTF-16 ini file, written whole, guarded between processes by a named mutex
// that the callers take around every read and write. KWeatherCache holds the same content in
// memory for the in-process query and decides whether a city's data is still fresh;
// ReadWeatherCache is the weather panel path's reader of the current city.
#pragma once

#include "common/time/time.h"
#include "weather/weather_records.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class KCityNumber;

// Guards the cache file between this module and the weather panel program.
inline constexpr wchar_t kWeatherCacheMutexName[] = L"Global\\{D512688D-8E4D-4013-8632-587953DF8041}";

// The module's folder + ressrc\chs\weathercache.ini.
[[nodiscard]] std::wstring GetWeatherCachePath();

struct KWeatherCacheCity {
    std::wstring city;
    int64_t updatetime = 0;  // seconds since 1970
    int32_t nTodayIndex = 0;
    std::vector<KWeatherSignal> signals;
    std::vector<KDayWeather> days;
    std::vector<KWeatherNews> news;
};

class KWeatherCache {
public:
    static constexpr int64_t kDefaultFreshSeconds = 3600;
    // Cached days kept before the first day of a merged answer.
    static constexpr size_t kKeptEarlierDays = 5;
    // A city needs this many readable days to be taken from the file.
    static constexpr size_t kMinDaysRead = 6;

    // `cities` gives the numbers written beside the current city; null: the module's table.
    explicit KWeatherCache(std::wstring path = GetWeatherCachePath(), const KCityNumber* cities = nullptr);
    KWeatherCache(const KWeatherCache&) = delete;
    KWeatherCache& operator=(const KWeatherCache&) = delete;

    // Replaces the file by the cached content; true when saved.
    bool Write();
    // Replaces the cached cities and ranking by those of the file that belong to `cities`; false,
    // cache unchanged, when the file cannot be loaded.
    bool Read(const std::vector<std::wstring>& cities, const rz::time::KTime& now = rz::time::KTime::GetCurrentTime());

    // Takes a valid answer into the cache; `city` names the cached city it updates.
    void Merge(const std::wstring& city, const KWeatherData& data);
    // True, and the city made current, when its data is younger than the freshness interval.
    bool IsFresh(const std::wstring& city, const rz::time::KTime& now = rz::time::KTime::GetCurrentTime());
    // After a failed query: the asked city and today become current.
    void MarkFailed(const std::wstring& city, const rz::time::KTime& now = rz::time::KTime::GetCurrentTime());
    // The day of the city dated "curday" (today when empty); false when there is none.
    bool GetDayRecord(const std::wstring& city, KDayWeather& day,
                      const rz::time::KTime& now = rz::time::KTime::GetCurrentTime());

    // Fills an empty day or night part from the whole day's words, then splits the words at the
    // first "转" that does not begin them.
    static void SplitDayNight(std::vector<KDayWeather>& days);

    void SetFreshSeconds(int64_t seconds);
    [[nodiscard]] std::vector<KWeatherCacheCity> Cities();
    [[nodiscard]] KAqiRankData Ranking();
    void SetRanking(const KAqiRankData& ranking);
    [[nodiscard]] std::wstring CurCity();
    [[nodiscard]] std::wstring CurDay();

private:
    std::wstring m_path;
    const KCityNumber* m_cityNumbers;
    std::mutex m_lock;
    std::wstring m_curCity;
    std::wstring m_curDay;
    KAqiRankData m_ranking;
    std::vector<KWeatherCacheCity> m_cities;
    int64_t m_freshSeconds = kDefaultFreshSeconds;
};

// What the weather panel path keeps of the cache: the current city only.
struct KWeatherCacheBlock {
    int64_t updatetime = 0;
    std::wstring curcity;
    std::wstring curcitynum;
    std::wstring curday;
    KWeatherData data;
    KAqiRankData ranking;
    int vpn = 0;
};

// Reads the current city's days and signals (and the ranking, when asked) into `block`; false,
// block unchanged, when the file cannot be loaded.
bool ReadWeatherCache(const std::wstring& path, KWeatherCacheBlock& block, bool withRanking,
                      const rz::time::KTime& now = rz::time::KTime::GetCurrentTime());
