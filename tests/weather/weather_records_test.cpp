#include "weather/weather_records.h"
#include "common/bundle.h"
#include "common/text.h"

#include <gtest/gtest.h>

namespace {

void PutDay(rz::KBundle& list, int index, const wchar_t* date, const wchar_t* aqi) {
    rz::KBundle day;
    day.PutString(L"strCurTime", date);
    day.PutString(L"strWeather", L"小雨转多云");
    rz::KBundle air;
    air.PutString(L"aqi", aqi);
    day.PutBundle(L"pm25", &air);
    list.PutBundle(rz::Format(L"weather_%d", index).c_str(), &day);
}

}  // namespace

TEST(WeatherRecords, ReadsAnAnswerItemByItem) {
    rz::KBundle answer;
    answer.PutInt(L"nTodayIndex", 2);
    answer.PutInt(L"timeCurrent", 1700000000);
    answer.PutInt(L"weatherCount", 3);
    PutDay(answer, 0, L"2025-06-14", L"40");
    PutDay(answer, 2, L"2025-06-16", L"55");  // no item 1
    answer.PutInt(L"signalCount", 1);
    rz::KBundle signal;
    signal.PutInt(L"uSignalTime", -2);
    signal.PutString(L"strSignalType", L"暴雨");
    signal.PutString(L"strSignalLevel", L"橙色");
    answer.PutBundle(L"signal_0", &signal);

    KWeatherData data;
    data.news.resize(4);  // the reader starts afresh
    ASSERT_TRUE(data.ReadBundle(&answer));
    ASSERT_EQ(data.days.size(), 3u);
    EXPECT_EQ(data.days[0].strCurTime, L"2025-06-14");
    EXPECT_EQ(data.days[0].airQuality.aqi, L"40");
    EXPECT_TRUE(data.days[1].strCurTime.empty());
    EXPECT_TRUE(data.days[1].strWeather.empty());
    EXPECT_EQ(data.days[2].airQuality.aqi, L"55");
    ASSERT_EQ(data.signals.size(), 1u);
    EXPECT_EQ(data.signals[0].uSignalTime, 0xFFFFFFFEu);
    EXPECT_EQ(data.signals[0].strSignalLevel, L"橙色");
    EXPECT_TRUE(data.news.empty());
    EXPECT_EQ(data.timeCurrent.GetTime(), 1700000000);
    EXPECT_TRUE(data.IsValid());
    EXPECT_FALSE(data.ReadBundle(nullptr));
    EXPECT_TRUE(data.days.empty());
}

TEST(WeatherRecords, TakesNoTimeBefore1970AndCapsDamagedCounts) {
    rz::KBundle answer;
    answer.PutInt(L"timeCurrent", -100);
    answer.PutInt(L"weatherCount", 0x7FFFFFFF);
    answer.PutInt(L"signalCount", -5);
    answer.PutInt(L"newsCount", 1001);
    KWeatherData data;
    ASSERT_TRUE(data.ReadBundle(&answer));
    EXPECT_EQ(data.timeCurrent.GetTime(), rz::time::KTime(2000, 1, 1).GetTime());
    EXPECT_EQ(data.days.size(), 1000u);
    EXPECT_TRUE(data.signals.empty());
    EXPECT_EQ(data.news.size(), 1000u);
}

TEST(WeatherRecords, IsValidOnlyWithTodayAmongTheDays) {
    const struct {
        int today;
        size_t days;
        bool valid;
    } cases[] = {{0, 0, false}, {0, 1, true}, {2, 3, true}, {3, 3, false}, {-1, 3, false}};
    for (const auto& c : cases) {
        KWeatherData data;
        data.nTodayIndex = c.today;
        data.days.resize(c.days);
        EXPECT_EQ(data.IsValid(), c.valid) << c.today << " of " << c.days;
    }
}

TEST(WeatherRecords, ReadsTheRankingAfresh) {
    rz::KBundle bundle;
    bundle.PutString(L"strCity", L"北京");
    bundle.PutInt(L"updatetime", 1700000000);
    bundle.PutInt(L"bestcityscount", 2);
    rz::KBundle item;
    item.PutInt(L"nRank", 1);
    item.PutInt(L"nAqi", 12);
    item.PutString(L"strCity", L"海口");
    bundle.PutBundle(L"bestcity_0", &item);
    KAqiRankData ranking;
    ranking.worst.resize(3);
    ASSERT_TRUE(ranking.ReadBundle(&bundle));
    ASSERT_EQ(ranking.best.size(), 2u);
    EXPECT_EQ(ranking.best[0].strCity, L"海口");
    EXPECT_EQ(ranking.best[0].nAqi, 12);
    EXPECT_EQ(ranking.best[1].nRank, 0);
    EXPECT_TRUE(ranking.worst.empty());
    EXPECT_EQ(ranking.strCity, L"北京");
}

TEST(WeatherRecords, NewsGoOutAndBackAndFilterBySignal) {
    KWeatherNews news;
    news.strWarnType = L"大风";
    news.strWarnLevel = L"蓝色";
    news.strNewsUrl = L"https://example.invalid/a";
    news.strExtra = L"x";
    rz::KBundle bundle;
    bundle.PutString(L"stale", L"gone");
    news.WriteBundle(&bundle);
    EXPECT_FALSE(bundle.HasKey(L"stale"));
    KWeatherNews back;
    ASSERT_TRUE(back.ReadBundle(&bundle));
    EXPECT_EQ(back.strNewsUrl, news.strNewsUrl);
    EXPECT_EQ(back.strExtra, L"x");

    std::vector<KWeatherNews> list(4);
    list[0].strWarnType = L"大风";
    list[0].strWarnLevel = L"蓝色";
    list[1].strWarnType = L"大风";
    list[2].strWarnType = L"大风";
    list[2].strWarnLevel = L"蓝色";
    list[2].strNewsTitle = L"second";
    KWeatherSignal signal;
    signal.strSignalType = L"大风";
    signal.strSignalLevel = L"蓝色";
    std::vector<KWeatherNews> matched;
    KWeatherNews::FilterByType(list, signal, matched);
    ASSERT_EQ(matched.size(), 2u);
    EXPECT_EQ(matched[1].strNewsTitle, L"second");

    signal.strSignalLevel.clear();
    matched.clear();
    KWeatherNews::FilterByType(list, signal, matched);
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_TRUE(matched[0].strWarnLevel.empty());
}

TEST(WeatherRecords, DebugLineEndsWithTheAirQuality) {
    KDayWeather day;
    day.strCurTime = L"2025-06-15";
    day.strDressingIndexDesc = L"not shown";
    day.airQuality.aqi = L"42";
    day.airQuality.rankper = L"7%";
    const std::wstring line = FormatDayWeatherDebug(day);
    EXPECT_EQ(line.rfind(L"strCurTime:2025-06-15 ", 0), 0u);
    EXPECT_EQ(line.find(L"not shown"), std::wstring::npos);
    EXPECT_NE(line.find(L"strComfort: aqi:42 pm25: "), std::wstring::npos);
    EXPECT_NE(line.find(L"rankper:7%"), std::wstring::npos);
}
