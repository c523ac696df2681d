// One in-process weather query: the current city's weather (and the ranking, when asked) through
// the weather query library, kept in the in-memory cache and the cache file shared with the
// weather panel program, with the taskbar band's info file, and a broadcast that the weather
// changed. Runs on the query manager's thread.
#pragma once

#include "common/handle.h"
#include "weather/weather_cache.h"
#include "weather/weather_config.h"
#include "weather/weather_query_lib.h"

#include <string>

class KCityNumber;

class IWeatherQuery {
public:
    virtual ~IWeatherQuery() = default;
    virtual void Init() = 0;
    virtual void Uninit() = 0;
    // Low half: 1 when the current city's weather is at hand; 0x10000 when the ranking is.
    virtual int Query(int force, int locate, int aqirank) = 0;
};

class KWeatherQuery : public IWeatherQuery {
public:
    static constexpr int kRankingUpdated = 0x10000;

    // `folder` holds the library, its data and ressrc folders and ends in a separator; `cities`
    // null: the module's table.
    explicit KWeatherQuery(std::wstring folder = DefaultFolder(), KCityNumber* cities = nullptr);

    [[nodiscard]] static std::wstring DefaultFolder();

    void Init() override;
    void Uninit() override;
    int Query(int force, int locate, int aqirank) override;

    // The chosen city, else the located one.
    [[nodiscard]] std::wstring GetCurrentCity();
    [[nodiscard]] KWeatherCache& Cache() { return m_cache; }

    [[nodiscard]] std::wstring BandInfoPath() const { return m_folder + L"ressrc\\chs\\trismereinfoUTF.ini"; }
    [[nodiscard]] std::wstring OldBandInfoPath() const { return m_folder + L"ressrc\\chs\\trismereinfo.ini"; }

private:
    int Locate();
    int QueryCurrentWeather(int force);
    int QueryCityWeather(const std::wstring& city);
    bool QueryAqiRank();
    void WriteBandInfo();
    void WriteCache();

    std::wstring m_folder;
    KCityNumber& m_cities;
    KWeatherQueryLib m_library;
    KWeatherCache m_cache;
    KWeatherConfig m_config;
    rz::UniqueHandle m_cacheMutex;
    // Also the least age of a ranking before it is asked again.
    int64_t m_freshSeconds = KWeatherCache::kDefaultFreshSeconds;
};
