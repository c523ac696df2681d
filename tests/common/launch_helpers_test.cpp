#include "common/launch_helpers.h"
#include "common/perf_trace.h"
#include "common/process_util.h"
#include "common/suite_language.h"
#include "common/win.h"
#include "common/yr_ini.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::ReadFileBytes;
using rz::test::WaitFor;
using rz::test::WriteFileBytes;

namespace {

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH];
    std::wstring own(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    return own.substr(0, own.rfind(L'\\') + 1);
}

// A file beside the test program that the code under test looks for there, removed afterwards
// together with the folders made for it.
class FileBesideProgram {
public:
    FileBesideProgram(const std::wstring& relative, const std::string& bytes) {
        std::wstring folder = OwnFolder();
        size_t start = 0;
        for (size_t slash; (slash = relative.find(L'\\', start)) != std::wstring::npos; start = slash + 1) {
            folder += relative.substr(start, slash - start);
            if (::CreateDirectoryW(folder.c_str(), nullptr)) m_folders.push_back(folder);
            folder += L'\\';
        }
        m_path = OwnFolder() + relative;
        m_written = WriteFileBytes(m_path, bytes);
    }
    ~FileBesideProgram() {
        ::DeleteFileW(m_path.c_str());
        for (auto f = m_folders.rbegin(); f != m_folders.rend(); ++f) ::RemoveDirectoryW(f->c_str());
    }
    [[nodiscard]] bool written() const { return m_written; }
    [[nodiscard]] const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
    std::vector<std::wstring> m_folders;
    bool m_written = false;
};

}  // namespace

TEST(LaunchHelpers, NameTheHostExecutablesFolder) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {{L"C:\\a\\b.exe", L"C:\\a\\"}, {L"C:\\a\\", L"C:\\a\\"}, {L"C:\\b.exe", L"C:\\"}};
    for (const auto& c : cases) EXPECT_EQ(GetDirOfPathWithSeparator(c.path), c.folder) << c.path;
    EXPECT_EQ(GetDirOfPathWithSeparator(L"C:\\a\\" + std::wstring(300, L'x') + L"\\y.exe"), L"C:\\a\\")
        << "a path is read up to 259 characters";
    EXPECT_EQ(GetExeDirWithSeparator(), OwnFolder());
    EXPECT_EQ(GetExeDir(), OwnFolder());
    EXPECT_EQ(GetPerfCfgPath(), OwnFolder() + L"data\\kperfcfg.ini");
    EXPECT_EQ(GetTrovilFilePath(L"C:\\S\\bin\\", L"chs"), L"C:\\S\\bin\\ressrc\\chs\\trovil.svr");
}

TEST(LaunchHelpers, ReadTheLanguageAndTheUpdatersTryNumber) {
    test::RegistryScratch registry;
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kLanguageKey, L"Lang");
    registry.Remove(HKEY_LOCAL_MACHINE, kLanguageKey, L"Lang");
    EXPECT_EQ(GetSuiteLanguage(), L"chs");
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kLanguageKey, L"Lang", L"CHT"));
    EXPECT_EQ(GetSuiteLanguage(), L"cht");
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kLanguageKey, L"Lang", L""));
    EXPECT_EQ(GetSuiteLanguage(), L"chs");

    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kLanguageKey, L"Lang", L"KgpTest"));
    EXPECT_EQ(GetTrovilTryNo(), 0) << "no updater file";
    const FileBesideProgram updater(L"ressrc\\kgptest\\trovil.svr", "[Common]\r\nTryNo=1509\r\n");
    ASSERT_TRUE(updater.written());
    EXPECT_EQ(GetTrovilTryNo(), 1509);
}

TEST(PerfTrace, IsSwitchedByTheFirst64CharactersOfTheSetting) {
    const struct {
        std::wstring value;
        bool on;
    } cases[] = {
        {L"1", true},
        {L"TRUE", true},
        {L"Yes", true},
        {L"-2", true},
        {L"0", false},
        {L"no", false},
        {L"", false},
        {L"true!", false},
        {L"1" + std::wstring(99, L'0'), true},
        {std::wstring(64, L'0') + L"1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPerfSwitchOn(c.value), c.on) << c.value;

    EXPECT_FALSE(IsPerfLogEnabled()) << "no switch file";
    const FileBesideProgram on(L"data\\kperfcfg.ini", "[Log]\r\nenable=" + std::string(600, '7') + "\r\n");
    ASSERT_TRUE(on.written());
    EXPECT_TRUE(IsPerfLogEnabled()) << "a value longer than the first read";
    EXPECT_EQ(yr::WinUtils::YRIni(on.path().c_str()).ReadString(L"Log", L"enable", L"").size(), 600u);
    EXPECT_EQ(yr::WinUtils::YRIni(on.path().c_str()).ReadString(L"Log", L"missing", L"dflt"), L"dflt");
    EXPECT_EQ(yr::WinUtils::YRIni(nullptr).ReadString(L"Log", L"enable", L"dflt"), L"dflt");
}

TEST(LaunchHelpers, StartTheCleanerToolBesideTheHostAndOtherPrograms) {
    test::ScratchFolder temp;
    const std::wstring marker = temp / L"cleaner ran.txt";
    const std::wstring arguments = L"/c echo cleaned> \"" + marker + L"\"";
    EXPECT_FALSE(LaunchCleanerTool(arguments.c_str())) << "no cleaner tool installed";

    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring interpreter = std::wstring(system) + L"\\cmd.exe";
    {
        // A copy of the command interpreter stands in for the cleaner tool.
        const FileBesideProgram cleaner(L"ferrault.exe", ReadFileBytes(interpreter));
        ASSERT_TRUE(cleaner.written());
        EXPECT_TRUE(LaunchCleanerTool(arguments.c_str()));
        EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(marker).starts_with("cleaned"); }));
        EXPECT_TRUE(WaitFor([&] { return !IsProcessPathRunning(cleaner.path().c_str()); }));
    }

    const std::wstring second = temp / L"second.txt";
    EXPECT_TRUE(RunCommandLine(interpreter.c_str(), (L"/c echo run> \"" + second + L"\"").c_str()));
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(second).starts_with("run"); }));
    EXPECT_FALSE(RunCommandLine((temp / L"missing.exe").c_str(), L""));
}
