#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "flow_publisher/flow_publisher.h"
#include "glidepad/k_flow_share.h"
#include "glidepad/k_query_hard_ware_info.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace rz;
using namespace std::chrono_literals;
using rz::test::WaitFor;

namespace {

// Less than the sampling interval: a sample that comes within it was woken, not timed.
constexpr auto kAtOnce = 1500ms;

// The module asks for the messaging library once, at the first start: the suite's copy is loaded
// before, where the module finds it.
class QueryHardWareInfo : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr); }
};

}  // namespace

TEST_F(QueryHardWareInfo, SamplesTheMachinesRealFigures) {
    KQueryHardWareInfo info;
    EXPECT_EQ(info.Cpu(), -1);
    info.Start();
    info.Resume();
    ASSERT_TRUE(WaitFor([&] { return info.Cpu() != -1; }, 20s));
    EXPECT_GE(info.Cpu(), 0);
    EXPECT_LE(info.Cpu(), 100);
    EXPECT_GT(info.Mem(), 0);
    EXPECT_LE(info.Mem(), 100);
    info.Stop();
}

TEST_F(QueryHardWareInfo, SamplesOnceAtStartThenOnlyWhenResumed) {
    KQueryHardWareInfo info;
    info.Start();
    ASSERT_TRUE(WaitFor([&] { return info.SampleCount() == 1; }));

    info.Resume();
    EXPECT_TRUE(WaitFor([&] { return info.SampleCount() == 2; }, kAtOnce));

    info.Pause();
    const uint32_t paused = info.SampleCount();
    info.Resume();
    EXPECT_TRUE(WaitFor([&] { return info.SampleCount() > paused; }, kAtOnce));

    // The stop ends the worker while it is paused, without waiting out its interval.
    info.Pause();
    const uint32_t before = info.SampleCount();
    info.Stop();
    EXPECT_EQ(info.SampleCount(), before);
}

TEST_F(QueryHardWareInfo, ReadsTheFlowOfThePublisher) {
    flow_publisher::FlowPublisher publisher;
    ASSERT_TRUE(publisher.Open());
    // More than 32 bits: the ball gets the low half.
    ASSERT_TRUE(publisher.Publish((uint64_t(1) << 32) + 123456, 7890));
    {
        KQueryHardWareInfo info;
        info.Start();
        ASSERT_TRUE(WaitFor([&] { return info.DownloadFlow() == 123456u; }));
        EXPECT_EQ(info.UploadFlow(), 7890u);

        info.Resume();
        ASSERT_TRUE(publisher.Publish(1000, 2000));
        EXPECT_TRUE(WaitFor([&] { return info.DownloadFlow() == 1000u && info.UploadFlow() == 2000u; }));
        info.Pause();
        info.Stop();
    }
    publisher.Stop();
    KFlowShare::Instance().AddUser();
    KFlowShare::Instance().Detach();
}

TEST_F(QueryHardWareInfo, PublishesTheMachinesRatesOnceASecond) {
    flow_publisher::FlowPublisher publisher;
    ASSERT_TRUE(publisher.Start());
    // A figure the publisher cannot produce from real rates in this short time, then overwritten.
    ASSERT_TRUE(publisher.Publish(0xFFFFFFF0u, 0xFFFFFFF0u));
    {
        KQueryHardWareInfo info;
        info.Start();
        info.Resume();
        ASSERT_TRUE(WaitFor([&] { return info.SampleCount() >= 2 && info.DownloadFlow() != 0xFFFFFFF0u; }));
        EXPECT_LT(info.DownloadFlow(), 0xFFFFFFF0u);
        info.Stop();
    }
    publisher.Stop();
    KFlowShare::Instance().AddUser();
    KFlowShare::Instance().Detach();
}

TEST_F(QueryHardWareInfo, AnswersOtherProcessesWhileStarted) {
    ASSERT_NE(GetIpcInterface(), nullptr);

    for (int round = 0; round < 2; ++round) {
        KQueryHardWareInfo info;
        info.Start();
        info.Resume();
        ASSERT_TRUE(WaitFor([&] { return info.Cpu() != -1; }, 20s));
        info.Pause();
        KPellixIpcCall call(kHardWareInfoObject);
        ASSERT_EQ(call.Call(kHardWareInfoMethod), 0) << round;
        EXPECT_EQ(call.GetInt(L"cpu", -7), info.Cpu()) << round;
        EXPECT_EQ(call.GetInt(L"mem", -7), info.Mem()) << round;
        info.Stop();
        EXPECT_NE(KPellixIpcCall(kHardWareInfoObject).Call(kHardWareInfoMethod), 0) << round;
    }
}

TEST_F(QueryHardWareInfo, AMissingBagWritesNothing) {
    KQueryHardWareInfo info;
    EXPECT_EQ(info.QueryHardWareInfo(nullptr, nullptr), 0);
}
