#include "publish/virtualassist/fault_contained_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rz {

TEST(FaultContainedThread, AFaultEndsOnlyTheProbeThread) {
    struct Run {
        volatile int steps = 0;
        int* volatile nowhere = nullptr;
    };
    const struct {
        const char* what;
        void (*body)(void*);
        bool returned;
        int steps;
    } cases[] = {
        {"returns", [](void* p) { static_cast<Run*>(p)->steps = 2; }, true, 2},
        {"handles its own exception",
         [](void* p) {
             auto* run = static_cast<Run*>(p);
             try {
                 run->steps = 1;
                 throw std::runtime_error("inner");
             } catch (const std::exception&) {
                 run->steps = 2;
             }
         },
         true, 2},
        {"writes through null",
         [](void* p) {
             auto* run = static_cast<Run*>(p);
             run->steps = 1;
             *run->nowhere = 1;
             run->steps = 2;
         },
         false, 1},
    };
    for (const auto& c : cases) {
        Run run;
        EXPECT_EQ(RunFaultContained(c.body, &run), c.returned) << c.what;
        EXPECT_EQ(run.steps, c.steps) << c.what;
    }
}

}  // namespace rz
