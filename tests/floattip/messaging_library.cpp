// The messaging library is loaded before any test of this program runs: the module asks for its
// server once per process, and a ball built by an earlier test would otherwise find none for good.
#include "support/messaging_library.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_messaging =
    ::testing::AddGlobalTestEnvironment(new rz::test::MessagingLibrary);

}  // namespace
