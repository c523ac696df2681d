// The suite's weather query library, loaded from the module's folder and driven through its one
// interface: initialised with the city table, asked for a city's weather and the air-quality
// ranking, and unloaded again.
#pragma once

#include "common/handle.h"
#include "suite/ventorak.h"
#include "weather/weather_records.h"

#include <string>

class KCityNumber;

class KWeatherQueryLib {
public:
    // `folder` holds the library and its ressrc folder and ends in a separator.
    KWeatherQueryLib(std::wstring folder, KCityNumber& cities);
    KWeatherQueryLib(const KWeatherQueryLib&) = delete;
    KWeatherQueryLib& operator=(const KWeatherQueryLib&) = delete;
    ~KWeatherQueryLib() { Unload(); }

    // Loads the library and takes its interface; true when one came back.
    bool Load();
    // Loads and initialises once; false, unloaded, when the library cannot be had.
    bool Init();
    void Unload();

    // The answer for `city` (empty: where the user is); true when it is valid.
    bool QueryWeather(const std::wstring& city, KWeatherData& data);
    // The ranking; false when there is none or either of its lists is empty.
    bool QueryAqiRank(KAqiRankData& ranking);

    [[nodiscard]] std::wstring LibraryPath() const { return m_folder + L"ventorak.dll"; }

private:
    std::wstring m_folder;
    KCityNumber& m_cities;
    rz::UniqueModule m_module;
    ventorak::IWeatherQueryLibrary* m_interface = nullptr;
    bool m_initialised = false;
};
