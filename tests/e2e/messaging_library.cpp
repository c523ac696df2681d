// The messaging library is loaded before any test of this program runs: the process asks for its
// server once, and the tests that serve a suite component to the host need it.
#include "common/win.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

namespace {

class MessagingLibrary : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"pellix.dll").c_str()), nullptr)
            << "pellix.dll is in the suite folder";
    }
};

[[maybe_unused]] ::testing::Environment* const g_messaging = ::testing::AddGlobalTestEnvironment(new MessagingLibrary);

}  // namespace
