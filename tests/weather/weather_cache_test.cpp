#include "weather/weather_cache.h"
#include "common/ini/ini_file.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "weather/city_number.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;
using rz::time::KTime;

namespace {

const KTime kNow(2025, 6, 15, 12, 0, 0);

std::wstring DateOf(int daysFromNow) {
    const KTime day(kNow.GetTime() + int64_t{daysFromNow} * 86400);
    return rz::Format(L"%d-%02d-%02d", day.GetYear(), day.GetMonth(), day.GetDay());
}

KDayWeather Day(int daysFromNow, const wchar_t* weather = L"晴") {
    KDayWeather day;
    day.strCurTime = DateOf(daysFromNow);
    day.strCity = L"北京";
    day.strTemp = L"25";
    day.strTempHigh = L"30";
    day.strTempLow = L"20";
    day.strWeather = weather;
    day.strWind = L"北风";
    day.strWindLevel = L"3级";
    day.strComfort = L"舒适";
    day.airQuality.so2 = L"5";
    return day;
}

// A cache file with one city whose days start `firstDay` days from now.
class CacheFile {
public:
    explicit CacheFile(int updatedSecondsAgo = 600) {
        ini.SetString(L"curweather", L"curcity", L"北京");
        ini.SetString(L"curweather", L"curday", DateOf(0));
        ini.SetInt(L"北京", L"updatetime", static_cast<int>(kNow.GetTime() - updatedSecondsAgo));
    }
    void AddDays(int firstDay, int count) {
        for (int i = 0; i < count; ++i) SetDay(days++, Day(firstDay + i));
        ini.SetInt(L"北京", L"count", days);
    }
    void SetDay(int index, const KDayWeather& day) {
        const std::wstring section = rz::Format(L"北京%02d", index);
        ini.SetString(section, L"time", day.strCurTime);
        ini.SetString(section, L"temp", day.strTemp);
        ini.SetString(section, L"temphigh", day.strTempHigh);
        ini.SetString(section, L"templow", day.strTempLow);
        ini.SetString(section, L"weather", day.strWeather);
        ini.SetString(section, L"wind", day.strWind);
        ini.SetString(section, L"windlevel", day.strWindLevel);
    }
    void AddSignal() {
        ini.SetInt(L"北京", L"signal_count", 1);
        ini.SetString(L"北京_signal_00", L"type", L"暴雨");
        ini.SetString(L"北京_signal_00", L"level", L"橙色");
    }
    std::wstring Save(const ScratchFolder& folder) const {
        const std::wstring path = folder / L"weathercache.ini";
        EXPECT_TRUE(ini.SaveFile(path.c_str(), rz::ini::kIniUtf16));
        return path;
    }

    KIniFile ini;
    int days = 0;
};

std::vector<KWeatherCacheCity> ReadBack(const std::wstring& path, const std::vector<std::wstring>& cities = {L"北京"}) {
    KWeatherCache cache(path);
    EXPECT_TRUE(cache.Read(cities, kNow));
    return cache.Cities();
}

}  // namespace

TEST(WeatherCache, ReadsOnlyRecentCompleteCities) {
    const struct {
        const char* what;
        int firstDay;
        int count;
        int updatedAgo;
        size_t kept;  // 0: the city is not taken
        int todayIndex;
    } cases[] = {
        {"six from today", 0, 6, 600, 6, 0},
        {"five readable days", 0, 5, 600, 0, 0},
        {"two days ago stays", -2, 7, 600, 7, 2},
        {"three days ago goes", -3, 7, 600, 6, 2},
        {"never updated", 0, 7, static_cast<int>(kNow.GetTime()), 0, 0},
        {"no day is today", 1, 6, 600, 6, 0},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        CacheFile file(c.updatedAgo);
        file.AddDays(c.firstDay, c.count);
        const auto cities = ReadBack(file.Save(folder));
        if (c.kept == 0) {
            EXPECT_TRUE(cities.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(cities.size(), 1u) << c.what;
        EXPECT_EQ(cities[0].days.size(), c.kept) << c.what;
        EXPECT_EQ(cities[0].nTodayIndex, c.todayIndex) << c.what;
    }
}

TEST(WeatherCache, AnIncompleteDayEndsTheCitysList) {
    ScratchFolder folder;
    CacheFile file;
    file.AddDays(0, 9);
    KDayWeather windless = Day(3);
    windless.strWindLevel.clear();
    file.SetDay(3, windless);
    EXPECT_TRUE(ReadBack(file.Save(folder)).empty());  // three days remain

    file.SetDay(7, windless);
    file.SetDay(3, Day(3));
    const auto cities = ReadBack(file.Save(folder));
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(cities[0].days.size(), 7u);
}

TEST(WeatherCache, ReadsSignalsOnlyOfARecentUpdate) {
    const struct {
        int updatedAgo;
        size_t signals;
    } cases[] = {{3 * 3600 - 60, 1}, {3 * 3600, 0}};
    for (const auto& c : cases) {
        ScratchFolder folder;
        CacheFile file(c.updatedAgo);
        file.AddDays(0, 6);
        file.AddSignal();
        const auto cities = ReadBack(file.Save(folder));
        ASSERT_EQ(cities.size(), 1u);
        EXPECT_EQ(cities[0].signals.size(), c.signals) << c.updatedAgo;
    }
}

TEST(WeatherCache, DamagedFilesNeitherHangNorCrash) {
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"empty", ""},
        {"not utf-16", "[curweather]\r\ncurcity=x\r\n"},
        {"half a character", "\xFF\xFE["},
        {"huge counts", nullptr},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        std::wstring path;
        if (c.bytes) {
            path = folder.Put(L"weathercache.ini", c.bytes);
        } else {
            CacheFile file;
            file.AddDays(0, 6);
            file.ini.SetString(L"北京", L"count", L"2147483647");
            file.ini.SetString(L"北京", L"signal_count", L"99999999");
            file.ini.SetString(L"rankcity", L"bestcount", L"2000000000");
            path = file.Save(folder);
        }
        KWeatherCache cache(path);
        cache.Read({L"北京"}, kNow);
        KWeatherCacheBlock block;
        ReadWeatherCache(path, block, true, kNow);
        EXPECT_LE(block.data.days.size(), 1000u) << c.what;
        EXPECT_LE(block.data.signals.size(), 1000u) << c.what;
        EXPECT_LE(block.ranking.best.size(), 1000u) << c.what;
    }
}

TEST(WeatherCache, WritesWhatItReadsBack) {
    ScratchFolder folder;
    KCityNumber numbers;
    folder.Put(L"citys.xml", "<root ver=\"1\"><p name=\"北京\" number=\"101010100\"/></root>");
    ASSERT_TRUE(numbers.Load(folder / L"citys.xml", false));
    const std::wstring path = folder / L"weathercache.ini";
    folder.Put(L"weathercache.ini", "stale");

    KWeatherData data;
    for (int i = 0; i < 7; ++i) data.days.push_back(Day(i, i == 1 ? L"小雨转多云" : L"晴"));
    data.nTodayIndex = 0;
    data.timeCurrent = KTime(kNow.GetTime() - 60);
    KWeatherSignal signal;
    signal.strSignalType = L"暴雨";
    signal.uSignalTime = 0xF0000000u;
    data.signals.push_back(signal);
    data.news.resize(2);
    KWeatherCache cache(path, &numbers);
    cache.Merge(L"北京", data);
    ASSERT_TRUE(cache.Write());

    KIniFile ini;
    ASSERT_TRUE(ini.LoadFile(path.c_str(), rz::ini::kIniUtf16));
    EXPECT_STREQ(ini.GetString(L"curweather", L"curcitynum"), L"101010100");
    EXPECT_STREQ(ini.GetString(L"curweather", L"vpn", L"none"), L"none");
    EXPECT_STREQ(ini.GetString(L"北京01", L"pmso2"), L"5");
    EXPECT_STREQ(ini.GetString(L"北京01", L"comfort", L"none"), L"none");

    KWeatherCache again(path, &numbers);
    ASSERT_TRUE(again.Read({L"北京", L"北京", L"上海"}, kNow));
    const auto cities = again.Cities();
    ASSERT_EQ(cities.size(), 1u);
    ASSERT_EQ(cities[0].days.size(), 7u);
    EXPECT_EQ(cities[0].days[1].strWeatherDay, L"小雨");
    EXPECT_EQ(cities[0].days[1].strWeatherNight, L"多云");
    EXPECT_TRUE(cities[0].days[1].strComfort.empty());
    EXPECT_EQ(cities[0].days[1].airQuality.so2, L"5");
    ASSERT_EQ(cities[0].signals.size(), 1u);
    EXPECT_EQ(cities[0].signals[0].uSignalTime, 0xF0000000u);
    EXPECT_TRUE(cities[0].news.empty());
    EXPECT_EQ(again.CurDay(), DateOf(0));

    KWeatherCacheBlock block;
    block.vpn = 1;
    ASSERT_TRUE(ReadWeatherCache(path, block, false, kNow));
    EXPECT_EQ(block.curcity, L"北京");
    EXPECT_EQ(block.curcitynum, L"101010100");
    EXPECT_EQ(block.vpn, 0);
    EXPECT_EQ(block.data.days.size(), 7u);
    EXPECT_EQ(block.updatetime, kNow.GetTime() - 60);
}

TEST(WeatherCache, PanelReaderFindsTodayWithoutACurrentDay) {
    ScratchFolder folder;
    CacheFile file;
    file.ini.SetString(L"curweather", L"curday", L"");
    file.AddDays(-1, 3);
    file.AddSignal();
    KWeatherCacheBlock block;
    ASSERT_TRUE(ReadWeatherCache(file.Save(folder), block, false, kNow));
    EXPECT_EQ(block.curday, DateOf(0));
    EXPECT_EQ(block.data.nTodayIndex, 1);
    EXPECT_EQ(block.data.signals.size(), 1u);

    block.curcity = L"kept";
    EXPECT_FALSE(ReadWeatherCache(folder / L"missing.ini", block, false, kNow));
    EXPECT_EQ(block.curcity, L"kept");
}

TEST(WeatherCache, MergeKeepsAtMostFiveEarlierDays) {
    KWeatherCache cache(L"");
    KWeatherData first;
    for (int i = 0; i < 10; ++i) first.days.push_back(Day(i - 7));
    first.nTodayIndex = 7;
    cache.Merge(L"北京", first);
    ASSERT_EQ(cache.Cities().size(), 1u);

    KWeatherData next;
    for (int i = 0; i < 7; ++i) next.days.push_back(Day(i, L"阴转晴"));
    next.nTodayIndex = 0;
    next.timeCurrent = KTime(kNow.GetTime());
    cache.Merge(L"北京", next);
    auto city = cache.Cities().at(0);
    ASSERT_EQ(city.days.size(), 12u);
    EXPECT_EQ(city.days[0].strCurTime, DateOf(-5));
    EXPECT_EQ(city.days[5].strCurTime, DateOf(0));
    EXPECT_EQ(city.nTodayIndex, 5);
    EXPECT_TRUE(city.days[5].strWeatherDay.empty());  // merged days are not split
    EXPECT_EQ(city.updatetime, kNow.GetTime());

    KWeatherData later;
    for (int i = 0; i < 6; ++i) later.days.push_back(Day(i + 30, L"阴转晴"));
    later.nTodayIndex = 2;
    cache.Merge(L"北京", later);
    city = cache.Cities().at(0);
    ASSERT_EQ(city.days.size(), 6u);
    EXPECT_EQ(city.nTodayIndex, 2);
    EXPECT_EQ(city.days[0].strWeatherNight, L"晴");
    EXPECT_EQ(cache.CurDay(), DateOf(32));

    KWeatherData invalid;
    invalid.nTodayIndex = 3;
    cache.Merge(L"上海", invalid);
    EXPECT_EQ(cache.Cities().size(), 1u);
}

TEST(WeatherCache, FreshnessAndTheDayShown) {
    KWeatherCache cache(L"");
    KWeatherData data;
    for (int i = 0; i < 6; ++i) data.days.push_back(Day(i - 1));
    data.nTodayIndex = 1;
    data.timeCurrent = KTime(kNow.GetTime() - 100);
    cache.Merge(L"北京", data);

    cache.MarkFailed(L"上海", kNow);
    EXPECT_EQ(cache.CurCity(), L"上海");
    EXPECT_EQ(cache.CurDay(), DateOf(0));
    EXPECT_FALSE(cache.IsFresh(L"上海", kNow));
    EXPECT_TRUE(cache.IsFresh(L"北京", kNow));
    EXPECT_EQ(cache.CurCity(), L"北京");
    EXPECT_FALSE(cache.IsFresh(L"北京", KTime(kNow.GetTime() + 3500)));
    EXPECT_FALSE(cache.IsFresh(L"北京", KTime(kNow.GetTime() - 200)));
    cache.SetFreshSeconds(7200);
    EXPECT_TRUE(cache.IsFresh(L"北京", KTime(kNow.GetTime() + 3500)));

    KDayWeather day;
    ASSERT_TRUE(cache.GetDayRecord(L"北京", day, kNow));
    EXPECT_EQ(day.strCurTime, DateOf(0));
    EXPECT_FALSE(cache.GetDayRecord(L"广州", day, kNow));
}

TEST(WeatherCache, SplitsDayAndNightAtTheTurn) {
    const struct {
        const wchar_t* weather;
        const wchar_t* day;
        const wchar_t* night;
        const wchar_t* dayPart;
        const wchar_t* nightPart;
    } cases[] = {
        {L"小雨转多云", L"", L"", L"小雨", L"多云"},
        {L"转多云", L"", L"", L"转多云", L"转多云"},
        {L"晴", L"", L"x", L"晴", L"晴"},
        {L"小雨转多云", L"阴", L"雨", L"阴", L"雨"},
        {L"雨转", L"", L"", L"雨", L""},
    };
    for (const auto& c : cases) {
        std::vector<KDayWeather> days(1);
        days[0].strWeather = c.weather;
        days[0].strWeatherDay = c.day;
        days[0].strWeatherNight = c.night;
        KWeatherCache::SplitDayNight(days);
        EXPECT_EQ(days[0].strWeatherDay, c.dayPart) << c.weather;
        EXPECT_EQ(days[0].strWeatherNight, c.nightPart) << c.weather;
    }
}
