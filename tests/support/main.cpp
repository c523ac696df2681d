// Every test program starts here. A crash ends the program at once instead of opening a dialog
// that would hold the run until its time limit.
#include "common/win.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
