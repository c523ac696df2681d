// The messaging library is loaded before any test of this program runs: the module asks for its
// server once per process, and a ball built by an earlier test would otherwise find none for good.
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
