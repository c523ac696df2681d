#include "common/glidepad_settings.h"

#include "common/monotonic_clock.h"
#include "common/settings_store.h"
#include "common/weather_observers.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace rz;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;
using rz::test::WriteFileBytes;

namespace {

void Store(RegistryScratch& scratch, const std::wstring& name, const std::wstring& text) {
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, kOperationValuePrefix + name, text));
}

}  // namespace

TEST(GlidePadSettings, NamesTheRemindersByDay) {
    const struct {
        int index;
        const wchar_t* key;
    } cases[] = {
        {0, L"ombrel_glidepad_remindweather_today"},
        {2, L"ombrel_glidepad_remindweather_warn"},
        {4, L"ombrel_glidepad_remindweather_holidays"},
        {5, L""},
        {-1, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(RemindWeatherKey(c.index), c.key) << c.index;
}

TEST(GlidePadSettings, ReadsStoredValuesAsTheBallDoes) {
    const struct {
        int stored;
        int option;
    } options[] = {{3, 3}, {16, 16}, {17, 17}, {5, 3}, {0, 3}, {-16, 3}};
    for (const auto& c : options) EXPECT_EQ(BallShowOptionOf(c.stored), c.option) << c.stored;

    const struct {
        const wchar_t* type;
        int code;
    } types[] = {
        {L"green2", 5}, {L"GREEN1", 4}, {L"Pink", 3}, {L"spring", 2}, {L"SPRING", 1}, {L"", 1}, {L"autumn", 1},
    };
    for (const auto& c : types) EXPECT_EQ(SkinTypeCodeOf(c.type), c.code) << c.type;
}

TEST(GlidePadSettings, ReadersGiveTheDefaultOfAnAbsentSetting) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.CreateKey(HKEY_LOCAL_MACHINE, kSuiteRegistryKey));
    EXPECT_EQ(GetBallShowOption(), 3);
    EXPECT_EQ(GetCloseTemporarily(), 0);
    EXPECT_EQ(GetShowPushMessage(), 1);
    EXPECT_EQ(GetNewsRemind(), 1);
    EXPECT_EQ(GetGameAccelerate(), 1);
    EXPECT_EQ(GetShowPanelButton(), 1);
    EXPECT_EQ(GetShowFootball(), 1);
    EXPECT_EQ(GetRemindWeather(4), 0);
    EXPECT_EQ(GetGlidePadSkinType(), L"spring");
    EXPECT_EQ(GetGlidePadSkinTypeCode(), 2);
    EXPECT_EQ(GetMobileTipSetting(), 1);

    Store(scratch, ball_setting::kBallShowOption, L"17");
    Store(scratch, ball_setting::kCloseTemporarily, L"1");
    Store(scratch, ball_setting::kShowPushMessage, L"0");
    Store(scratch, ball_setting::kShowFootball, L"0");
    Store(scratch, L"ombrel_glidepad_remindweather_holidays", L"1");
    Store(scratch, ball_setting::kSkinType, L"PINK");
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\Tembaro\\cfg", L"velmfloatshowtip", 0));
    EXPECT_EQ(GetBallShowOption(), 17);
    EXPECT_EQ(GetCloseTemporarily(), 1);
    EXPECT_EQ(GetShowPushMessage(), 0);
    EXPECT_EQ(GetShowFootball(), 0);
    EXPECT_EQ(GetRemindWeather(4), 1);
    EXPECT_EQ(GetRemindWeather(5), 0);
    EXPECT_EQ(GetGlidePadSkinType(), L"PINK");
    EXPECT_EQ(GetGlidePadSkinTypeCode(), 3);
    EXPECT_EQ(GetMobileTipSetting(), 0);
}

TEST(GlidePadSettings, ReadsTheUsersSkinFile) {
    ScratchFolder folder;
    const std::wstring file = folder / L"user.ini";
    EXPECT_EQ(GetGlidePadAbResult(file), 0) << "no file";
    EXPECT_EQ(GetLastSkinName(file), L"default") << "no file";
    ASSERT_TRUE(WriteFileBytes(file, "[history2]\r\nitem0=glacier\r\nitem1=default\r\n"));
    EXPECT_EQ(GetGlidePadAbResult(file), 1);
    EXPECT_EQ(GetLastSkinName(file), L"glacier");
    ASSERT_TRUE(WriteFileBytes(file, "[common]\r\nlastSkinId=glacier\r\n[glidepadab]\r\nresult=2\r\n"));
    EXPECT_EQ(GetGlidePadAbResult(file), 2);
    EXPECT_EQ(GetLastSkinName(file), L"default");
}

TEST(MonotonicClock, CountsElapsedTicksInSixtyFourBits) {
    constexpr int64_t kLoad = 1700000000;
    constexpr uint64_t kDay = 24ull * 3600 * 1000;
    const struct {
        const char* what;
        uint64_t loadTick, nowTick;
        int64_t seconds;
    } cases[] = {
        {"at load", 5000, 5000, kLoad},
        {"within the first second", 5000, 5999, kLoad},
        {"one second on", 5000, 6000, kLoad + 1},
        {"past 24.9 days", 0, 0x80000000ull + 5000, kLoad + 2147488},
        {"past 49.7 days", 1000, 0x100000000ull + 2000, kLoad + 4294968},
        {"a hundred days", 123, 100 * kDay + 123, kLoad + 100 * 86400},
        {"tick count behind the load", 9000, 4000, kLoad},
    };
    for (const auto& c : cases) EXPECT_EQ(MonotonicSeconds(kLoad, c.loadTick, c.nowTick), c.seconds) << c.what;

    // With the clock untouched, the module's time is the wall-clock time.
    const int64_t now = rz::time::KTime::GetCurrentTime().GetTime();
    EXPECT_LE(std::llabs(GetMonotonicNow().GetTime() - now), 2);
}

TEST(WeatherObservers, CallsEachEntryAndRemovesTheFirstEqualOne) {
    struct Counter : TObserver {
        int calls = 0;
        void OnWeatherChanged() override { ++calls; }
    };
    Counter once, twice;
    AddWeatherObserver(&once);
    AddWeatherObserver(&twice);
    AddWeatherObserver(&twice);
    NotifyWeatherObservers();
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(twice.calls, 2);

    RemoveWeatherObserver(&twice);
    RemoveWeatherObserver(&once);
    NotifyWeatherObservers();
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(twice.calls, 3);
    RemoveWeatherObserver(&twice);
    RemoveWeatherObserver(&twice);  // no longer listed: nothing happens
    NotifyWeatherObservers();
    EXPECT_EQ(twice.calls, 3);
}
