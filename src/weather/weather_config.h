// The user's cities: the located city, the chosen current city and up to five added cities, kept
// in the suite's user city file (migrated once from its older form) and answered to navigate
// bundles. Every change is saved at once.
#pragma once

#include "common/bundle.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class KWeatherConfig {
public:
    static constexpr size_t kMaxAddedCities = 5;

    // `folder` holds the two files and ends in a separator; by default the module's
    // ressrc\chs\ folder.
    explicit KWeatherConfig(std::wstring folder = DefaultFolder());
    KWeatherConfig(const KWeatherConfig&) = delete;
    KWeatherConfig& operator=(const KWeatherConfig&) = delete;
    virtual ~KWeatherConfig() = default;

    // -1 without both bundles, else 0.
    virtual int Navigate(rz::IBundle* in, rz::IBundle* out);

    [[nodiscard]] static std::wstring DefaultFolder();
    [[nodiscard]] std::wstring UserCityPath() const { return m_folder + L"usercity2.ini"; }
    [[nodiscard]] std::wstring OldUserCityPath() const { return m_folder + L"usercity.ini"; }

    [[nodiscard]] std::vector<std::wstring> GetUserCityList();
    [[nodiscard]] std::wstring GetLocateCity();
    // The chosen current city, else the located one.
    [[nodiscard]] std::wstring GetCurrentCity();

    // Appends a city not yet in the list (compared ignoring case), dropping the oldest beyond
    // five; 0.
    int AddCity(const std::wstring& city);
    // Removes the first entry equal ignoring case; -1 when there is none.
    int RemoveCity(const std::wstring& city);
    // An empty city is ignored; on an empty list the city is also added.
    void SetLocateCity(const std::wstring& city);
    void SetCurrentCity(const std::wstring& city);

    // Takes the cities of the older file into the current one and deletes the older file once the
    // new one is saved; -1 when the older file cannot be read.
    int MigrateOldUserCity();
    void Load();
    bool Save();

private:
    bool SaveLocked();

    std::wstring m_folder;
    std::mutex m_lock;
    std::wstring m_locateCity;
    std::wstring m_currentCity;
    std::vector<std::wstring> m_cities;
    int m_curSel = 0;
    std::vector<std::pair<std::wstring, std::wstring>> m_careItems;  // name, city
};
