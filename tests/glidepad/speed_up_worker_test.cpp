#include "glidepad/k_speed_up_worker.h"

#include "common/handle.h"
#include "support/suite_folder.h"
#include "working_set_trim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

class CountingSpeedUp final : public tirrask::ISpeedUp {
public:
    int32_t Initialise() override { return 0; }
    void Reserved1() override {}
    void Reserved2() override {}
    void Run() override { ++runs; }
    void Release() override {}
    uint64_t FreedBytes() override { return 7ull << 30; }
    int runs = 0;
};

TEST(SpeedUpWorker, RunsOnlyAModuleThatInitialised) {
    const struct {
        const char* what;
        bool present;
        bool initialised;
        int runs;
        uint64_t freed;
    } cases[] = {
        {"initialised", true, true, 1, 7ull << 30},
        {"initialisation failed", true, false, 0, 0},
        {"no module", false, true, 0, 0},
    };
    for (const auto& c : cases) {
        CountingSpeedUp speedUp;
        EXPECT_EQ(RunSpeedUp(c.present ? &speedUp : nullptr, c.initialised), c.freed) << c.what;
        EXPECT_EQ(speedUp.runs, c.runs) << c.what;
    }
}

// Runs one speed-up and waits for its completion.
uint64_t RunOnce(KSpeedUpWorker& worker) {
    const rz::UniqueHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    worker.SetCompletion([&done] { ::SetEvent(done.get()); });
    EXPECT_TRUE(worker.Start());
    EXPECT_EQ(::WaitForSingleObject(done.get(), 60000), WAIT_OBJECT_0);
    EXPECT_TRUE(worker.Wait(60000));
    return worker.FreedSize();
}

TEST(SpeedUpWorker, CompletesWithNothingFreedWithoutTheModule) {
    KSpeedUpWorker worker(rz::test::TestProgramFolder() + L"no_such_folder\\tirrask.dll");
    EXPECT_EQ(RunOnce(worker), 0u);
    EXPECT_FALSE(worker.IsReady());
}

TEST(SpeedUpWorker, RunsTheInstalledModuleAgainAndAgain) {
    const std::wstring suite = rz::test::SuiteFolder();
    ASSERT_FALSE(suite.empty());
    KSpeedUpWorker worker(suite + L"tirrask.dll");
    for (int run = 0; run < 2; ++run) {
        const uint64_t freed = RunOnce(worker);
        // Never more than the machine holds: a negative gain would come out as a huge number.
        MEMORYSTATUSEX status = {};
        status.dwLength = sizeof(status);
        ASSERT_TRUE(::GlobalMemoryStatusEx(&status));
        EXPECT_LE(freed, status.ullTotalPhys) << run;
        EXPECT_TRUE(worker.IsReady()) << run;
    }
    // Shut-down gives the interface back; the library stays, so a later run asks for it again.
    worker.Release();
    EXPECT_FALSE(worker.IsReady());
    (void)RunOnce(worker);
    EXPECT_TRUE(worker.IsReady());
}

TEST(WorkingSetTrim, CountsOnlyWhatWasMeasuredAndNeverBelowZero) {
    using tirrask::WorkingSetSample;
    const struct {
        const char* what;
        std::vector<WorkingSetSample> samples;
        uint64_t gain;
    } cases[] = {
        {"none", {}, 0},
        {"one trimmed", {{100, 40, true}}, 60},
        {"unmeasured ones left out", {{100, 40, true}, {500, 0, false}}, 60},
        {"one grew meanwhile", {{100, 40, true}, {10, 30, true}}, 40},
        {"growth outweighs the trim", {{100, 90, true}, {10, 50, true}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tirrask::WorkingSetGain(c.samples), c.gain) << c.what;
}

TEST(WorkingSetTrim, MeasuresAtLeastThisProcess) {
    // Memory touched here gives the trim something to take, where the system trims at all.
    std::vector<char> block(64u << 20, 1);
    const tirrask::TrimResult result = tirrask::TrimWorkingSets();
    EXPECT_GE(result.processesMeasured, 1u);
    EXPECT_LT(result.gained, 1ull << 50) << "a shrinking sum must not wrap";
    EXPECT_EQ(block.back(), 1);
}

}  // namespace
