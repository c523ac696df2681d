// The weather panel program as a stand-in, for its one command the module gives:
// "/queryweather:[force] [/locate] [/aqirank]" takes the sample weather of data\sample_weather.ini
// into the weather cache ressrc\chs\weathercache.ini, under the cache's mutex, and exits with 1
// (the weather was updated), plus 0x10000 when the ranking was asked and updated. It exits with 0
// when the sample cannot be read or the cache cannot be written, and does nothing for any other
// command. The sample city is also the located one.
#include "common/cmd_line_parser.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "common/win.h"
#include "sample_weather/sample_weather.h"
#include "weather/city_number.h"
#include "weather/weather_cache.h"

namespace {

constexpr DWORD kMutexWaitMs = 10000;
constexpr int kUpdated = 1;
constexpr int kRankingUpdated = 0x10000;

int QueryWeather(bool withRanking) {
    sample_weather::SampleWeather sample;
    if (!sample_weather::Load(sample_weather::PathBeside(nullptr), rz::time::KTime::GetCurrentTime(), sample)) return 0;
    const std::wstring folder = rz::GetModuleDir(nullptr);
    KCityNumber cities;
    cities.Load(folder + L"ressrc\\chs\\citys.xml", false);
    KWeatherCache cache(folder + L"ressrc\\chs\\weathercache.ini", &cities);
    const std::wstring city = sample.data.days[size_t(sample.data.nTodayIndex)].strCity;

    rz::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, kWeatherCacheMutexName));
    if (!mutex) return 0;
    const DWORD waited = ::WaitForSingleObject(mutex.get(), kMutexWaitMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return 0;
    rz::CreateDirectoryTree(folder + L"ressrc\\chs");
    (void)cache.Read({city});  // keeps the earlier days and the ranking; a missing cache is fine
    cache.Merge(city, sample.data);
    const bool rankingUpdated = withRanking && !sample.ranking.best.empty() && !sample.ranking.worst.empty();
    if (rankingUpdated) cache.SetRanking(sample.ranking);
    const bool written = cache.Write();
    ::ReleaseMutex(mutex.get());
    if (!written) return 0;
    return kUpdated | (rankingUpdated ? kRankingUpdated : 0);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    rz::CCmdLineParser parser;
    parser.Parse(commandLine);
    if (!parser.HasKey(L"queryweather")) return 0;
    return QueryWeather(parser.HasKey(L"aqirank"));
}
