#include "common/win.h"
#include "glidepad/k_sys_cpu.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace rz;

TEST(SysCpu, BusyPercentBetweenTwoReadings) {
    // Each case follows a first reading of {idle 1000, kernel 2000, user 3000}.
    const struct {
        const char* what;
        CpuTimes now;
        int usage;
    } cases[] = {
        {"a quarter busy", {1000 + 300, 2000 + 300, 3000 + 100}, 25},
        {"idle", {1000 + 500, 2000 + 500, 3000}, 0},
        {"fully busy", {1000, 2000 + 100, 3000 + 100}, 100},
        {"rounds down", {1000 + 2, 2000 + 2, 3000 + 1}, 33},
        {"no time passed", {1000, 2000, 3000}, -1},
        {"idle beyond the total", {1000 + 900, 2000 + 100, 3000}, 0},
    };
    for (const auto& c : cases) {
        KSysCPU cpu;
        EXPECT_EQ(cpu.Update({1000, 2000, 3000}), -1) << c.what;
        EXPECT_EQ(cpu.Update(c.now), c.usage) << c.what;
    }
}

TEST(SysCpu, AReadingWithNoTimePassedKeepsTheEarlierOne) {
    KSysCPU cpu;
    cpu.Update({1000, 2000, 3000});
    EXPECT_EQ(cpu.Update({1000, 2000, 3000}), -1);
    EXPECT_EQ(cpu.Update({1000 + 50, 2000 + 50, 3000 + 50}), 50);
}

TEST(SysCpu, ReadsTheMachinesTimes) {
    KSysCPU cpu;
    EXPECT_EQ(cpu.GetUsage(), -1);
    int usage = -1;
    // The second reading needs the system's clock to move on.
    ASSERT_TRUE(rz::test::WaitFor([&] { return (usage = cpu.GetUsage()) != -1; }));
    EXPECT_GE(usage, 0);
    EXPECT_LE(usage, 100);
}
