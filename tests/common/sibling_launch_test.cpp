#include "common/launch/console_user_launch.h"
#include "common/launch/env_path.h"
#include "common/launch/microblog_share.h"
#include "common/launch/url_openers.h"
#include "common/lazy_library.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/shell_window.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

using namespace rz;

namespace {

using rz::test::EnsureShellWindow;

std::vector<std::wstring> Arguments(const std::wstring& commandLine) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> list(arguments, arguments + count);
    ::LocalFree(arguments);
    return list;
}

}  // namespace

TEST(SiblingLaunch, SplitsPathListsAndPutsTheSuiteFirstOnce) {
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    } splits[] = {
        {L"", {}},
        {L"a", {L"a"}},
        {L"a;;b;", {L"a", L"", L"b", L""}},
        {L"C:\\x;C:\\y\\", {L"C:\\x", L"C:\\y\\"}},
    };
    for (const auto& c : splits) EXPECT_EQ(SplitPathList(c.text), c.pieces) << c.text;
    EXPECT_EQ(SplitPathList(std::wstring_view(L"a;b\0", 4)), (std::vector<std::wstring>{L"a", L"b"}));

    const struct {
        const wchar_t* path;
        const wchar_t* expected;  // null: unchanged
    } paths[] = {
        {L"C:\\win;C:\\suite\\", nullptr},
        {L"C:\\win;C:\\SUITE\\", L"C:\\suite\\;C:\\win;C:\\SUITE\\"},
        {L"C:\\win;C:\\suite", L"C:\\suite\\;C:\\win;C:\\suite"},
        {L"", L"C:\\suite\\;"},
    };
    for (const auto& c : paths) {
        const auto changed = PathWithFolderFirst(c.path, L"C:\\suite\\");
        EXPECT_EQ(changed.has_value(), c.expected != nullptr) << c.path;
        if (changed && c.expected) {
            EXPECT_EQ(*changed, c.expected) << c.path;
        }
    }

    const std::wstring folder = L"C:\\launch-test-folder\\";
    ASSERT_TRUE(EnsureFolderOnProcessPath(folder));
    ASSERT_TRUE(EnsureFolderOnProcessPath(folder));
    wchar_t path[32767] = {};
    ASSERT_GT(::GetEnvironmentVariableW(L"Path", path, 32767), 0u);
    const auto entries = SplitPathList(path);
    EXPECT_EQ(entries.front(), folder);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), folder), 1);
}

TEST(SiblingLaunch, KeepsAnOutsideAddressToOneArgument) {
    const struct {
        const wchar_t* url;
        const wchar_t* encoded;
    } cases[] = {
        {L"http://h/p?q=1&r=%41", L"http://h/p?q=1&r=%41"},           {L"http://h/a b", L"http://h/a%20b"},
        {L"http://h/\" /evil:1 \"", L"http://h/%22%20/evil:1%20%22"}, {L"http://h/a\r\n/x\t", L"http://h/a%0D%0A/x%09"},
        {L"http://h/\x4E2D\x6587", L"http://h/\x4E2D\x6587"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentEncodeForCommandLine(c.url), c.encoded) << c.url;
        const std::wstring encoded = c.encoded;
        EXPECT_EQ(Arguments(L"x.exe " + AurlParameters(c.url)),
                  (std::vector<std::wstring>{L"x.exe", L"/aurl:" + encoded}));
        EXPECT_EQ(Arguments(L"x.exe " + Url2Parameters(c.url)),
                  (std::vector<std::wstring>{L"x.exe", L"/url2:" + encoded}));
        EXPECT_EQ(Arguments(L"x.exe " + BesklarParameters(L"tail \"x\"", c.url)),
                  (std::vector<std::wstring>{L"x.exe", L"-openurl", L"/from:tail%20%22x%22", L"/url:" + encoded}));
    }
    EXPECT_EQ(BesklarParameters(L"glidepadtail", L"http://h/"), L"-openurl /from:glidepadtail /url:\"http://h/\"");
}

TEST(SiblingLaunch, StartsProgramsAsTheDesktopUser) {
    EXPECT_EQ(ConsoleUserCommandLine(L"C:\\a b\\t.exe", nullptr), L"\"C:\\a b\\t.exe\"");
    EXPECT_EQ(ConsoleUserCommandLine(L"\"C:\\a b\\t.exe\"", L"/x:1"), L"\"C:\\a b\\t.exe\" /x:1");
    EXPECT_EQ(ConsoleUserCommandLine(L"C:\\t.exe", L""), L"\"C:\\t.exe\" ");

    test::ScratchFolder folder;
    const std::wstring tool = folder / L"tool one.exe";
    ASSERT_TRUE(test::PlaceRecordingProgram(tool));
    if (!::GetShellWindow()) {
        EXPECT_EQ(RunAsConsoleUser(tool.c_str(), nullptr), kLaunchNoShellWindow);
        EXPECT_EQ(RunProcessAsConsoleUser(tool.c_str(), nullptr), kLaunchNoShellWindow);
    }
    EnsureShellWindow();
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    EXPECT_EQ(RunAsConsoleUser(tool.c_str(), L"/first:1"), kLaunchOk);
    ASSERT_EQ(test::WaitForRecordedLines(folder.path(), 1).size(), 1u);
    EXPECT_EQ(RunProcessAsConsoleUser((L"\"" + tool + L"\"").c_str(), L"/second \"a b\""), kLaunchOk);
    const auto lines = test::WaitForRecordedLines(folder.path(), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], WideToUtf8(L"\"" + tool + L"\" /first:1"));
    EXPECT_EQ(lines[1], WideToUtf8(L"\"" + tool + L"\" /second \"a b\""));
    EXPECT_NE(
        test::ReadFileBytes(telvo::RecordFilePath())
            .find(WideToUtf8(L"velm_createprocess_by_svc from=1&ver=0.3&errcode=0&cmdline=\"" + tool + L"\" /first:1")),
        std::string::npos);

    EXPECT_EQ(RunProcessAsConsoleUser((folder / L"missing.exe").c_str(), nullptr), kLaunchStartFailed);
}

TEST(SiblingLaunch, OpensAddressesThroughTheSuitesPrograms) {
    test::ScratchFolder suite;
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", suite.path()));
    ASSERT_EQ(GetSuiteProgramPathCached(), suite.path());
    std::wstring tray;
    ASSERT_TRUE(GetTrayExePath(tray));
    EXPECT_EQ(tray, suite / L"ombrel.exe");

    const wchar_t* url = L"http://h/a b\" /x";
    EXPECT_EQ(OpenUrlByBesklar(url, L"glidepadtail"), -1) << "the helper is not installed";
    EXPECT_EQ(OpenUrlByBesklar(nullptr, L"glidepadtail"), -1);
    EXPECT_EQ(OpenUrlWithUrl2(nullptr), -1);
    EXPECT_EQ(OpenUrlWithAurl(nullptr), -1);

    ASSERT_TRUE(test::PlaceRecordingProgram(suite / L"besklar.exe"));
    ASSERT_TRUE(test::PlaceRecordingProgram(tray));
    EnsureShellWindow();
    EXPECT_EQ(OpenUrlByBesklar(url, L"glidepadtail"), 0);
    ASSERT_EQ(test::WaitForRecordedLines(suite.path(), 1).size(), 1u);
    EXPECT_EQ(OpenUrlWithUrl2(url), 0);
    ASSERT_EQ(test::WaitForRecordedLines(suite.path(), 2).size(), 2u);
    EXPECT_EQ(OpenUrlWithAurl(url), 0);
    const auto lines = test::WaitForRecordedLines(suite.path(), 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], WideToUtf8(L"\"" + suite.path() +
                                   L"besklar.exe\" -openurl /from:glidepadtail /url:\"http://h/a%20b%22%20/x\""));
    EXPECT_EQ(lines[1], WideToUtf8(L"\"" + tray + L"\" /url2:\"http://h/a%20b%22%20/x\""));
    EXPECT_EQ(Arguments(Utf8ToWide(lines[2])).back(), L"/aurl:http://h/a%20b%22%20/x") << lines[2];
}

TEST(SiblingLaunch, WritesAMicroblogPostOfOneLinePerValue) {
    test::ScratchFolder host;
    std::wstring folder = host.path();
    folder.pop_back();
    MicroblogSharePlaces places;
    EXPECT_FALSE(WriteMicroblogPost(folder, L"t", L"i", L"l", L"u", places)) << "no share tool";
    ASSERT_TRUE(test::WriteFileBytes(host / L"pivallo.exe", "MZ"));
    EXPECT_FALSE(WriteMicroblogPost(folder, L"t", L"i", L"l", L"u", places)) << "no data folder";
    ASSERT_TRUE(::CreateDirectoryW((host / L"data").c_str(), nullptr));

    ASSERT_TRUE(WriteMicroblogPost(folder, L"\x5206\x4EAB\r\n[other]\nkey=1", L"C:\\img.png", L"link", L"http://h/?a=1",
                                   places));
    EXPECT_EQ(places.toolPath, host / L"pivallo.exe");
    EXPECT_EQ(places.iniPath, host / L"data\\share\\shareglidepad.ini");
    const std::string file = test::ReadFileBytes(places.iniPath);
    EXPECT_NE(file.find(WideToUtf8(L"text=\x5206\x4EAB  [other] key=1\r\n")), std::string::npos) << file;
    EXPECT_EQ(file.find("\n[other]"), std::string::npos) << file;
    EXPECT_NE(file.find("image=C:\\img.png\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("urlparam=http://h/?a=1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("urltext=link\r\n"), std::string::npos) << file;
}

TEST(SiblingLaunch, StartsTheShareToolOnThePostOnlyWhenBothFilesExist) {
    test::ScratchFolder folder;
    const std::wstring tool = folder / L"pivallo.exe";
    const std::wstring post = folder / L"share post.ini";
    EXPECT_FALSE(StartShareTool(4, post.c_str(), tool.c_str(), 1, 7)) << "neither file";
    ASSERT_TRUE(test::PlaceRecordingProgram(tool));
    EXPECT_FALSE(StartShareTool(4, post.c_str(), tool.c_str(), 1, 7)) << "no post";
    EXPECT_FALSE(StartShareTool(4, nullptr, tool.c_str(), 1, 7));
    ASSERT_TRUE(test::WriteFileBytes(post, "[weibo]\r\ntext=t\r\n"));
    ASSERT_TRUE(StartShareTool(4, post.c_str(), tool.c_str(), 1, 7));
    const auto lines = test::WaitForRecordedLines(folder.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(WideToUtf8(L"/t=4 /p=1 /s=7 /d=\"" + post + L"\" /f=0")), std::string::npos) << lines[0];
}

TEST(SiblingLaunch, ReadsAProcessImagePath) {
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    ASSERT_TRUE(GetProcessImagePath(::GetCurrentProcessId(), path, length));
    EXPECT_EQ(length, std::wcslen(path));
    EXPECT_TRUE(EqualsNoCase(path, GetModuleFileNameStr(nullptr))) << path;
    length = MAX_PATH;
    EXPECT_FALSE(GetProcessImagePath(0xFFFFFFF0u, path, length));
    length = 0;
    EXPECT_FALSE(GetProcessImagePath(::GetCurrentProcessId(), path, length));
}
