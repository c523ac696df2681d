/*
 * Runs the weather side of the floating ball with a real window, real files and, in one test, a
 * real child process. Small tests first cover the start-up rule, the warning filter and the timer
 * periods. The larger ones build a suite folder, start the manager, pump window messages until the
 * owner hears of a success or a failure, and stop it again. The contents of the folder decide the
 * path: without the panel program the query runs in-process, with the fake program it goes through
 * that process and its exit code. Folders are created before the objects that use them and the
 * owner is told of the manager before it starts.
 */
#include "weather/float_weather_mgr.h"

#include "common/handle.h"
#include "common/module_path.h"
#include "common/process_util.h"
#include "common/text.h"
#include "support/object_window.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "weather/city_number.h"
#include "weather/weather_mgr_ex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using rz::test::ScratchFolder;
using rz::test::WaitFor;

namespace {

TEST(FloatWeatherMgr, CountsOnlyAnExplorerStartedWithinFiveMinutesAsStartUp) {
    struct Case {
        const wchar_t* image;
        int64_t ageSeconds;
        bool startup;
    };
    const Case cases[] = {
        {L"C:\\windows\\explorer.exe", 0, true},
        {L"C:\\Windows\\EXPLORER.EXE", 299, true},
        {L"C:\\windows\\explorer.exe", 300, false},
        {L"C:\\windows\\explorer.exe", 3600, false},
        {L"explorer.exe", 10, false},  // a bare name sits at position 0 and never counts
        {L"C:\\windows\\notepad.exe", 10, false},
    };
    // The image's start time is fixed at 1000000 and the present is moved away from it, so the age
    // alone varies: 299 seconds still counts as start-up, 300 no longer does.
    for (const auto& c : cases) {
        EXPECT_EQ(IsStartupExplorer(c.image, 1000000, 1000000 + c.ageSeconds), c.startup)
            << rz::WideToUtf8(c.image) << " " << c.ageSeconds;
    }
}

TEST(FloatWeatherMgr, ShowsEveryWarningButForestFireAndDryHotWind) {
    EXPECT_TRUE(IsShownWarningType(L"暴雨"));
    EXPECT_TRUE(IsShownWarningType(L"高温"));
    EXPECT_FALSE(IsShownWarningType(L"森林火险"));
    EXPECT_FALSE(IsShownWarningType(L"干热风"));
}

TEST(FloatWeatherMgr, ReadsItsThreeTimerPeriodsWithTheirDefaults) {
    ScratchFolder scratch;
    // A missing file must give usable periods, not zeros. In the second half forecast_elapse,
    // forecast_elapse1 and forecast_elapse2 fill startup, afterStartup and periodic in that order,
    // and values as small as 5 are taken as they stand.
    const FloatWeatherElapses none = FloatWeatherElapses::Read(scratch / L"missing.ini");
    EXPECT_EQ(none.startup, 120000u);
    EXPECT_EQ(none.afterStartup, 600000u);
    EXPECT_EQ(none.periodic, 1800000u);
    scratch.Put(L"float_test.ini", "[test]\r\nforecast_elapse=5\r\nforecast_elapse1=6\r\nforecast_elapse2=7\r\n");
    const FloatWeatherElapses set = FloatWeatherElapses::Read(scratch / L"float_test.ini");
    EXPECT_EQ(set.startup, 5u);
    EXPECT_EQ(set.afterStartup, 6u);
    EXPECT_EQ(set.periodic, 7u);
}

// The ball's window as the weather side sees it: a plain window whose messages go to the weather
// side first, counting the ball's air-quality refreshes.
class OwnerWindow : public IFloatWeatherOwner {
public:
    OwnerWindow() : m_window(rz::test::CreateObjectWindow(L"FloatWeatherOwner", Proc, this)) {}
    ~OwnerWindow() { ::DestroyWindow(m_window); }
    HWND WeatherWindow() override { return m_window; }
    // Any value but zero counts as a success. The counters are apart, so a test can require one to
    // rise while the other stays at 0.
    void UpdateAqiNum(int succeeded) override { (succeeded ? refreshed : failed)++; }
    // Empties the queue of the calling thread and returns without waiting, so it has to be called
    // again and again from the thread that created the window.
    void Pump() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }

    KFloatWeatherMgr* weather = nullptr;
    std::atomic<int> refreshed{0};
    std::atomic<int> failed{0};

private:
    // The result is returned only when the weather side says it handled the message; everything
    // else takes the default path. Both null checks are needed, since messages arrive before the
    // window is tied to its object and before a test sets the manager.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = rz::test::ObjectOfWindow<OwnerWindow>(window);
        LRESULT result = 0;
        if (self && self->weather && self->weather->ProcessWindowMessage(window, message, wParam, lParam, result))
            return result;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // Declared after the manager pointer on purpose: members are initialised in this order, so the
    // pointer is already null when the window is created and its first messages reach Proc.
    HWND m_window = nullptr;
};

// A suite folder with the in-process query library and the sample weather, but no weather panel
// program, so that the weather side queries in-process.
class InProcessFolder {
public:
    InProcessFolder() {
        // CopyFileW does not create folders, so both trees have to exist before the files are
        // copied.
        rz::CreateDirectoryTree(scratch / L"data");
        rz::CreateDirectoryTree(scratch / L"ressrc\\chs");
        const std::wstring suite = rz::test::SuiteFolder();
        for (const wchar_t* file : {L"ventorak.dll", L"data\\sample_weather.ini", L"ressrc\\chs\\citys.xml"})
            EXPECT_TRUE(::CopyFileW((suite + file).c_str(), (scratch / file).c_str(), FALSE)) << rz::WideToUtf8(file);
        cities.Load(scratch / L"ressrc\\chs\\citys.xml", 1);
    }
    ScratchFolder scratch;
    KCityNumber cities;
};

TEST(FloatWeatherMgr, QueriesInProcessWithoutThePanelProgramAndRefreshesTheBall) {
    InProcessFolder folder;
    KWeatherMgrEx panel(folder.scratch / L"");
    OwnerWindow owner;
    WeatherForecastFiles files;
    // The rules and holiday files named here are not copied into the folder. The test is about the
    // air-quality refresh and needs no forecast.
    files.rules = folder.scratch / L"ressrc\\chs\\forecastmsg.xml";
    files.holidays = folder.scratch / L"ressrc\\chs\\holiday.xml";
    files.historyFolder = folder.scratch / L"data\\";
    KFloatWeatherMgr weather(&owner, &panel, folder.scratch / L"", files, &folder.cities);
    owner.weather = &weather;
    weather.Init();
    EXPECT_TRUE(WaitFor([&] {
        // The waiting thread owns the window, so it has to dispatch messages itself while it waits
        // for the refresh.
        owner.Pump();
        return owner.refreshed > 0;
    }));
    EXPECT_EQ(owner.failed, 0);
    weather.Uninit();
}

// A suite folder whose weather panel program is the test's fake, with a good cache for the
// sample city, so that the ball starts with weather and then asks the program again.
class FailingPanelFolder {
public:
    // Lays out the folder in the order the programs need it: the retry setting, the plan the fake
    // reads, the fake under the panel's name, and last the cache. The plan is the text from the
    // test's case list.
    explicit FailingPanelFolder(const char* plan) {
        rz::CreateDirectoryTree(scratch / L"data");
        rz::CreateDirectoryTree(scratch / L"ressrc\\chs");
        scratch.Put(L"data\\float_test.ini", "[test]\r\nquery_weather_retry=50\r\n");
        scratch.Put(L"fake_panel.txt", plan);
        EXPECT_TRUE(::CopyFileW((rz::test::TestProgramFolder() + L"weather_panel_fake.exe").c_str(),
                                (scratch / L"sepolin.exe").c_str(), FALSE));
        KCityNumber noNumbers;
        KWeatherCache cache(scratch / L"ressrc\\chs\\weathercache.ini", &noNumbers);
        KWeatherData data;
        const rz::time::KTime now = rz::time::KTime::GetCurrentTime();
        // Seven consecutive days starting today, 86400 seconds apart, with dates such as
        // 2025-06-03. The first record has to be today's, because the test later asks for index 0.
        for (int i = 0; i < 7; ++i) {
            const rz::time::KTime date(now.GetTime() + i * 86400);
            KDayWeather day;
            day.strCurTime = rz::Format(L"%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
            day.strCity = L"北京";
            day.strTempHigh = L"15";
            day.strTempLow = L"3";
            day.strWeather = L"晴";
            day.strWind = L"北风";
            day.strWindLevel = L"3级";
            data.days.push_back(day);
        }
        data.timeCurrent = now;
        cache.Merge(L"北京", data);
        EXPECT_TRUE(cache.Write());
    }
    ~FailingPanelFolder() {
        // A program left hanging ends here, so that its folder can go.
        for (DWORD id : ProgramIds()) {
            // An id from the log may belong to another process by now, so the image path is
            // compared before anything is ended. The handle is opened first because an open handle
            // keeps the id from being given to a new process between the comparison and the end.
            rz::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
            if (!process || !rz::EqualsNoCase(rz::GetProcessPathById(id), scratch / L"sepolin.exe")) continue;
            ::TerminateProcess(process.get(), 1);
            ::WaitForSingleObject(process.get(), 10000);
        }
    }
    // The fake's log holds one process id per line. An empty list means that no program has
    // reported its start yet.
    [[nodiscard]] std::vector<DWORD> ProgramIds() const {
        std::istringstream log(rz::test::ReadFileBytes(scratch / L"fake_panel.log"));
        std::vector<DWORD> ids;
        for (std::string line; std::getline(log, line);) ids.push_back(DWORD(std::strtoul(line.c_str(), nullptr, 10)));
        return ids;
    }
    [[nodiscard]] WeatherForecastFiles Files() const {
        return {scratch / L"none.xml", scratch / L"none.xml", scratch / L"data\\"};
    }
    ScratchFolder scratch;
};

// Whatever the panel program does, and over a cache that is damaged meanwhile, the ball keeps the
// weather it started with, and the stop of the weather side and of the process-wide manager does
// not wait for a program that hangs.
TEST(FloatWeatherMgr, KeepsTheLastGoodWeatherAndStopsPromptlyWhenTheQueryFails) {
    enum class Heard { Failure, Success, Nothing };
    // Exit code 1 is the one that is heard as a success; 0 and a crash are heard as failures. The
    // damaged cache goes with the success, so the program reports new weather while the file holds
    // none, and the old weather has to survive that as well.
    const struct {
        const char* plan;
        bool damageCache;
        Heard heard;  // a failure comes after three runs that gave nothing
    } cases[] = {
        {"exit 0", false, Heard::Failure},
        {"crash", false, Heard::Failure},
        {"exit 1", true, Heard::Success},
        {"hang", false, Heard::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        FailingPanelFolder folder(c.plan);
        KWeatherMgrEx panel(folder.scratch / L"");
        // The good cache is read here, before a case damages it below.
        ASSERT_TRUE(panel.Init());
        OwnerWindow owner;
        KFloatWeatherMgr weather(&owner, &panel, folder.scratch / L"", folder.Files());
        owner.weather = &weather;
        weather.Init();
        ASSERT_TRUE(weather.IsStarted()) << "the cached weather counts from the start";
        if (c.damageCache) {
            // A UTF-16 byte order mark followed by single-byte text and an unclosed section name,
            // so the cache can no longer be read as the file it was.
            ASSERT_TRUE(
                rz::test::WriteFileBytes(folder.scratch / L"ressrc\\chs\\weathercache.ini", "\xFF\xFE[curweather\x00"));
        }
        weather.StartQuery(1);
        if (c.heard == Heard::Nothing) {
            // The program's id in the log proves that it is running. Without this wait the stop
            // could be timed before there was anything to hang on.
            EXPECT_TRUE(WaitFor([&] { return !folder.ProgramIds().empty(); }));
        } else {
            EXPECT_TRUE(WaitFor([&] {
                owner.Pump();
                return (c.heard == Heard::Failure ? owner.failed : owner.refreshed) > 0;
            }));
        }
        KDayWeather today;
        EXPECT_TRUE(panel.GetWeatherData(0, today));
        EXPECT_EQ(today.strWeather, L"晴");

        // The manager goes first because it holds a pointer to the panel. The unsigned difference
        // of two tick counts stays right even if the counter wraps between them.
        const DWORD started = ::GetTickCount();
        weather.Uninit();
        panel.Uninit();
        EXPECT_LT(::GetTickCount() - started, 5000u) << "the stop waited for the program";
    }
}

TEST(FloatWeatherMgr, AsksForNoTipForWeatherWithoutDays) {
    ScratchFolder scratch;
    OwnerWindow owner;
    // No panel and no city table are given: weather without days has to be turned down before
    // either is needed.
    KFloatWeatherMgr weather(&owner, nullptr, scratch / L"",
                             {scratch / L"none.xml", scratch / L"none.xml", scratch / L""});
    EXPECT_FALSE(weather.CheckShowForecast(KWeatherData{}));
}

}  // namespace
