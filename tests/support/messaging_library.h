// A test environment that loads the messaging library from the suite folder before any test of
// the program runs. A program that needs it registers it once, at namespace scope:
//     ::testing::AddGlobalTestEnvironment(new rz::test::MessagingLibrary)
#pragma once

#include "common/win.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

namespace rz::test {

class MessagingLibrary : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NE(::LoadLibraryW((SuiteFolder() + L"pellix.dll").c_str()), nullptr)
            << "pellix.dll is in the suite folder";
    }
};

}  // namespace rz::test
