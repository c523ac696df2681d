#include "common/member_thread.h"

#include <gtest/gtest.h>

namespace {

struct Worker {
    DWORD ranOn = 0;
    unsigned Square(int value) {
        ranOn = ::GetCurrentThreadId();
        return unsigned(value * value);
    }
};

TEST(MemberThread, RunsTheMemberOnANewThreadAndExitsWithItsResult) {
    Worker worker;
    rz::UniqueHandle thread = StartMemberThread(&worker, &Worker::Square, 12);
    ASSERT_TRUE(thread);
    ASSERT_EQ(::WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(::GetExitCodeThread(thread.get(), &code));
    EXPECT_EQ(code, 144u);
    EXPECT_NE(worker.ranOn, ::GetCurrentThreadId());
    EXPECT_NE(worker.ranOn, 0u);

    EXPECT_FALSE((StartMemberThread<Worker, int>(nullptr, &Worker::Square, 1)));
    EXPECT_FALSE((StartMemberThread<Worker, int>(&worker, nullptr, 1)));
}

}  // namespace
