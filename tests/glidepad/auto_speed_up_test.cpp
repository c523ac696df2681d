#include "glidepad/auto_speed_up.h"

#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kNow = 1'800'000'000;

AutoSpeedUpConfig Config(int32_t runsToday, int64_t firstTimeOfDay) {
    AutoSpeedUpConfig config;
    config.runsToday = runsToday;
    config.firstTimeOfDay = static_cast<uint32_t>(firstTimeOfDay);
    return config;
}

TEST(AutoSpeedUp, SchedulesByLoadIntervalDailyCountAndSwitch) {
    AutoSpeedUpConfig hugeInterval;
    hugeInterval.intervalMinutes = INT32_MAX;
    const struct {
        const char* what;
        int load;
        AutoSpeedUpConfig config;
        int64_t lastTime;
        bool switchOn;
        bool reset;
        bool start;
    } cases[] = {
        {"below the threshold", 59, Config(0, 0), 0, true, false, false},
        {"at the threshold", 60, Config(0, 0), 0, true, false, true},
        {"last run 61 minutes ago", 60, Config(1, kNow - 2 * kHour), kNow - 61 * 60, true, false, true},
        {"last run 59 minutes ago", 90, Config(1, kNow - 2 * kHour), kNow - 59 * 60, true, false, false},
        {"interval just gone by", 90, Config(1, kNow - 2 * kHour), kNow - kHour, true, false, true},
        {"a fourth run on the same day", 90, Config(3, kNow - 5 * kHour), kNow - 2 * kHour, true, false, false},
        {"a day after the first run", 90, Config(3, kNow - kDay), kNow - 2 * kHour, true, true, true},
        {"day over but switched off", 90, Config(3, kNow - kDay), kNow - 2 * kHour, false, true, false},
        {"no run yet today", 90, Config(0, 0), kNow - 2 * kHour, true, false, true},
        {"switched off", 90, Config(0, 0), 0, false, false, false},
        {"a huge interval does not wrap", 90, hugeInterval, kNow - 2 * kHour, true, false, false},
    };
    for (const auto& c : cases) {
        const AutoSpeedUpDecision decision = DecideAutoSpeedUp(c.load, kNow, c.config, c.lastTime, c.switchOn);
        EXPECT_EQ(decision.resetDailyCount, c.reset) << c.what;
        EXPECT_EQ(decision.start, c.start) << c.what;
    }
}

TEST(AutoSpeedUp, ReportsTheFreedSizeInWholeMegabytes) {
    const struct {
        uint64_t bytes;
        const wchar_t* memory;
    } cases[] = {
        {0, L"memory=0"},
        {(1u << 20) - 1, L"memory=0"},
        {5ull << 20, L"memory=5"},
        {3ull << 30, L"memory=3072"},  // 3 GB stays whole, past 32 bits of bytes
    };
    for (const auto& c : cases) {
        const std::wstring text = AutoSpeedUpReportValues(61, 40, c.bytes, 2).Text();
        EXPECT_EQ(text, std::wstring(L"opportunity_1=61&opportunity_2=40&") + c.memory + L"&frequency=2&ver=1");
    }
}

TEST(AutoSpeedUp, ReadsItsConfigurationWithDefaults) {
    rz::test::ScratchFolder folder;
    const std::wstring settings =
        folder.Put(L"ktarnapp_setting.ini", "[AutoSpeedUp]\r\nmemory_threshold_percent=75\r\noneday_max_times=5\r\n");
    const std::wstring popData =
        folder.Put(L"popdata.ini", "[AutoSpeedUp]\r\nlast_time=1700000000\r\noneday_current_times=2\r\n");
    AutoSpeedUpConfig config;
    LoadAutoSpeedUpConfig(settings, popData, config);
    EXPECT_EQ(config.memoryThresholdPercent, 75);
    EXPECT_EQ(config.intervalMinutes, 60);
    EXPECT_EQ(config.dailyMaximum, 5);
    EXPECT_EQ(config.lastTime, 1700000000u);
    EXPECT_EQ(config.firstTimeOfDay, 0u);
    EXPECT_EQ(config.runsToday, 2);

    AutoSpeedUpConfig missing;
    LoadAutoSpeedUpConfig(folder / L"none.ini", folder / L"none2.ini", missing);
    EXPECT_EQ(missing.memoryThresholdPercent, 60);
    EXPECT_EQ(missing.dailyMaximum, 3);
    EXPECT_EQ(missing.lastTime, 0u);
}

TEST(AutoSpeedUp, CountsItsStartsInThePopDataFile) {
    rz::test::ScratchFolder folder;
    const std::wstring settings = folder / L"ktarnapp_setting.ini";
    const std::wstring popData = folder / L"data\\popdata.ini";
    const auto read = [&] {
        AutoSpeedUpConfig config;
        LoadAutoSpeedUpConfig(settings, popData, config);
        return config;
    };
    ASSERT_TRUE(RecordAutoSpeedUpStart(popData, 0, kNow));
    ASSERT_TRUE(RecordAutoSpeedUpStart(popData, 1, kNow + 2 * kHour));
    AutoSpeedUpConfig config = read();
    EXPECT_EQ(config.firstTimeOfDay, uint32_t(kNow)) << "only the day's first start sets it";
    EXPECT_EQ(config.lastTime, uint32_t(kNow + 2 * kHour));
    EXPECT_EQ(config.runsToday, 2);

    ASSERT_TRUE(ResetAutoSpeedUpDailyCount(popData));
    EXPECT_EQ(read().runsToday, 0);

    ASSERT_TRUE(StoreAutoSpeedUpFreedSize(popData, (5ull << 32) + 1234));
    EXPECT_EQ(::GetPrivateProfileIntW(L"AutoSpeedUp", L"free_size", -1, popData.c_str()), 1234u);
}

TEST(AutoSpeedUp, IsOnOnlyWhenTheSwitchReadsOne) {
    const std::wstring key = L"Software\\Halvora\\Antivirus\\KAutoSpeedUp";
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, key));
    EXPECT_FALSE(IsAutoSpeedUpOn()) << "missing value";
    for (const auto& [value, on] : {std::pair{1u, true}, {2u, false}, {0u, false}}) {
        ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, key, L"IsAutoSpeedUp", value));
        EXPECT_EQ(IsAutoSpeedUpOn(), on) << value;
    }
}

}  // namespace
