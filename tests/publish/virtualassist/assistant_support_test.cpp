#include "publish/virtualassist/r_orozeriri_support_util.h"

#include "support/registry_scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace rz {

TEST(AssistantSupport, DecidesFromSwitchMachineAndDriver) {
    const struct {
        const char* what;
        int state;
        std::optional<DWORD> switchValue;
        bool virtualMachine;
        int openGl;
        int expected;
        SupportSource source;
        const char* asked;
    } cases[] = {
        {"kept", 1, 1, true, -1, 1, SupportSource::Kept, ""},
        {"switch forces support in a VM", 0, 1, true, -1, 1, SupportSource::Switch, "s"},
        {"switch above 1", -1, 5, true, -1, 5, SupportSource::Switch, "s"},
        {"switch 0 runs the checks", 0, 0, false, 1, 1, SupportSource::OpenGlProbe, "svo"},
        {"no switch, virtual machine", 0, std::nullopt, true, 1, -1, SupportSource::VirtualMachine, "sv"},
        {"no switch, old driver", -1, std::nullopt, false, -1, -1, SupportSource::OpenGlProbe, "svo"},
        {"negative switch runs the checks", 0, 0xFFFFFFFF, false, 0, 0, SupportSource::OpenGlProbe, "svo"},
    };
    for (const auto& c : cases) {
        std::string asked;
        const SupportDecision d = DecideAssistantSupport(
            c.state, [&] { return asked += 's', c.switchValue; }, [&] { return asked += 'v', c.virtualMachine; },
            [&] { return asked += 'o', c.openGl; });
        EXPECT_EQ(d.state, c.expected) << c.what;
        EXPECT_EQ(d.source, c.source) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

// The real checks run to an answer; then the switch forces support, which stays.
TEST(AssistantSupport, ThisMachinesChecksReturnAndTheSwitchForcesSupport) {
    (void)CheckVirtualMachineForAssistant();
    (void)IsDwmOpenGLUsable();

    test::RegistryScratch scratch;
    ASSERT_TRUE(scratch.SetDword(HKEY_CURRENT_USER, L"Software\\Halvora\\assistant", L"opengl_check_switch", 1));
    EXPECT_EQ(ReadAssistantSwitch(), std::optional<DWORD>(1));
    EXPECT_TRUE(IsHardwareEnvCheckSupportAssistant());
    scratch.Remove(HKEY_CURRENT_USER, L"Software\\Halvora\\assistant", L"opengl_check_switch");
    EXPECT_EQ(ReadAssistantSwitch(), std::nullopt);
    EXPECT_TRUE(IsHardwareEnvCheckSupportAssistant());
}

}  // namespace rz
