// Every test of this program finds pellix.dll as the module does: through the suite's registered
// folder, here the target's suite folder.
#include "support/registry_scratch.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SuiteRegistration : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_FALSE(rz::test::SuiteFolder().empty()) << "KGP_SUITE_DIR is not set";
        ASSERT_TRUE(m_scratch.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\antivirus", L"ProgramPath",
                                        rz::test::SuiteFolder()));
    }

private:
    rz::test::RegistryScratch m_scratch;
};

[[maybe_unused]] ::testing::Environment* const g_registration =
    ::testing::AddGlobalTestEnvironment(new SuiteRegistration);

}  // namespace
