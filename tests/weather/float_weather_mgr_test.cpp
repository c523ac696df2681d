#include "weather/float_weather_mgr.h"

#include "common/module_path.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "weather/city_number.h"
#include "weather/weather_mgr_ex.h"

#include <gtest/gtest.h>

#include <atomic>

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
    OwnerWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"FloatWeatherOwner";
        ::RegisterClassW(&windowClass);
        m_window = ::CreateWindowExW(0, L"FloatWeatherOwner", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~OwnerWindow() { ::DestroyWindow(m_window); }
    HWND WeatherWindow() override { return m_window; }
    void UpdateAqiNum(int succeeded) override { (succeeded ? refreshed : failed)++; }
    void Pump() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }

    KFloatWeatherMgr* weather = nullptr;
    std::atomic<int> refreshed{0};
    std::atomic<int> failed{0};

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<OwnerWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        LRESULT result = 0;
        if (self && self->weather && self->weather->ProcessWindowMessage(window, message, wParam, lParam, result))
            return result;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND m_window = nullptr;
};

// A suite folder with the in-process query library and the sample weather, but no weather panel
// program, so that the weather side queries in-process.
class InProcessFolder {
public:
    InProcessFolder() {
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
    files.rules = folder.scratch / L"ressrc\\chs\\forecastmsg.xml";
    files.holidays = folder.scratch / L"ressrc\\chs\\holiday.xml";
    files.historyFolder = folder.scratch / L"data\\";
    KFloatWeatherMgr weather(&owner, &panel, folder.scratch / L"", files, &folder.cities);
    owner.weather = &weather;
    weather.Init();
    EXPECT_TRUE(WaitFor([&] {
        owner.Pump();
        return owner.refreshed > 0;
    }));
    EXPECT_EQ(owner.failed, 0);
    weather.Uninit();
}

TEST(FloatWeatherMgr, AsksForNoTipForWeatherWithoutDays) {
    ScratchFolder scratch;
    OwnerWindow owner;
    KFloatWeatherMgr weather(&owner, nullptr, scratch / L"",
                             {scratch / L"none.xml", scratch / L"none.xml", scratch / L""});
    EXPECT_FALSE(weather.CheckShowForecast(KWeatherData{}));
}

}  // namespace
