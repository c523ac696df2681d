#include "common/process_util.h"

#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rz;
using rz::test::WaitFor;

namespace {

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    return std::wstring(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
}

}  // namespace

TEST(ProcessUtil, MapsDevicePathsToDrivesAtANameBoundary) {
    const std::vector<std::wstring> map = {
        L"\\device\\harddiskvolume1",
        L"c:",
        L"\\device\\harddiskvolume10",
        L"d:",
        L"\\device\\harddiskvolume10\\x",
        L"x:",
        L"",
        L"e:",
    };
    const struct {
        const wchar_t* path;
        bool mapped;
        const wchar_t* result;
    } cases[] = {
        {L"\\device\\harddiskvolume1\\windows\\a.exe", true, L"c:\\windows\\a.exe"},
        {L"\\device\\harddiskvolume10\\b.exe", true, L"d:\\b.exe"},
        {L"\\device\\harddiskvolume10\\x\\c.exe", true, L"x:\\c.exe"},
        {L"\\device\\harddiskvolume1", true, L"c:"},
        {L"\\device\\harddiskvolume2\\a.exe", false, L"\\device\\harddiskvolume2\\a.exe"},
        {L"\\device\\harddiskvolume100\\a.exe", false, L"\\device\\harddiskvolume100\\a.exe"},
        {L"x\\device\\harddiskvolume1\\a.exe", false, L"x\\device\\harddiskvolume1\\a.exe"},
        {L"\\device\\harddiskvolume1\\\\device\\harddiskvolume1\\a", true, L"c:\\\\device\\harddiskvolume1\\a"},
    };
    for (const auto& c : cases) {
        std::wstring path = c.path;
        EXPECT_EQ(ReplaceDevicePrefix(path, map), c.mapped) << c.path;
        EXPECT_EQ(path, c.result) << c.path;
    }
    KProcessUtil util;
    std::wstring empty;
    EXPECT_FALSE(util.DevicePathToDrivePath(empty));
}

TEST(ProcessUtil, NormalisesModulePathsToDrivePaths) {
    wchar_t windows[MAX_PATH];
    ::ExpandEnvironmentStringsW(L"%SystemRoot%", windows, MAX_PATH);
    const struct {
        const wchar_t* path;
        bool ok;
        std::wstring result;
    } cases[] = {
        {L"\\??\\C:\\x.exe", true, L"C:\\x.exe"},
        {L"\\SystemRoot\\System32\\a.dll", true, std::wstring(windows) + L"\\System32\\a.dll"},
        {L"C:\\plain.exe", true, L"C:\\plain.exe"},
        {L"\\Device\\X\\a.dll", false, L""},
        {L"\\??\\UNC\\server\\a.dll", false, L""},
        {L"\\??\\C:", false, L""},
    };
    for (const auto& c : cases) {
        std::wstring path = c.path;
        EXPECT_EQ(NormalizeNtModulePath(path), c.ok) << c.path;
        EXPECT_EQ(path, c.result) << c.path;
    }
}

TEST(ProcessUtil, TakesTheFileNameAfterEitherSlash) {
    const struct {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {{L"c:/a/b.exe", L"b.exe"}, {L"b.exe", L"b.exe"}, {L"c:\\a/b\\c.exe", L"c.exe"}, {L"c:\\a\\", L""}};
    for (const auto& c : cases) EXPECT_EQ(GetFileNameFromPath(c.path), c.name) << c.path;
}

TEST(ProcessUtil, FindsThisProcessAndItsPath) {
    const std::wstring own = OwnPath();
    KProcessUtil util;
    EXPECT_EQ(util.GetProcessImagePath(::GetCurrentProcessId()), LowerCase(own)) << "a lower-case drive path";
    EXPECT_EQ(util.GetProcessImagePath(0xFFFFFFF0), L"") << "no such process";
    std::vector<DWORD> ids;
    ASSERT_TRUE(util.EnumProcessIds(ids));
    EXPECT_NE(std::find(ids.begin(), ids.end(), ::GetCurrentProcessId()), ids.end());

    EXPECT_TRUE(EqualsNoCase(GetProcessPathById(::GetCurrentProcessId()), own));
    std::wstring found = L"unchanged";
    EXPECT_TRUE(FindProcessPathByName(LowerCase(GetFileNameFromPath(own)).c_str(), found));
    EXPECT_TRUE(EqualsNoCase(found, own));
    found = L"unchanged";
    EXPECT_FALSE(FindProcessPathByName(L"no_such_program_here.exe", found));
    EXPECT_EQ(found, L"unchanged");
    EXPECT_FALSE(FindProcessPathByName(nullptr, found));

    EXPECT_TRUE(IsProcessPathRunning(own.c_str()));
    EXPECT_TRUE(IsProcessPathRunning(LowerCase(own).c_str()));
    const std::wstring elsewhere = L"c:\\elsewhere\\" + GetFileNameFromPath(own);
    EXPECT_FALSE(IsProcessPathRunning(elsewhere.c_str())) << "same name, other folder";
    EXPECT_FALSE(IsProcessPathRunning(L""));
    EXPECT_FALSE(IsProcessPathRunning(nullptr));
    EXPECT_FALSE(IsProcessPathRunning(std::wstring(300, L'a').c_str()));
}

TEST(ProcessUtil, RunsAProgramWhosePathHoldsBlanks) {
    EXPECT_EQ(BuildRunCommandLine(L"c:\\a b\\x.exe", L"/y"), L"\"c:\\a b\\x.exe\" /y");
    EXPECT_EQ(BuildRunCommandLine(L"c:\\x.exe", L""), L"\"c:\\x.exe\" ");

    // A copy of the command interpreter in a folder whose name holds a blank writes a file:
    // without the quotes the system would look for "...\a" instead.
    rz::test::ScratchFolder temp;
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_TRUE(::CreateDirectoryW((temp / L"a b").c_str(), nullptr));
    const std::wstring program = temp / L"a b\\cmd.exe";
    ASSERT_TRUE(::CopyFileW((std::wstring(system) + L"\\cmd.exe").c_str(), program.c_str(), FALSE));
    const std::wstring marker = temp / L"ran.txt";
    EXPECT_TRUE(RunProcess(program.c_str(), (L"/c echo ran> \"" + marker + L"\"").c_str()));
    EXPECT_TRUE(WaitFor([&] { return rz::test::ReadFileBytes(marker).starts_with("ran"); }));
    EXPECT_TRUE(WaitFor([&] { return !IsProcessPathRunning(program.c_str()); })) << "the child ends";

    EXPECT_FALSE(RunProcess((temp / L"missing.exe").c_str(), L"/y"));
    EXPECT_FALSE(RunProcess(nullptr, L"/y"));
}
