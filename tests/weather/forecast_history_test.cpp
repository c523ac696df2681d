/*
 * Checks which forecasts and news have already been shown and how that is remembered. The choice
 * of the worst warning is tested first, then the history that blocks repeated or outdated
 * forecasts, and last the ring of news ids. Forecast history and news history share one ini file,
 * each with its own sections, so a write by one must keep what the other stored. Times are passed
 * in instead of being read from the system, which lets the tests cross midnight at will.
 */
#include "weather/forecast_history.h"
#include "common/ini/ini_file.h"
#include "support/scratch_folder.h"
#include "weather/news_history.h"
#include "weather/severe_warning.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;
using rz::time::KTime;

namespace {

KWeatherSignal Signal(const wchar_t* type, const wchar_t* level, int64_t issued) {
    KWeatherSignal signal;
    signal.strSignalType = type;
    signal.strSignalLevel = level;
    // The address follows from the level alone, so two signals of equal level share it whatever
    // their type.
    signal.strSignalUrl = std::wstring(L"https://example.invalid/") + level;
    signal.uSignalTime = static_cast<uint32_t>(issued);
    return signal;
}

KForecastItem Item(int type, std::vector<KWeatherSignal> signals = {}) {
    KForecastItem item;
    item.nType = type;
    item.signals = std::move(signals);
    return item;
}

}  // namespace

TEST(SevereWarning, PicksTheFirstOfTheWorstLevel) {
    const KWeatherSignal blue = Signal(L"大风", L"蓝色", 0);
    const KWeatherSignal orange1 = Signal(L"暴雨", L"橙色", 1);
    const KWeatherSignal orange2 = Signal(L"高温", L"橙色", 2);
    const KWeatherSignal odd = Signal(L"雷电", L"紫色", 3);
    // The times 0 to 4 serve as name tags that show which signal was picked. Equal levels keep the
    // earlier signal, so orange1 wins over orange2. An unknown colour ranks below blue and ties
    // with an empty level. The returned pointer is used within the same statement, while the
    // braced list still exists.
    EXPECT_EQ(FindMostSevereWarning({}), nullptr);
    EXPECT_EQ(FindMostSevereWarning({blue, orange1, orange2})->uSignalTime, 1u);
    EXPECT_EQ(FindMostSevereWarning({odd, blue})->uSignalTime, 0u);
    EXPECT_EQ(FindMostSevereWarning({odd, Signal(L"x", L"", 4)})->uSignalTime, 3u);
    KWeatherSignal out;
    EXPECT_FALSE(GetMostSevereWarning({}, out));
    ASSERT_TRUE(GetMostSevereWarning({blue, orange2}, out));
    EXPECT_EQ(out.strSignalType, L"高温");
}

TEST(ForecastHistory, BlocksWhatWasShownToday) {
    ScratchFolder folder;
    // The two times are twenty minutes apart but on different dates. The warning is issued ten
    // minutes before the first, so its age cannot be what blocks it.
    const KTime evening(2025, 6, 14, 23, 50, 0);
    const KTime nextDay(2025, 6, 15, 0, 10, 0);
    const auto warning = Item(KForecastItem::kWarning, {Signal(L"暴雨", L"橙色", evening.GetTime() - 600)});

    KForecastHistory history(folder.path());
    history.Read();
    EXPECT_FALSE(history.IsBlocked(warning, evening));
    ASSERT_TRUE(history.Record(warning, evening));
    // A recorded warning blocks itself and also the holiday and weekend forecasts of that day. An
    // exception forecast, the red signal for the same type and a warning without signals all stay
    // free.
    EXPECT_TRUE(history.IsBlocked(warning, evening));
    EXPECT_TRUE(history.IsBlocked(Item(KForecastItem::kHoliday), evening));
    EXPECT_TRUE(history.IsBlocked(Item(KForecastItem::kWeekend), evening));
    EXPECT_FALSE(history.IsBlocked(Item(KForecastItem::kException), evening));
    EXPECT_FALSE(
        history.IsBlocked(Item(KForecastItem::kWarning, {Signal(L"暴雨", L"红色", evening.GetTime())}), evening));
    EXPECT_FALSE(history.IsBlocked(Item(KForecastItem::kWarning), evening));
    EXPECT_FALSE(history.IsBlocked(warning, nextDay));

    // A second object sees the block only through the file, which proves that Record has saved it.
    KForecastHistory reread(folder.path());
    reread.Read();
    EXPECT_TRUE(reread.IsBlocked(warning, evening));
    EXPECT_FALSE(reread.IsBlocked(warning, nextDay));

    // The new record takes the place of the warning. An exception blocks itself on that day but
    // not the weekend forecast.
    ASSERT_TRUE(reread.Record(Item(KForecastItem::kException), nextDay));
    EXPECT_TRUE(reread.IsBlocked(Item(KForecastItem::kException), nextDay));
    EXPECT_FALSE(reread.IsBlocked(Item(KForecastItem::kWeekend), nextDay));
}

TEST(ForecastHistory, BlocksOldSignals) {
    ScratchFolder folder;
    KForecastHistory history(folder.path());
    history.Read();
    const KTime now(2025, 6, 15, 12, 0, 0);
    // The limit is 12 hours unless the interval file sets another, and the limit itself already
    // blocks. A signal dated 12 hours ahead is blocked too, so the distance counts in both
    // directions.
    const struct {
        const char* what;
        int64_t age;
        const char* interval;
        bool blocked;
    } cases[] = {
        {"11 h 59 min", 12 * 3600 - 60, nullptr, false},
        {"12 h", 12 * 3600, nullptr, true},
        {"issued in 12 h", -12 * 3600, nullptr, true},
        {"2 h with 2", 2 * 3600, "[interval]\r\nforecast=2\r\n", true},
        {"1 h with 2", 3600, "[interval]\r\nforecast=2\r\n", false},
    };
    // The history object is created and read once before the loop, so a changed interval file has
    // to take effect at the next check. Deleting the file brings the default back.
    for (const auto& c : cases) {
        if (c.interval) {
            folder.Put(L"kforecastinterval.ini", c.interval);
        } else {
            DeleteFileW(history.IntervalPath().c_str());
        }
        const auto item = Item(KForecastItem::kWarning, {Signal(L"暴雨", L"黄色", now.GetTime() - c.age)});
        EXPECT_EQ(history.IsBlocked(item, now), c.blocked) << c.what;
    }
}

TEST(ForecastHistory, TheTwoStoresKeepEachOthersSections) {
    ScratchFolder folder;
    KIniFile ini;
    // Entries of both news sections stand in the file before either store opens it, and they have
    // to be there at the end.
    ini.SetString(L"news_showed", L"news_3", L"shown before");
    ini.SetString(L"news_history", L"news_cur_index", L"15");
    const std::wstring path = folder / L"forecast_history.ini";
    ASSERT_TRUE(ini.SaveFile(path.c_str(), rz::ini::kIniUtf16));

    KNewsHistory news(path);
    EXPECT_EQ(news.CurrentIndex(), 15);
    // Index 15 is the last slot: the id goes to news_15 and the index wraps to 0, so the second id
    // lands in news_0.
    ASSERT_TRUE(news.Add(L"https://example.invalid/n1"));
    EXPECT_EQ(news.CurrentIndex(), 0);
    KForecastHistory history(folder.path());
    ASSERT_TRUE(history.Record(Item(KForecastItem::kWeekend), KTime(2025, 6, 15)));
    // The news object was opened before Record wrote to the file. This later save must not put
    // back the state from before and lose the history section.
    ASSERT_TRUE(news.Add(L"https://example.invalid/n2"));

    KIniFile back;
    ASSERT_TRUE(back.LoadFile(path.c_str(), rz::ini::kIniUtf16));
    EXPECT_STREQ(back.GetString(L"news_history", L"news_15"), L"https://example.invalid/n1");
    EXPECT_STREQ(back.GetString(L"news_history", L"news_0"), L"https://example.invalid/n2");
    EXPECT_STREQ(back.GetString(L"news_showed", L"news_3"), L"shown before");
    EXPECT_EQ(back.GetString(L"history", L"time"), std::to_wstring(KTime(2025, 6, 15).GetTime()));
}

TEST(NewsHistory, RingWrapsAndDamagedIndexStartsOver) {
    const struct {
        const char* index;
        int start;
    } cases[] = {{"0", 0}, {"16", 0}, {"-1", 0}, {"99999999999", 0}, {"x", 0}, {"7", 7}};
    // An index outside 0 to 15, or one that is no number, starts at 0. Seventeen ids go into
    // sixteen slots, so the last, id16, overwrites the first. Starting at 7, the slots fill from 7
    // to 15 and 0 to 6, id16 lands in 7 and the next index is 8.
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::wstring path = folder / L"forecast_history.ini";
        KIniFile ini;
        // Each char is widened by itself, which is enough for the ASCII digits and signs used
        // here.
        ini.SetString(L"news_history", L"news_cur_index", std::wstring(c.index, c.index + strlen(c.index)));
        ASSERT_TRUE(ini.SaveFile(path.c_str(), rz::ini::kIniUtf16));
        KNewsHistory news(path);
        EXPECT_EQ(news.CurrentIndex(), c.start) << c.index;
        for (int i = 0; i < 17; ++i) news.Add(L"id" + std::to_wstring(i));
        EXPECT_EQ(news.Ids()[c.start], L"id16") << c.index;
        EXPECT_EQ(news.CurrentIndex(), (c.start + 1) % 16) << c.index;
    }
}
