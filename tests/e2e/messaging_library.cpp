// The messaging library is loaded before any test of this program runs: the process asks for its
// server once, and the tests that serve a suite component to the host need it.
#include "support/messaging_library.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_messaging =
    ::testing::AddGlobalTestEnvironment(new rz::test::MessagingLibrary);

}  // namespace
