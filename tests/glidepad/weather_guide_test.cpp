#include "glidepad/k_weather_lahuo_guide.h"

#include "common/module_path.h"
#include "common/text.h"
#include "common/time/time.h"
#include "scripthost/xr_engine_api.h"
#include "scripthost/xr_resources.h"
#include "support/object_window.h"
#include "support/page_pump.h"
#include "support/page_shot.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "weather/city_number.h"
#include "weather/weather_cache.h"
#include "weather/weather_mgr_ex.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>

using rz::test::PumpUntil;
using rz::test::ScratchFolder;
using rz::time::KTime;

namespace {

constexpr int64_t kDay = 86400;

TEST(WeatherGuide, PopsUpOnlyOnceAndOnlyAfterAWeekWithTheBallOff) {
    const int64_t now = 1800000000;
    const WeatherGuideFacts off{0, true, true, 0, 0, 0, now - 8 * kDay, now};
    struct Case {
        const char* what;
        WeatherGuideFacts facts;
        bool popUp;
        const wchar_t* log;
    };
    const auto with = [&off](const std::function<void(WeatherGuideFacts&)>& change) {
        WeatherGuideFacts facts = off;
        change(facts);
        return facts;
    };
    const Case cases[] = {
        {"off for 8 days", off, true, L""},
        {"off for exactly 7 days", with([&](WeatherGuideFacts& f) { f.closeTime = now - 7 * kDay; }), false,
         L"KWeatherLahuoGuide::CheckPopUp:[kglidepad_close_time < 7]"},
        {"no close time", with([](WeatherGuideFacts& f) { f.closeTime.reset(); }), false,
         L"KWeatherLahuoGuide::CheckPopUp:[kglidepad_close_time read faild]"},
        {"shown before", with([](WeatherGuideFacts& f) { f.shownBefore = 1; }), false,
         L"KWeatherLahuoGuide::CheckPopUp:[weather_guide_show:1]"},
        {"cloud switch off", with([](WeatherGuideFacts& f) { f.cloudSwitchOn = false; }), false,
         L"KWeatherLahuoGuide::CheckPopUp:[Switch Off]"},
        {"guide tips not allowed", with([](WeatherGuideFacts& f) { f.guideTipsAllowed = false; }), false, L""},
        {"closed for now", with([](WeatherGuideFacts& f) { f.closedTemporarily = 1; }), false,
         L"KWeatherLahuoGuide::CheckPopUp:[CloseTemporarily]"},
        {"ball on by file", with([](WeatherGuideFacts& f) { f.ballShowFile = 1; }), false,
         L"KWeatherLahuoGuide::CheckPopUp:[bGlidepadShow:0]"},
        {"ball on by setting", with([](WeatherGuideFacts& f) { f.ballShowSetting = 1; }), false,
         L"KWeatherLahuoGuide::CheckPopUp:[bGlidepadShow:0]"},
    };
    for (const auto& c : cases) {
        const WeatherGuideVerdict verdict = CheckWeatherGuide(c.facts);
        EXPECT_EQ(verdict.popUp, c.popUp) << c.what;
        EXPECT_EQ(verdict.log, c.log) << c.what;
    }
}

TEST(WeatherGuide, ReadsTheCloseTimeOnlyAsDecimalSeconds) {
    EXPECT_EQ(ParseCloseTime(L"1798522238"), 1798522238);
    EXPECT_EQ(ParseCloseTime(L"0"), 0);
    for (const wchar_t* bad : {L"", L"abc", L"12abc", L"-5", L" 12", L"1e9", L"99999999999999999999"})
        EXPECT_FALSE(ParseCloseTime(bad)) << rz::WideToUtf8(bad);
}

TEST(WeatherGuide, StandsBesideTheBallAndStaysOnTheScreen) {
    const RECT work{0, 0, 1280, 760};
    // A ball in the open: the guide's corner 10 above and left of the ball's.
    EXPECT_EQ(WeatherGuidePosition({600, 300, 660, 360}, work).x, 590);
    EXPECT_EQ(WeatherGuidePosition({600, 300, 660, 360}, work).y, 290);
    // Against the right edge: B.left - 20 + (W.right - B.right).
    const RECT right{1230, 300, 1275, 360};
    EXPECT_EQ(WeatherGuidePosition(right, work).x, 1230 - 20 + (1280 - 1275));
    // No ball: the work area's top left, inset.
    EXPECT_EQ(WeatherGuidePosition({}, work).x, 0);
    EXPECT_EQ(WeatherGuidePosition({}, work).y, 0);

    EXPECT_EQ(ClampToWorkArea({-20, -5}, work).x, 0);
    EXPECT_EQ(ClampToWorkArea({-20, -5}, work).y, 0);
    EXPECT_EQ(ClampToWorkArea({1200, 700}, work).x, 1280 - 340);
    EXPECT_EQ(ClampToWorkArea({1200, 700}, work).y, 760 - 80);
}

TEST(WeatherGuide, GivesThePageTodaysWeatherAndHidesBlueAndQuietWarnings) {
    KDayWeather today;
    today.strCity = L"中国/北京/北京";
    today.strWeather = L"多云";
    today.strTemp = L"23";
    today.strTempHigh = L"28";
    today.strTempLow = L"17";
    today.airQuality.aqi = L"56";
    today.airQuality.rank = L"良";
    KWeatherSignal orange;
    orange.strSignalType = L"暴雨";
    orange.strSignalLevel = L"橙色";
    KWeatherSignal blue;
    blue.strSignalType = L"大风";
    blue.strSignalLevel = L"蓝色";
    const WeatherGuideRecord record = MakeWeatherGuideRecord(today, {orange}, L"spring", 9);
    EXPECT_EQ(record.strCity, L"北京");
    EXPECT_EQ(record.strTempRange, L"28°/17°");
    EXPECT_EQ(record.nAirQuality, 56);
    EXPECT_EQ(record.nTemp, 23);
    EXPECT_EQ(record.bIsDay, 1);
    EXPECT_EQ(record.strSignalType, L"暴雨");
    EXPECT_EQ(record.strSignalLevel, L"橙色");
    EXPECT_EQ(MakeWeatherGuideRecord(today, {blue}, L"spring", 19).strSignalType, L"");
    EXPECT_EQ(MakeWeatherGuideRecord(today, {blue}, L"spring", 19).bIsDay, 0);

    WeatherGuideRecord termed = record;
    KWeatherTerm term;
    term.name = L"冬至";
    term.islunar = 0;
    term.imgsize = L"80*40";
    term.pos = L"12,34";
    FillWeatherGuideTerm(termed, L"2026-12-22", &term);
    EXPECT_EQ(termed.strDate, L"12月22日");
    EXPECT_EQ(termed.nDateDay, 22);
    EXPECT_FALSE(termed.strLunar.empty());
    EXPECT_EQ(termed.strTerm, L"冬至");
    EXPECT_EQ(termed.bLunar, 0);
    EXPECT_EQ(termed.nTermImgWidth, 80);
    EXPECT_EQ(termed.nTermImgHeight, 40);
    EXPECT_EQ(termed.nTermImgXpos, 12);
    EXPECT_EQ(termed.nTermImgYpos, 34);
    // No term: "bLunar" stays 1 and the term fields stay empty.
    WeatherGuideRecord plain;
    FillWeatherGuideTerm(plain, L"2026-12-23", nullptr);
    EXPECT_EQ(plain.bLunar, 1);
    EXPECT_EQ(plain.strTerm, L"");
}

// The ball as the guide sees it: a plain window that takes the guide's messages.
class GuideBall : public IWeatherGuideBall {
public:
    GuideBall() : m_window(rz::test::CreateObjectWindow(L"WeatherGuideBall", Proc, this)) {}
    ~GuideBall() { ::DestroyWindow(m_window); }
    HWND BallWindow() override { return m_window; }
    void AllowShrinkAgain(const wchar_t* reason) override { shrinkReason = reason ? reason : L""; }
    void SnapBallToNearestEdge() override { ++snapped; }
    [[nodiscard]] bool Closed() const { return closed > 0; }

    std::wstring shrinkReason;
    int snapped = 0;
    int closed = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = rz::test::ObjectOfWindow<GuideBall>(window);
        if (self && message == WM_WEATHER_GUIDE_CLOSED) ++self->closed;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND m_window = nullptr;
};

// A module folder with a cache whose current city has today's weather.
class GuideFolder {
public:
    GuideFolder() {
        rz::CreateDirectoryTree(scratch / L"data");
        rz::CreateDirectoryTree(scratch / L"ressrc\\chs");
        KCityNumber noNumbers;
        KWeatherCache cache(scratch / L"ressrc\\chs\\weathercache.ini", &noNumbers);
        KWeatherData data;
        const KTime now = KTime::GetCurrentTime();
        KDayWeather day;
        day.strCurTime = rz::Format(L"%04d-%02d-%02d", now.GetYear(), now.GetMonth(), now.GetDay());
        day.strCity = L"北京";
        day.strTemp = L"23";
        day.strTempHigh = L"28";
        day.strTempLow = L"17";
        day.strWeather = L"多云";
        day.airQuality.aqi = L"56";
        for (int i = 0; i < 6; ++i) data.days.push_back(day);
        KWeatherSignal signal;
        signal.strSignalType = L"暴雨";
        signal.strSignalLevel = L"橙色";
        signal.uSignalTime = uint32_t(now.GetTime());
        data.signals.push_back(signal);
        data.timeCurrent = now;
        cache.Merge(L"北京", data);
        EXPECT_TRUE(cache.Write());
    }
    ScratchFolder scratch;
};

// Whether the page's script has a global of that name.
bool InRootTable(HSQUIRRELVM vm, const std::wstring& name) {
    const SQInteger top = rz::xr::GetTop(vm);
    rz::xr::PushRootTable(vm);
    rz::xr::PushString(vm, name.c_str());
    const bool found = SQ_SUCCEEDED(rz::xr::SqGetFromTop(vm));
    rz::xr::SetTop(vm, top);
    return found;
}

// The natives the guide's page names, by their prefixes.
std::set<std::wstring> NativesOfGuidePage() {
    const auto bytes = rz::CopyXrResource(rz::ThisModuleHandle(), L"weather_guide");
    if (!bytes) return {};
    const std::string text(bytes->begin(), bytes->end());
    std::set<std::wstring> names;
    const std::regex native(R"(\b(Cpp[A-Za-z]+|cppwt_[A-Za-z]+)\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), native); it != std::sregex_iterator(); ++it)
        names.insert(rz::Utf8ToWide((*it)[1].str()));
    return names;
}

TEST(WeatherGuide, ShowsTodaysWeatherAndItsButtonsCloseIt) {
    // The messaging library as the host loads it, before anything asks for its interface.
    ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
    ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
    GuideFolder folder;
    KWeatherMgrEx weather(folder.scratch / L"");
    ASSERT_TRUE(weather.Init());
    GuideBall ball;
    {
        KWeatherLahuoGuide guide(&ball, &weather, folder.scratch / L"");
        ASSERT_TRUE(guide.CreateGuide());
        ASSERT_TRUE(PumpUntil([&] { return guide.IsWindowVisible() != FALSE; }));
        EXPECT_EQ(guide.Record().strWeather, L"多云");
        EXPECT_EQ(guide.Record().strSignalType, L"暴雨");
        RECT rect{};
        ::GetWindowRect(guide.GetHwnd(), &rect);
        EXPECT_EQ(rect.right - rect.left, KWeatherLahuoGuide::kWidth);
        EXPECT_EQ(rect.bottom - rect.top, KWeatherLahuoGuide::kHeight);
        // Every native the page names is registered, and the page has what the window calls.
        const std::set<std::wstring> natives = NativesOfGuidePage();
        EXPECT_GE(natives.size(), 4u);
        for (const std::wstring& name : natives) EXPECT_TRUE(InRootTable(guide.GetVM(), name)) << rz::WideToUtf8(name);
        EXPECT_TRUE(InRootTable(guide.GetVM(), L"sq_UpdateUI"));
        if (rz::test::PageShotsWanted()) {
            PumpUntil([] { return true; });
            rz::test::SavePageShot(guide.GetPage(), KWeatherLahuoGuide::kWidth, KWeatherLahuoGuide::kHeight,
                                   L"weather_guide");
        }

        // The ball switched on elsewhere closes the guide, which asks the ball to destroy it.
        guide.PostMessage(WM_WEATHER_GUIDE_BALL_SHOW, 1, 0);
        ASSERT_TRUE(PumpUntil([&] { return ball.Closed(); }));
        EXPECT_EQ(guide.CloseReasonValue(), KWeatherLahuoGuide::kBallShown);
        EXPECT_FALSE(guide.IsWindowVisible());
        guide.Destroy();

        // The button brings the ball back: it may dock again and goes flush to its edge.
        ASSERT_TRUE(guide.CreateGuide());
        ASSERT_TRUE(PumpUntil([&] { return guide.IsWindowVisible() != FALSE; }));
        guide.OnOk();
        ASSERT_TRUE(PumpUntil([&] { return ball.closed == 2; }));
        EXPECT_EQ(guide.CloseReasonValue(), KWeatherLahuoGuide::kOkButton);
        EXPECT_EQ(ball.shrinkReason, L"rightmenu");
        EXPECT_EQ(ball.snapped, 1);
        guide.Destroy();

        // Once the guide has shown it never pops up again.
        EXPECT_FALSE(guide.CheckPopUp());
    }
    weather.Uninit();
}

}  // namespace
