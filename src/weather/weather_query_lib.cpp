#include "weather/weather_query_lib.h"

#include "common/bundle.h"
#include "common/lazy_library.h"
#include "weather/city_number.h"

KWeatherQueryLib::KWeatherQueryLib(std::wstring folder, KCityNumber& cities)
    : m_folder(std::move(folder)), m_cities(cities) {}

bool KWeatherQueryLib::Load() {
    if (m_interface) return true;
    m_module.reset(::LoadLibraryExW(LibraryPath().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!m_module) return false;
    const auto query =
        rz::ProcAs<ventorak::QueryInterfaceFunction>(::GetProcAddress(m_module.get(), "DllQueryInterface"));
    if (!query) return false;
    void* object = nullptr;
    query(&GUID_NULL, &ventorak::kWeatherQueryId, &object);
    m_interface = static_cast<ventorak::IWeatherQueryLibrary*>(object);
    return m_interface != nullptr;
}

bool KWeatherQueryLib::Init() {
    if (m_initialised) return true;
    if (!Load()) {
        Unload();
        return false;
    }
    rz::KBundle config;
    m_cities.Root().SaveToBundle(&config);
    config.PutInt(L"ver", m_cities.Version());
    config.PutInt(L"error", m_cities.LastResult());
    m_interface->Init(&config);
    int32_t reload = 0;
    m_interface->AskCityTableReload(&reload);
    if (reload) m_cities.Load(m_folder + L"ressrc\\chs\\citys.xml", true);
    m_initialised = true;
    return true;
}

void KWeatherQueryLib::Unload() {
    if (m_interface) {
        m_interface->Uninit();
        m_interface->Release();
        m_interface = nullptr;
    }
    m_module.reset();
    m_initialised = false;
}

bool KWeatherQueryLib::QueryWeather(const std::wstring& city, KWeatherData& data) {
    if (!m_interface || !m_interface->QueryWeather(city.c_str())) return false;
    rz::KBundle answer;
    m_interface->GetWeather(&answer);
    KWeatherData read;
    read.ReadBundle(&answer);
    data = std::move(read);
    return data.IsValid();
}

bool KWeatherQueryLib::QueryAqiRank(KAqiRankData& ranking) {
    if (!m_interface || !m_interface->QueryAqiRank()) return false;
    rz::KBundle answer;
    m_interface->GetAqiRank(&answer);
    KAqiRankData read;
    read.ReadBundle(&answer);
    ranking = std::move(read);
    return !ranking.best.empty() && !ranking.worst.empty();
}
