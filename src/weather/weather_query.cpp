#include "weather/weather_query.h"

#include "common/ini/ini_wrap_ex.h"
#include "common/ini/profile_ini.h"
#include "common/log_queue.h"
#include "common/module_path.h"
#include "common/registered_messages.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "weather/city_number.h"

namespace {

constexpr wchar_t kBandSection[] = L"weatherinfo";

}  // namespace

KWeatherQuery::KWeatherQuery(std::wstring folder, KCityNumber* cities)
    : m_folder(std::move(folder)),
      m_cities(cities ? *cities : KCityNumber::Instance()),
      m_library(m_folder, m_cities),
      m_cache(m_folder + L"ressrc\\chs\\weathercache.ini", &m_cities),
      m_config(m_folder + L"ressrc\\chs\\") {}

std::wstring KWeatherQuery::DefaultFolder() { return rz::GetModuleDir(rz::GetCurrentModule()); }

void KWeatherQuery::Init() {
    m_cities.Load(m_folder + L"ressrc\\chs\\citys.xml", false);
    m_library.Init();
    if (m_config.MigrateOldUserCity() == -1) m_config.Load();
    std::vector<std::wstring> cities = m_config.GetUserCityList();
    const std::wstring located = m_config.GetLocateCity();
    if (!located.empty()) cities.push_back(located);

    m_cacheMutex.reset(::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kWeatherCacheMutexName));
    if (!m_cacheMutex) m_cacheMutex.reset(::CreateMutexW(nullptr, FALSE, kWeatherCacheMutexName));
    if (m_cacheMutex) {
        const DWORD waited = ::WaitForSingleObject(m_cacheMutex.get(), INFINITE);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            (void)m_cache.Read(cities);
            ::ReleaseMutex(m_cacheMutex.get());
        }
    } else {
        (void)m_cache.Read(cities);
    }

    KProfileIni settings;
    settings.SetPath((m_folder + L"data\\weatherquerier.ini").c_str(), false);
    m_freshSeconds = settings.GetInt64(L"query", L"interval", KWeatherCache::kDefaultFreshSeconds);
    m_cache.SetFreshSeconds(m_freshSeconds);
}

void KWeatherQuery::Uninit() {
    m_library.Unload();
    m_cacheMutex.reset();
}

int KWeatherQuery::Query(int force, int locate, int aqirank) {
    if (locate) Locate();
    const int weather = QueryCurrentWeather(force);
    const int ranking = aqirank && QueryAqiRank() ? kRankingUpdated : 0;
    WriteCache();
    const int result = (weather & 0xFFFF) | ranking;
    if (weather) ::PostMessageW(HWND_BROADCAST, g_uMsgFloatWeatherNotify, 0, 0);
    return result;
}

std::wstring KWeatherQuery::GetCurrentCity() { return m_config.GetCurrentCity(); }

int KWeatherQuery::Locate() {
    const std::wstring city = m_config.GetLocateCity();
    if (m_cache.IsFresh(city)) return 1;
    KWeatherData answer;
    if (!m_library.QueryWeather(city, answer)) return 0;
    const std::wstring located = answer.days[size_t(answer.nTodayIndex)].strCity;
    m_config.SetLocateCity(located);
    rz::WriteOperationValue(L"user_city_number", m_cities.GetCityNumber(located).c_str());
    rz::WriteOperationValue(L"user_locate_city", located.c_str());
    return 1;
}

int KWeatherQuery::QueryCurrentWeather(int force) {
    const std::wstring city = GetCurrentCity();
    rz::KLogQueue::Instance().Write(L"KWeatherQuery::QueryCurrentWeather::begin force:%d city:%s", force, city.c_str());
    // A fresh cache wins also when forced: the library is not asked more often than the interval.
    const int result = QueryCityWeather(city);
    if (result) WriteBandInfo();
    rz::KLogQueue::Instance().Write(L"KWeatherQuery::QueryCurrentWeather::end result:%d", result);
    return result;
}

int KWeatherQuery::QueryCityWeather(const std::wstring& city) {
    if (m_cache.IsFresh(city)) return 1;
    KWeatherData answer;
    if (m_library.QueryWeather(city, answer)) {
        m_cache.Merge(answer.days[size_t(answer.nTodayIndex)].strCity, answer);
        return 1;
    }
    m_cache.MarkFailed(city);
    return 0;
}

bool KWeatherQuery::QueryAqiRank() {
    const rz::time::KTime now = rz::time::KTime::GetCurrentTime();
    const int64_t age = (now - m_cache.Ranking().updatetime).GetSeconds();
    if (age < m_freshSeconds) return true;
    KAqiRankData ranking;
    if (!m_library.QueryAqiRank(ranking)) return false;
    m_cache.SetRanking(ranking);
    return true;
}

void KWeatherQuery::WriteBandInfo() {
    KDayWeather day;
    if (!m_cache.GetDayRecord(m_cache.CurCity(), day)) return;
    KIniWrapEx ini;
    ini.SetString(kBandSection, L"city", day.strCity);
    ini.SetString(kBandSection, L"weather", day.strWeather);
    ini.SetString(kBandSection, L"temp", day.strTemp);
    ini.SetString(kBandSection, L"temprange", rz::Format(L"%s/%s", day.strTempLow.c_str(), day.strTempHigh.c_str()));
    ini.SetString(kBandSection, L"aqishow", day.airQuality.aqi.empty() ? L"-1" : day.airQuality.aqi);
    if (ini.SaveFile(BandInfoPath().c_str(), rz::ini::kIniUtf16)) ::DeleteFileW(OldBandInfoPath().c_str());
}

void KWeatherQuery::WriteCache() {
    if (!m_cacheMutex) {
        m_cache.Write();
        return;
    }
    const DWORD waited = ::WaitForSingleObject(m_cacheMutex.get(), INFINITE);
    // An abandoned mutex is ours all the same: the file is rewritten whole.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return;
    m_cache.Write();
    ::ReleaseMutex(m_cacheMutex.get());
}
