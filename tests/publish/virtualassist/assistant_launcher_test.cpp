#include "publish/virtualassist/assistant_launcher.h"

#include "common/settings_store.h"
#include "common/text.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace rz {

TEST(AssistantLauncher, TheBallsRequestDependsOnWhatItShowsAndWhereItCameFrom) {
    const struct {
        int mainShow, roleShow;
        const wchar_t* from;
        AssistantRequest request;
    } cases[] = {
        {1, 1, L"glidepadrcmdtip", {L"-from=glidepadrcmdtip -main_show=1 -role_show=1", false, true}},
        {0, 1, L"glidepadrcmdtip", {L"-preload -from=glidepadrcmdtip -role_show=1", false, true}},
        {1, 0, L"smallglidepad", {L"-from=smallglidepad -main_show=1 -role_show=0", true, false}},
        {0, 0, L"smallglidepadinit", {L"-preload -from=smallglidepadinit -role_show=0", true, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssistantRequestFromBall(c.mainShow, c.roleShow, c.from), c.request) << WideToUtf8(c.from);
}

// Putting the assistant away never starts one that is not running.
TEST(AssistantLauncher, CloseAndExitReachOnlyARunningAssistantDirectly) {
    const std::wstring suite = L"C:\\Suite\\";
    const std::wstring assistant = suite + L"app\\assistant\\mirelo.exe";
    const auto present = [](const std::wstring&) { return true; };
    const struct {
        const char* what;
        AssistantRequest request;
        const wchar_t* commandLine;
    } cases[] = {
        {"close", AssistantCloseRequest(), L"\" -preload -close_assist"},
        {"exit", AssistantExitRequest(), L"\" -permission_name=assistant -exit"},
    };
    for (const auto& c : cases) {
        const auto running = [&](const std::wstring& path) { return path == assistant; };
        const AssistantStart start = PlanAssistantStart(c.request, suite, present, running);
        EXPECT_EQ(start.how, AssistantStart::How::Assistant) << c.what;
        EXPECT_EQ(start.commandLine, L"\"" + assistant + c.commandLine) << c.what;
        const auto stopped = [](const std::wstring&) { return false; };
        EXPECT_EQ(PlanAssistantStart(c.request, suite, present, stopped).how, AssistantStart::How::None) << c.what;
    }
}

TEST(AssistantLauncher, StartsThroughTheMainProgramOrTheAssistantWhenTheyAreThere) {
    using How = AssistantStart::How;
    const std::wstring suite = L"C:\\Suite\\";
    const std::wstring main = suite + L"drennick.exe";
    const std::wstring assistant = suite + L"app\\assistant\\mirelo.exe";
    const struct {
        const char* what;
        AssistantRequest request;
        std::set<std::wstring> files;
        bool running;
        How how;
    } cases[] = {
        {"through the main program", {L"-a", false, true}, {main}, false, How::MainProgram},
        {"no main program", {L"-a", false, true}, {assistant}, false, How::None},
        {"directly", {L"-a", false, false}, {assistant}, false, How::Assistant},
        {"no assistant", {L"-a", false, false}, {main}, false, How::None},
        {"a preload reaches a running assistant", {L"-a", true, true}, {main, assistant}, true, How::Assistant},
        {"a preload starts none", {L"-a", true, false}, {main, assistant}, false, How::None},
    };
    for (const auto& c : cases) {
        const AssistantStart start = PlanAssistantStart(
            c.request, suite, [&](const std::wstring& path) { return c.files.count(path) > 0; },
            [&](const std::wstring& path) { return c.running && path == assistant; });
        EXPECT_EQ(start.how, c.how) << c.what;
        if (start.how == How::MainProgram) {
            EXPECT_EQ(start.program, main) << c.what;
            EXPECT_EQ(start.parameters, L"/open_assist/assist_param:-a") << c.what << ": no blank between the two";
        }
        if (start.how == How::Assistant) {
            EXPECT_EQ(start.commandLine, L"\"" + assistant + L"\" -a") << c.what;
            EXPECT_EQ(start.folder, suite + L"app\\assistant") << c.what;
        }
    }
    const auto always = [](const std::wstring&) { return true; };
    EXPECT_EQ(PlanAssistantStart({L"-a", false, false}, L"", always, always).how, How::None) << "no suite";
}

// Each way really starts its program with the exact command line, and answers whether it did.
TEST(AssistantLauncher, StartsTheProgramsOfTheInstalledSuite) {
    test::ScratchFolder suite;
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", suite.path()));
    EXPECT_FALSE(LaunchAssistant(L"-a", false, true)) << "no main program";
    EXPECT_FALSE(IsAssistantSettingInstalled());

    // A main program that cannot run starts nothing, and the launch says so.
    suite.Put(L"drennick.exe", "not a program");
    EXPECT_FALSE(LaunchAssistant(L"-a", false, true)) << "the main program did not start";

    ASSERT_TRUE(test::PlaceRecordingProgram(suite / L"drennick.exe"));
    ASSERT_TRUE(test::PlaceRecordingProgram(suite / L"app\\assistant\\mirelo.exe"));
    ASSERT_TRUE(test::PlaceRecordingProgram(suite / L"app\\assistant\\corbanel.exe"));
    EXPECT_TRUE(IsAssistantSettingInstalled());
    EXPECT_TRUE(LaunchAssistantFromBall(1, 1, L"glidepadrcmdtip"));
    const auto main = test::WaitForRecordedLines(suite.path(), 1);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0], "\"" + WideToUtf8(suite / L"drennick.exe") +
                           "\" /open_assist/assist_param:-from=glidepadrcmdtip -main_show=1 -role_show=1");

    EXPECT_FALSE(LaunchAssistantFromBall(0, 0, L"smallglidepad")) << "a preload with no assistant running";
    EXPECT_TRUE(LaunchAssistantFromBall(1, 1, L"smallglidepad"));
    const auto direct = test::WaitForRecordedLines(suite / L"app\\assistant\\", 1);
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0], "\"" + WideToUtf8(suite / L"app\\assistant\\mirelo.exe") +
                             "\" -from=smallglidepad -main_show=1 -role_show=1");
    wchar_t path[4096] = {};
    ::GetEnvironmentVariableW(L"Path", path, 4096);
    EXPECT_EQ(std::wstring(path).rfind(suite / L"app\\assistant;", 0), 0u) << "the assistant's folder first";
}

}  // namespace rz
