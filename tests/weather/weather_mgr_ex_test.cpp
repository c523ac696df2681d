/*
 * Runs the weather manager on a private folder in which a program named sepolin.exe plays the
 * weather panel. A test puts a program and usually a cache into the folder, starts the manager on
 * it, posts queries and waits until the sink has counted the answers; what the manager now holds
 * is then read through its getters. The fake program logs its runs, and the tests take command
 * lines and process ids from that log. Folder and sink are declared before the manager, so that
 * the manager is stopped while both still exist.
 */
#include "weather/weather_mgr_ex.h"

#include "common/handle.h"
#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/process_util.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "weather/city_number.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

using rz::test::ScratchFolder;
using rz::test::WaitFor;
using rz::time::KTime;

namespace {

std::wstring DateFromToday(int days) {
    const KTime now = KTime::GetCurrentTime();
    // Aims at noon, so that a day of 23 or 25 hours at a clock change cannot move the result to a
    // neighbouring date. For days = 1 the offset from midnight is 86400 + 43200 = 129600 seconds.
    const KTime day(KTime(now.GetYear(), now.GetMonth(), now.GetDay()).GetTime() + days * 86400 + 12 * 3600);
    return rz::Format(L"%04d-%02d-%02d", day.GetYear(), day.GetMonth(), day.GetDay());
}

// Records every answer; while `hold` is set, a call waits inside until it is released.
class RecordingSink : public IKWeatherChangeNotify {
public:
    void NotifyCityWeatherChanged(const wchar_t* city, int result, KWeatherData* data) override {
        inCall = true;
        entered = true;
        while (hold && !released) ::Sleep(1);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Stored as a string of its own, so the entry does not depend on how long the caller's
            // pointer stays valid.
            cities.push_back(city);
            results.push_back(result);
            // An answer without data is recorded as 0 days, which keeps the three lists equally
            // long.
            days.push_back(data ? data->days.size() : 0);
        }
        inCall = false;
        // Raised last: a test that sees the new count finds the entry complete in the lists and
        // inCall already cleared.
        ++answers;
    }
    void NotifyAqiRankChanged(const wchar_t*, int, KAqiRankData*) override {}

    // Hands out a copy made under the lock, because answers come in on another thread while the
    // test compares.
    std::vector<int> Results() {
        std::lock_guard<std::mutex> lock(m_lock);
        return results;
    }
    std::vector<std::wstring> Cities() {
        std::lock_guard<std::mutex> lock(m_lock);
        return cities;
    }

    std::atomic<int> answers{0};
    std::atomic<bool> hold{false};
    std::atomic<bool> released{false};
    // Stays true after the first call, whereas inCall falls back to false when a call ends.
    std::atomic<bool> entered{false};
    std::atomic<bool> inCall{false};

private:
    std::mutex m_lock;
    std::vector<std::wstring> cities;
    std::vector<int> results;
    std::vector<size_t> days;
};

// A suite folder of its own: settings with a short retry, and one of the weather panel programs.
class PanelFolder {
public:
    PanelFolder() {
        ::CreateDirectoryW((scratch / L"data").c_str(), nullptr);
        rz::CreateDirectoryTree(scratch / L"ressrc\\chs");
        scratch.Put(L"data\\float_test.ini", "[test]\r\nquery_weather_retry=50\r\n");
    }
    // The body runs before the `scratch` member is destroyed, so the log with the process ids can
    // still be read here.
    ~PanelFolder() {
        // A program left hanging by a test ends here, so that its folder can go.
        for (DWORD id : ProgramIds()) {
            // Windows reuses process ids, so a logged id may by now belong to a foreign process.
            // Only a process whose path is this folder's own sepolin.exe is ended.
            if (!rz::EqualsNoCase(rz::GetProcessPathById(id), scratch / L"sepolin.exe")) continue;
            // SYNCHRONIZE is needed for the wait below: TerminateProcess returns before the
            // process is really gone, and until then its program file cannot be deleted.
            rz::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
            if (!process) continue;
            ::TerminateProcess(process.get(), 1);
            ::WaitForSingleObject(process.get(), 10000);
        }
    }

    // The fake program that does what `plan` says ("exit N", "hang", "crash").
    void UseFake(const std::string& plan) {
        ASSERT_TRUE(::CopyFileW((rz::test::TestProgramFolder() + L"weather_panel_fake.exe").c_str(),
                                (scratch / L"sepolin.exe").c_str(), FALSE));
        SetPlan(plan);
    }
    // May be called between runs. A test can thus start with a hanging program and have the later
    // runs end by themselves.
    void SetPlan(const std::string& plan) const { scratch.Put(L"fake_panel.txt", plan); }

    // The stand-in with the shipped sample weather and cities.
    void UseStandIn() {
        const std::wstring suite = rz::test::SuiteFolder();
        ASSERT_FALSE(suite.empty());
        ASSERT_TRUE(::CopyFileW((suite + L"sepolin.exe").c_str(), (scratch / L"sepolin.exe").c_str(), FALSE));
        ASSERT_TRUE(::CopyFileW((suite + L"data\\sample_weather.ini").c_str(),
                                (scratch / L"data\\sample_weather.ini").c_str(), FALSE));
        ASSERT_TRUE(::CopyFileW((suite + L"ressrc\\chs\\citys.xml").c_str(),
                                (scratch / L"ressrc\\chs\\citys.xml").c_str(), FALSE));
    }

    // The command lines the fake was started with, oldest first.
    std::vector<std::string> CommandLines() const { return Column(false); }
    // Holds one id for each logged run, ended or not, so its size also tells how many runs have
    // begun.
    std::vector<DWORD> ProgramIds() const {
        std::vector<DWORD> ids;
        for (const std::string& id : Column(true)) ids.push_back(DWORD(std::stoul(id)));
        return ids;
    }

    // A cache whose current city has a week from today and one warning.
    void WriteGoodCache(const wchar_t* city = L"北京") const {
        KCityNumber noNumbers;
        KWeatherCache cache(CachePath(), &noNumbers);
        KWeatherData data;
        // The dates go from today (i = 0) to six days ahead (i = 6), so day index 6 is the last
        // one a reader can get and 7 fails.
        for (int i = 0; i < 7; ++i) {
            KDayWeather day;
            day.strCurTime = DateFromToday(i);
            day.strCity = city;
            day.strTempHigh = L"20";
            day.strTempLow = L"10";
            day.strWeather = L"晴";
            day.strWind = L"北风";
            day.strWindLevel = L"2级";
            data.days.push_back(day);
        }
        KWeatherSignal signal;
        signal.strSignalType = L"暴雨";
        signal.strSignalLevel = L"黄色";
        data.signals.push_back(signal);
        data.timeCurrent = KTime::GetCurrentTime();
        cache.Merge(city, data);
        ASSERT_TRUE(cache.Write());
    }
    [[nodiscard]] std::wstring CachePath() const { return scratch / L"ressrc\\chs\\weathercache.ini"; }

    ScratchFolder scratch;

private:
    // A log line is a process id, a blank and the command line. "4711 /queryweather: /locate"
    // gives "4711" for ids and "/queryweather: /locate" otherwise, because only the first blank
    // separates.
    std::vector<std::string> Column(bool ids) const {
        std::istringstream log(rz::test::ReadFileBytes(scratch / L"fake_panel.log"));
        std::vector<std::string> values;
        std::string line;
        while (std::getline(log, line)) {
            const size_t blank = line.find(' ');
            // The log may be read while a program is writing to it; a line that has no blank yet
            // is passed over and found by a later poll.
            if (blank == std::string::npos) continue;
            values.push_back(ids ? line.substr(0, blank) : line.substr(blank + 1));
        }
        return values;
    }
};

// Stops the manager even when an assertion ends the test early.
struct RunningManager {
    // Init runs here, so a cache that the manager should find at its start has to be in the folder
    // before this object is made.
    explicit RunningManager(const PanelFolder& folder) : manager(folder.scratch.path()) { manager.Init(); }
    ~RunningManager() { manager.Uninit(); }
    KWeatherMgrEx manager;
};

// An exit code counts only if it could be read and is a possible answer. 0x10001 passes unchanged,
// with weather in the low word and ranking in the high one, while the crash code 0xC0000005 and
// STILL_ACTIVE, which the system reports for a running process, become 0.
TEST(WeatherPanelResult, CountsOnlyAnAnswerOfTheProgram) {
    const struct {
        const char* what;
        bool read;
        DWORD code;
        uint32_t result;
    } cases[] = {
        {"not started", false, 0, 0},     {"failed", true, 0, 0},
        {"weather", true, 1, 1},          {"weather and ranking", true, 0x10001, 0x10001},
        {"crashed", true, 0xC0000005, 0}, {"still running", true, STILL_ACTIVE, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WeatherPanelResult(c.read, c.code), c.result) << c.what;
}

TEST(WeatherPanelResult, BuildsTheQueryCommandLine) {
    EXPECT_EQ(WeatherPanelCommandLine(false, false, false), L"/queryweather:");
    // `force` follows the colon directly, while the options are each set off by a blank.
    EXPECT_EQ(WeatherPanelCommandLine(true, false, false), L"/queryweather:force");
    EXPECT_EQ(WeatherPanelCommandLine(false, true, true), L"/queryweather: /locate /aqirank");
}

TEST(WeatherMgrEx, QueriesTheSampleWeatherAndShowsItAtOnceAfterARestart) {
    PanelFolder folder;
    folder.UseStandIn();
    RecordingSink sink;
    {
        RunningManager running(folder);
        KDayWeather day;
        // The folder has no cache yet, so even today is missing.
        EXPECT_FALSE(running.manager.GetWeatherData(0, day));
        running.manager.PostQuery(&sink, 1);
        ASSERT_TRUE(WaitFor([&] { return sink.answers == 1; }));
        // 0 reports success; a query whose runs have all failed reports -1.
        EXPECT_EQ(sink.Results(), std::vector<int>{0});
        EXPECT_EQ(sink.Cities(), std::vector<std::wstring>{L"北京"});
    }
    // No query is posted to this second manager, so all it returns comes from the cache file that
    // the first one's query left behind.
    RunningManager restarted(folder);
    KDayWeather today, tomorrow;
    ASSERT_TRUE(restarted.manager.GetWeatherData(0, today));
    ASSERT_TRUE(restarted.manager.GetWeatherData(1, tomorrow));
    EXPECT_EQ(today.strCurTime, DateFromToday(0));
    EXPECT_EQ(tomorrow.strCurTime, DateFromToday(1));
    EXPECT_EQ(today.strCity, L"北京");
    EXPECT_FALSE(today.strWeatherDay.empty());
    EXPECT_EQ(restarted.manager.GetCurCity(), L"北京");
    EXPECT_EQ(restarted.manager.GetCurCityNumber(), L"10101");
    std::vector<KWeatherSignal> signals;
    restarted.manager.GetSignalList(signals);
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].strSignalLevel, L"橙色");
}

TEST(WeatherMgrEx, AnswersAFailureAfterThreeFailedRunsAndKeepsTheLastWeather) {
    const struct {
        const char* what;
        const char* plan;  // null: no program at all
    } cases[] = {{"exit 0", "exit 0"}, {"crash", "crash"}, {"missing", nullptr}};
    for (const auto& c : cases) {
        PanelFolder folder;
        if (c.plan) folder.UseFake(c.plan);
        folder.WriteGoodCache();
        RecordingSink sink;
        RunningManager running(folder);
        running.manager.PostQuery(&sink, 0);
        ASSERT_TRUE(WaitFor([&] { return sink.answers == 1; })) << c.what;
        EXPECT_EQ(sink.Results(), std::vector<int>{-1}) << c.what;
        // Without a program nobody writes the log, so the runs can be counted only for the other
        // two cases.
        if (c.plan) {
            const std::vector<std::string> lines = folder.CommandLines();
            ASSERT_EQ(lines.size(), 3u) << c.what;
            // No query has succeeded yet, hence /locate; the 0 passed to PostQuery leaves out
            // `force`.
            EXPECT_EQ(lines[0], "/queryweather: /locate") << c.what;
        }
        KDayWeather day;
        // The failed runs must not clear what the manager read from the good cache at its start.
        EXPECT_TRUE(running.manager.GetWeatherData(0, day)) << c.what;

        // The next failure starts a new round of three.
        running.manager.PostQuery(&sink, 0);
        ASSERT_TRUE(WaitFor([&] { return sink.answers == 2; })) << c.what;
        if (c.plan) {
            // 3 + 3 runs: the count of failures starts again with each request instead of carrying
            // over.
            EXPECT_EQ(folder.CommandLines().size(), 6u) << c.what;
        }
    }
}

TEST(WeatherMgrEx, LocatesOnlyUntilTheFirstSuccess) {
    PanelFolder folder;
    // Exit code 1 is the answer for weather without ranking, so each run counts as a success.
    folder.UseFake("exit 1");
    folder.WriteGoodCache();
    RecordingSink sink;
    RunningManager running(folder);
    running.manager.PostQuery(&sink, 1);
    running.manager.PostQuery(&sink, 0);
    ASSERT_TRUE(WaitFor([&] { return sink.answers == 2; }));
    // The first request asks for force and locates as well. After its success the second carries
    // neither, and two lines for two requests show that a success is not repeated.
    EXPECT_EQ(folder.CommandLines(), (std::vector<std::string>{"/queryweather:force /locate", "/queryweather:"}));
    EXPECT_EQ(sink.Results(), (std::vector<int>{0, 0}));
}

TEST(WeatherMgrEx, ADamagedOrEmptyCacheKeepsTheLastGoodWeather) {
    for (const bool garbage : {true, false}) {
        PanelFolder folder;
        folder.UseFake("exit 1");
        folder.WriteGoodCache();
        RecordingSink sink;
        // The manager must start before the file is spoiled: it keeps the weather it has in
        // memory, and that comes from the good cache.
        RunningManager running(folder);
        if (garbage) {
            // The first two bytes are the mark of UTF-16 text, but single-byte characters follow,
            // so no section or key can be found.
            ASSERT_TRUE(rz::test::WriteFileBytes(folder.CachePath(), "\xFF\xFEnot an ini file at all"));
        } else {
            // A current city without any days.
            KIniFile ini;
            // Names a different city from the good cache, so that taking over this file would show
            // in GetCurCity below.
            ini.SetString(L"curweather", L"curcity", L"上海");
            ASSERT_TRUE(ini.SaveFile(folder.CachePath().c_str(), rz::ini::kIniUtf16));
        }
        // The program reports success, which makes the manager read the file again; the answer
        // comes after that, so the getters show the outcome.
        running.manager.PostQuery(&sink, 0);
        ASSERT_TRUE(WaitFor([&] { return sink.answers == 1; })) << garbage;
        KDayWeather day;
        ASSERT_TRUE(running.manager.GetWeatherData(0, day)) << garbage;
        EXPECT_EQ(day.strCurTime, DateFromToday(0)) << garbage;
        EXPECT_EQ(running.manager.GetCurCity(), L"北京") << garbage;
    }
}

TEST(WeatherMgrEx, StopsWhileTheProgramHangsAndAnswersNobody) {
    PanelFolder folder;
    folder.UseFake("hang");
    RecordingSink sink;
    {
        RunningManager running(folder);
        running.manager.PostQuery(&sink, 0);
        // Once the run is in the log the manager is in the middle of a query, and leaving this
        // block calls Uninit in just that state.
        ASSERT_TRUE(WaitFor([&] { return folder.ProgramIds().size() == 1; }));
    }
    EXPECT_EQ(sink.answers, 0);
    // The program was left running.
    rz::UniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, folder.ProgramIds()[0]));
    ASSERT_TRUE(process);
    // A wait of zero only asks for the state: WAIT_TIMEOUT means that the process is still
    // running.
    EXPECT_EQ(::WaitForSingleObject(process.get(), 0), WAIT_TIMEOUT);
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), 10000);
}

TEST(WeatherMgrEx, RemovedSinkIsNotCalledByQueuedRequests) {
    PanelFolder folder;
    folder.UseFake("hang");
    folder.WriteGoodCache();
    RecordingSink kept, removed;
    RunningManager running(folder);
    running.manager.PostQuery(&kept, 0);
    // The first query now occupies the manager, so the next two requests stay queued until the
    // hanging program is ended.
    ASSERT_TRUE(WaitFor([&] { return folder.ProgramIds().size() == 1; }));
    running.manager.PostQuery(&removed, 0);
    running.manager.RemoveSink(&removed);
    running.manager.PostQuery(&kept, 0);

    // Has to change before the program is ended, or the next run would read "hang" again.
    folder.SetPlan("exit 1");
    rz::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, folder.ProgramIds()[0]));
    ASSERT_TRUE(process);
    ::TerminateProcess(process.get(), 1);
    ASSERT_TRUE(WaitFor([&] { return kept.answers == 2; }));
    // Three requests, one run each: the removed sink's query still runs, but its answer goes to
    // nobody. The terminated run ends with code 1, which counts as success, so it is not repeated.
    EXPECT_EQ(folder.CommandLines().size(), 3u);
    EXPECT_EQ(removed.answers, 0);
}

TEST(WeatherMgrEx, RemovingASinkWaitsForItsCallInProgress) {
    PanelFolder folder;
    folder.UseFake("exit 1");
    folder.WriteGoodCache();
    RecordingSink sink;
    // Set before the query is posted, so that the very first call is caught and held inside the
    // sink.
    sink.hold = true;
    RunningManager running(folder);
    running.manager.PostQuery(&sink, 0);
    ASSERT_TRUE(WaitFor([&] { return sink.entered.load(); }));
    std::atomic<bool> removing{false};
    // RemoveSink blocks the test's own thread while the call is held, so another thread has to
    // release it. It waits for `removing`, which is set directly before RemoveSink.
    std::thread releaser([&] {
        (void)WaitFor([&] { return removing.load(); });
        sink.released = true;
    });
    removing = true;
    running.manager.RemoveSink(&sink);
    // Checked without any waiting: once RemoveSink returns, no call may be running, so that the
    // owner can destroy the sink at once.
    EXPECT_FALSE(sink.inCall);
    EXPECT_EQ(sink.answers, 1);
    releaser.join();
}

TEST(WeatherMgrEx, RereadsTheCacheWhenTheWeatherChangedElsewhere) {
    PanelFolder folder;
    RunningManager running(folder);
    // A child of HWND_MESSAGE is a message-only window: it is never shown and gets no broadcasts,
    // just what is sent or posted to it.
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    running.manager.SetNotifyWindow(window);
    // Written after Init, as another process would do it; the manager learns of it only through
    // SignalPost.
    folder.WriteGoodCache(L"上海");
    running.manager.SignalPost();
    MSG msg{};
    ASSERT_TRUE(WaitFor([&] {
        // A posted message stays in the queue until it is taken out, so polling cannot miss it.
        // Its arrival is the sign that the new cache has been read.
        return ::PeekMessageW(&msg, window, WM_GLIDEPAD_WEATHER_POSTED, WM_GLIDEPAD_WEATHER_POSTED, PM_REMOVE) != FALSE;
    }));
    EXPECT_EQ(running.manager.GetCurCity(), L"上海");
    KDayWeather day;
    EXPECT_TRUE(running.manager.GetWeatherData(6, day));
    EXPECT_FALSE(running.manager.GetWeatherData(7, day));
    ::DestroyWindow(window);
}

}  // namespace

namespace {

// Leaves the cache mutex abandoned by a thread that ended while holding it; `keep` holds the
// mutex open meanwhile, so that it outlives the thread.
void AbandonCacheMutex(rz::UniqueHandle& keep) {
    // A named mutex disappears with its last handle. Without `keep`, closing the thread's handle
    // would destroy it, and the next user would get a new, free one.
    if (!keep) keep.reset(::CreateMutexW(nullptr, FALSE, kWeatherCacheMutexName));
    std::thread([] {
        // The thread takes the mutex and ends without releasing it. The next successful wait then
        // returns WAIT_ABANDONED, which grants ownership just like WAIT_OBJECT_0.
        const HANDLE mutex = ::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kWeatherCacheMutexName);
        ::WaitForSingleObject(mutex, INFINITE);
        ::CloseHandle(mutex);
    }).join();
}

TEST(WeatherMgrEx, ReadsTheCacheUnderAnAbandonedMutex) {
    PanelFolder folder;
    folder.WriteGoodCache();
    rz::UniqueHandle keep;
    // Done right before the manager starts, because the first wait that gets the mutex also clears
    // its abandoned state.
    AbandonCacheMutex(keep);
    RunningManager running(folder);
    KDayWeather day;
    EXPECT_TRUE(running.manager.GetWeatherData(0, day));
    // Released again: a second reader is not shut out.
    DWORD waited = WAIT_FAILED;
    // The owner of a mutex can take it again at any time, so only a different thread can tell
    // whether it is free.
    std::thread([&] {
        waited = ::WaitForSingleObject(keep.get(), 0);
        // Releases what the probe took, or this thread would leave the mutex abandoned in its
        // turn.
        if (waited == WAIT_OBJECT_0) ::ReleaseMutex(keep.get());
    }).join();
    EXPECT_EQ(waited, DWORD(WAIT_OBJECT_0));
}

}  // namespace

namespace {

// Returns the exit code of the finished program, or DWORD(-1) if it could not be started, a value
// that no test here expects.
DWORD RunPanel(const PanelFolder& folder, const std::wstring& arguments) {
    std::wstring line = rz::BuildRunCommandLine(folder.scratch / L"sepolin.exe", arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    // CreateProcessW may write to the command line it is given, so it gets the buffer of a string
    // that can be changed.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return DWORD(-1);
    rz::UniqueHandle process(started.hProcess);
    rz::UniqueHandle thread(started.hThread);
    ::WaitForSingleObject(process.get(), INFINITE);
    DWORD code = DWORD(-1);
    ::GetExitCodeProcess(process.get(), &code);
    return code;
}

TEST(WeatherPanelStandIn, WritesTheSampleForItsQueryAndNothingElse) {
    const struct {
        const wchar_t* arguments;
        DWORD code;
        bool ranking;
    } cases[] = {
        {L"/queryweather: /locate", 1, false},
        {L"/queryweather:force /aqirank", 0x10001, true},
        {L"/weatherpanel /src:18", 0, false},
    };
    for (const auto& c : cases) {
        PanelFolder folder;
        folder.UseStandIn();
        EXPECT_EQ(RunPanel(folder, c.arguments), c.code) << rz::WideToUtf8(c.arguments);
        KWeatherCacheBlock block;
        // Each case has a fresh folder without a cache, so a readable one must come from this run.
        // Exit code 0 has to go with no cache at all.
        EXPECT_EQ(ReadWeatherCache(folder.CachePath(), block, true), c.code != 0) << rz::WideToUtf8(c.arguments);
        EXPECT_EQ(block.ranking.best.size(), c.ranking ? 3u : 0u) << rz::WideToUtf8(c.arguments);
    }
}

TEST(WeatherPanelStandIn, AnIncompleteSampleWritesNothing) {
    PanelFolder folder;
    folder.UseStandIn();
    folder.WriteGoodCache(L"上海");
    const std::string before = rz::test::ReadFileBytes(folder.CachePath());
    // Replaces the sample by one that has a city but just a single value of one day.
    folder.scratch.Put(L"data\\sample_weather.ini", "[city]\r\nname=北京\r\n[day0]\r\nhigh=3\r\n");
    EXPECT_EQ(RunPanel(folder, L"/queryweather:"), 0u);
    // Compared byte by byte: not even the earlier cache of another city may be touched by the
    // failed query.
    EXPECT_EQ(rz::test::ReadFileBytes(folder.CachePath()), before);
}

}  // namespace
