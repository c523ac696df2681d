/*
 * Runs weather queries against a library, ventorak.dll, copied into a private folder, and checks
 * what they leave there: the cache file and the band's values, besides the ranking. KWeatherQuery
 * is used directly, with its queries between Init and Uninit, and answers by return value.
 * KWeatherQueryMgr works on a thread of its own between Start and Stop and answers through a
 * notify object. The last tests cover a query that never comes back from the library and a cache
 * mutex whose owner has ended.
 */
#include "weather/weather_query.h"

#include "common/handle.h"
#include "common/ini/ini_wrap_ex.h"
#include "common/module_path.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "weather/city_number.h"
#include "weather/weather_query_mgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using rz::test::ScratchFolder;
using rz::test::WaitFor;
using rz::time::KTime;

namespace {

std::wstring Today() {
    const KTime now = KTime::GetCurrentTime();
    return rz::Format(L"%04d-%02d-%02d", now.GetYear(), now.GetMonth(), now.GetDay());
}

// A suite folder of its own with the query library stand-in and the shipped sample and cities.
class LibraryFolder {
public:
    explicit LibraryFolder(bool withLibrary = true) {
        ::CreateDirectoryW((scratch / L"data").c_str(), nullptr);
        rz::CreateDirectoryTree(scratch / L"ressrc\\chs");
        const std::wstring suite = rz::test::SuiteFolder();
        EXPECT_FALSE(suite.empty());
        // Without the copy the query finds no library in its folder, which is how the failure
        // cases are set up.
        if (withLibrary) Copy(suite + L"ventorak.dll", L"ventorak.dll");
        Copy(suite + L"data\\sample_weather.ini", L"data\\sample_weather.ini");
        Copy(suite + L"ressrc\\chs\\citys.xml", L"ressrc\\chs\\citys.xml");
        sample = rz::test::ReadFileBytes(scratch / L"data\\sample_weather.ini");
    }
    void Copy(const std::wstring& from, const std::wstring& to) const {
        EXPECT_TRUE(::CopyFileW(from.c_str(), (scratch / to).c_str(), FALSE)) << rz::WideToUtf8(to);
    }
    // The shipped sample with the lines that hold `text` taken out.
    void DropSampleLines(const std::string& text) {
        std::string kept;
        size_t start = 0;
        // Goes line by line and matches the text anywhere in a line, so "aqi=" drops that entry
        // from every section that has it.
        while (start < sample.size()) {
            size_t end = sample.find('\n', start);
            // Points behind the newline, so each kept line brings its own break along; a last line
            // without one reaches to the end of the text.
            end = end == std::string::npos ? sample.size() : end + 1;
            const std::string line = sample.substr(start, end - start);
            if (line.find(text) == std::string::npos) kept += line;
            start = end;
        }
        // The shortened text becomes the new starting point, so several calls add up.
        sample = kept;
        scratch.Put(L"data\\sample_weather.ini", sample);
    }
    void RemoveSample() const { ::DeleteFileW((scratch / L"data\\sample_weather.ini").c_str()); }
    [[nodiscard]] std::wstring Band(const wchar_t* key) const {
        KIniWrapEx ini;
        // Loaded anew on each call, so that the value is the one now in the file.
        ini.LoadFile((scratch / L"ressrc\\chs\\trismereinfoUTF.ini").c_str(), rz::ini::kIniUtf16);
        return ini.GetString(L"weatherinfo", key, L"");
    }

    ScratchFolder scratch;
    // Queries and managers get a pointer to this, so the folder must outlive them.
    KCityNumber cities;
    std::string sample;
};

// The counters are atomic because the manager's thread raises them while the test polls.
class CountingNotify : public IWeatherQueryNotify {
public:
    void OnQueryWeatherSucceeded() override { ++succeeded; }
    void OnQueryWeatherFailed() override { ++failed; }
    std::atomic<int> succeeded{0};
    std::atomic<int> failed{0};
};

TEST(WeatherQuery, TakesTheSampleIntoTheCacheTheBandAndTheRanking) {
    LibraryFolder folder;
    // A file under the older name, which has to be gone at the end of the test.
    folder.scratch.Put(L"ressrc\\chs\\trismereinfo.ini", "old");
    KWeatherQuery query(folder.scratch.path(), &folder.cities);
    query.Init();
    // The third argument asks for the ranking too. The result adds 0x10000 for the ranking to 1
    // for the weather.
    EXPECT_EQ(query.Query(1, 0, 1), 0x10001);
    query.Uninit();

    KWeatherCacheBlock block;
    ASSERT_TRUE(ReadWeatherCache(folder.scratch / L"ressrc\\chs\\weathercache.ini", block, true));
    EXPECT_EQ(block.curcity, L"北京");
    EXPECT_EQ(block.curcitynum, L"10101");
    EXPECT_EQ(block.curday, Today());
    ASSERT_EQ(block.data.days.size(), 7u);
    // The index must lead to the entry with today's date, wherever it stands in the week.
    EXPECT_EQ(block.data.days[size_t(block.data.nTodayIndex)].strCurTime, Today());
    ASSERT_EQ(block.data.signals.size(), 1u);
    EXPECT_EQ(block.data.signals[0].strSignalLevel, L"橙色");
    EXPECT_EQ(block.ranking.best.size(), 3u);
    EXPECT_EQ(block.ranking.worst.size(), 3u);

    EXPECT_EQ(folder.Band(L"city"), L"北京");
    EXPECT_EQ(folder.Band(L"temprange"), L"3/15");
    EXPECT_EQ(folder.Band(L"weather"), L"晴转多云");
    EXPECT_EQ(folder.Band(L"aqishow"), L"65");
    EXPECT_FALSE(rz::FileExists(folder.scratch / L"ressrc\\chs\\trismereinfo.ini"));
}

TEST(WeatherQuery, AnswersFromAFreshCacheWithoutTheLibraryAndFromTheFileAfterARestart) {
    LibraryFolder folder;
    {
        KWeatherQuery query(folder.scratch.path(), &folder.cities);
        query.Init();
        // Locating stores the sample city, so that the cache is read back for it.
        ASSERT_EQ(query.Query(0, 1, 0), 1);
        // With the sample gone the library has nothing to deliver, so the 1 from the next query
        // must come from the cache.
        folder.RemoveSample();
        EXPECT_EQ(query.Query(1, 0, 0), 1);
        query.Uninit();
    }
    // A new object has nothing in memory, so its city and its answer have to come from the file.
    KWeatherQuery restarted(folder.scratch.path(), &folder.cities);
    restarted.Init();
    EXPECT_EQ(restarted.GetCurrentCity(), L"北京");
    EXPECT_EQ(restarted.Query(1, 0, 0), 1);
    KDayWeather day;
    EXPECT_TRUE(restarted.Cache().GetDayRecord(L"北京", day));
    restarted.Uninit();
}

TEST(WeatherQuery, FailsWithoutALibraryOrASampleAndKeepsWhatItCannotRenew) {
    const struct {
        const char* what;
        bool library;
        const char* dropped;  // lines taken out of the sample
        int result;
    } cases[] = {
        {"no library", false, nullptr, 0},
        {"incomplete week", true, "windlevel=", 0},
        {"no worst cities", true, "worst", 1},
    };
    for (const auto& c : cases) {
        LibraryFolder folder(c.library);
        if (c.dropped) folder.DropSampleLines(c.dropped);
        KWeatherQuery query(folder.scratch.path(), &folder.cities);
        query.Init();
        // Weather and ranking succeed separately. Without the worst cities the week is still
        // complete and the result is 1 instead of 0x10001, while an incomplete week gives 0.
        EXPECT_EQ(query.Query(0, 0, 1), c.result) << c.what;
        // Half a ranking is not kept either: when the worst cities are missing, the best ones are
        // left out as well.
        EXPECT_TRUE(query.Cache().Ranking().best.empty()) << c.what;
        query.Uninit();
    }
}

TEST(WeatherQuery, BandShowsNoAirQualityAsMinusOne) {
    LibraryFolder folder;
    folder.DropSampleLines("aqi=");
    KWeatherQuery query(folder.scratch.path(), &folder.cities);
    query.Init();
    // Air quality is optional: without it the query still succeeds, unlike one with an incomplete
    // week.
    ASSERT_EQ(query.Query(0, 0, 0), 1);
    EXPECT_EQ(folder.Band(L"aqishow"), L"-1");
    query.Uninit();
}

TEST(WeatherQueryMgr, ReportsEachQueryAndStops) {
    for (const bool library : {true, false}) {
        LibraryFolder folder(library);
        CountingNotify notify;
        KWeatherQueryMgr manager(folder.scratch.path(), &folder.cities);
        ASSERT_TRUE(manager.Start(&notify));
        // Starting a manager that already runs succeeds too.
        EXPECT_TRUE(manager.Start(&notify));
        manager.PostQuery(1);
        manager.PostQuery(0);
        // A failed query is reported just like a successful one, so the sum reaches 2 with and
        // without the library.
        ASSERT_TRUE(WaitFor([&] { return notify.succeeded + notify.failed == 2; })) << library;
        EXPECT_EQ(notify.succeeded, library ? 2 : 0);
        EXPECT_TRUE(manager.Stop());
        EXPECT_FALSE(manager.IsRunning());
    }
}

}  // namespace

namespace {

rz::UniqueHandle FixtureEvent(const wchar_t* name) {
    const std::wstring full =
        std::wstring(L"kgp_weather_fixture_") + name + L"_" + std::to_wstring(::GetCurrentProcessId());
    // A manual-reset event stays set once it is set, so waiting for it does not use up the signal.
    // The process id in the name keeps test programs that run at the same time apart.
    return rz::UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, full.c_str()));
}

TEST(WeatherQueryMgr, LeavesAQueryStuckInTheLibraryBehindAndNeverNotifiesAfterStop) {
    LibraryFolder folder(false);
    folder.Copy(rz::test::TestProgramFolder() + L"stuck_weather_library\\ventorak.dll", L"ventorak.dll");
    const rz::UniqueHandle entered = FixtureEvent(L"entered");
    const rz::UniqueHandle release = FixtureEvent(L"release");
    const rz::UniqueHandle released = FixtureEvent(L"released");
    // Declared outside the block, like the folder: the stuck thread outlives the manager, so what
    // it may still use must live longer.
    CountingNotify notify;
    {
        KWeatherQueryMgr manager(folder.scratch.path(), &folder.cities);
        ASSERT_TRUE(manager.Start(&notify));
        manager.PostQuery(0);
        // Makes sure that the query is inside the library before Stop is tried; otherwise Stop
        // could succeed.
        ASSERT_EQ(::WaitForSingleObject(entered.get(), 30000), WAIT_OBJECT_0);
        // The query cannot end before `release` is set, so Stop gives up after its 50 ms and
        // returns false.
        EXPECT_FALSE(manager.Stop(50));
        // The library stays loaded under the thread.
        EXPECT_EQ(::WaitForSingleObject(released.get(), 0), WAIT_TIMEOUT);
    }
    ::SetEvent(release.get());
    // The thread finishes its query, skips the notify target and then lets the library go.
    ASSERT_EQ(::WaitForSingleObject(released.get(), 30000), WAIT_OBJECT_0);
    // The library is let go only after the point where the target would be called, so no late call
    // can follow this check.
    EXPECT_EQ(notify.succeeded + notify.failed, 0);
}

}  // namespace

namespace {

TEST(WeatherQuery, WritesTheCacheUnderAnAbandonedMutex) {
    LibraryFolder folder;
    // Keeps the mutex in existence after the thread below has closed its handle, so that the query
    // meets the abandoned one.
    rz::UniqueHandle keep(::CreateMutexW(nullptr, FALSE, kWeatherCacheMutexName));
    KWeatherQuery query(folder.scratch.path(), &folder.cities);
    query.Init();
    std::thread([] {
        const HANDLE mutex = ::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kWeatherCacheMutexName);
        ::WaitForSingleObject(mutex, INFINITE);
        ::CloseHandle(mutex);
    }).join();
    // The query has to take WAIT_ABANDONED as ownership; treating it as a failure would leave the
    // cache unwritten.
    EXPECT_EQ(query.Query(0, 0, 0), 1);
    query.Uninit();
    KWeatherCacheBlock block;
    ASSERT_TRUE(ReadWeatherCache(folder.scratch / L"ressrc\\chs\\weathercache.ini", block, false));
    EXPECT_EQ(block.curcity, L"北京");
    DWORD waited = WAIT_FAILED;
    std::thread([&] {
        waited = ::WaitForSingleObject(keep.get(), 0);
        if (waited == WAIT_OBJECT_0) ::ReleaseMutex(keep.get());
    }).join();
    // WAIT_OBJECT_0 instead of WAIT_ABANDONED or a timeout shows that the mutex was properly
    // released after the write.
    EXPECT_EQ(waited, DWORD(WAIT_OBJECT_0));
}

}  // namespace
