// The automatic speed-up in the running product: the host stand-in runs the module from a copy of
// the suite, whose speed-up module really trims working sets; the schedule's counts live in the pop
// data file and survive a restart of the host.
#include "common/settings_store.h"
#include "common/text.h"
#include "support/child_process.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using rz::test::ChildProcess;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;
constexpr wchar_t kSwitchKey[] = L"Software\\Halvora\\Antivirus\\KAutoSpeedUp";
constexpr char kReportTable[] = "velm_newvip_auto_autoaccelerate:6814";

class AutoSpeedUpHost : public ::testing::Test {
protected:
    void SetUp() override { Prepare({}); }
    // The suite without `leftOut`, with the switch on.
    void Prepare(const std::vector<std::wstring>& leftOut) {
        ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), m_copy.path(), leftOut));
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", m_copy.path()));
        ASSERT_TRUE(m_registry.SetDword(HKEY_LOCAL_MACHINE, kSwitchKey, L"IsAutoSpeedUp", 1));
        // Any load is enough, and at most two runs a day.
        ASSERT_TRUE(rz::test::WriteFileBytes(
            m_copy / L"data\\ktarnapp_setting.ini",
            "[AutoSpeedUp]\r\nmemory_threshold_percent=0\r\ninterval_time_minute=60\r\noneday_max_times=2\r\n"));
    }

    std::wstring PopData() const { return m_copy / L"data\\popdata.ini"; }
    int Stored(const wchar_t* key, int fallback = -1) const {
        return static_cast<int>(::GetPrivateProfileIntW(L"AutoSpeedUp", key, fallback, PopData().c_str()));
    }
    // The pop data as a run of the host finds it: the last start `lastAgo` seconds ago, the
    // day's first start `firstAgo` seconds ago and `runs` runs on that day.
    void WritePopData(int64_t lastAgo, int64_t firstAgo, int runs) const {
        const int64_t now = _time64(nullptr);
        ASSERT_TRUE(rz::test::WriteFileBytes(
            PopData(), rz::WideToUtf8(rz::Format(L"[AutoSpeedUp]\r\nlast_time=%lld\r\nfirst_time_one_day=%lld\r\n"
                                                 L"oneday_current_times=%d\r\n",
                                                 static_cast<long long>(now - lastAgo),
                                                 static_cast<long long>(now - firstAgo), runs))));
    }
    static size_t ReportCount() {
        const std::string all = rz::test::ReadFileBytes(telvo::RecordFilePath());
        size_t count = 0;
        for (size_t at = all.find(kReportTable); at != std::string::npos; at = all.find(kReportTable, at + 1)) ++count;
        return count;
    }
    // Runs the host until `done` holds, then stops it.
    template <typename Condition>
    void RunHostUntil(Condition done, const char* what) {
        ChildProcess host(L"\"" + m_copy.path() + L"ombrel.exe\"");
        ASSERT_TRUE(host.WaitForOutput("ombrel: module started", kHostStartMs)) << host.Output();
        EXPECT_TRUE(rz::test::WaitFor(done, std::chrono::seconds(60))) << what;
        ChildProcess stop(L"\"" + m_copy.path() + L"suitectl.exe\" stop");
        EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
        EXPECT_EQ(host.WaitForExit(kHostEndMs), 0) << host.Output();
    }

    rz::test::ScratchFolder m_copy;
    rz::test::RegistryScratch m_registry;
};

TEST_F(AutoSpeedUpHost, RunsOncePerIntervalAndKeepsItsDailyCountOverARestart) {
    constexpr int64_t kHour = 3600;
    WritePopData(2 * kHour, kHour, 0);
    const size_t reportsBefore = ReportCount();
    // The record comes 5 s after the run ended; every tick meanwhile finds the interval running.
    RunHostUntil([&] { return ReportCount() > reportsBefore; }, "the first run and its record");
    EXPECT_EQ(Stored(L"oneday_current_times"), 1) << "one run within the interval";
    EXPECT_GE(Stored(L"free_size"), 0) << "the run's end was stored, whatever it freed";
    EXPECT_LE(std::abs(Stored(L"last_time", 0) - static_cast<int>(_time64(nullptr))), 120);
    EXPECT_EQ(ReportCount(), reportsBefore + 1);

    // A restart once the interval has passed: the count goes on from the stored one.
    WritePopData(2 * kHour, kHour, Stored(L"oneday_current_times"));
    RunHostUntil([&] { return Stored(L"oneday_current_times") == 2; }, "the second run of the day");

    // With the day's maximum reached, the day's end starts the count again.
    WritePopData(2 * kHour, 25 * kHour, 2);
    RunHostUntil([&] { return Stored(L"oneday_current_times") == 1; }, "a new day's first run");
    EXPECT_LE(std::abs(Stored(L"first_time_one_day", 0) - static_cast<int>(_time64(nullptr))), 120);
}

// Without the speed-up module the run still ends, with nothing freed, and is counted.
class AutoSpeedUpWithoutModule : public AutoSpeedUpHost {
protected:
    void SetUp() override { Prepare({L"tirrask.dll"}); }
};

TEST_F(AutoSpeedUpWithoutModule, StillEndsTheRunWithNothingFreed) {
    WritePopData(7200, 3600, 0);
    ASSERT_TRUE(rz::test::WriteFileBytes(PopData(), rz::test::ReadFileBytes(PopData()) + "free_size=77\r\n"));
    RunHostUntil([&] { return Stored(L"free_size") == 0; }, "the run's end with nothing freed");
    EXPECT_EQ(Stored(L"oneday_current_times"), 1);
}

}  // namespace
