#include "common/handle.h"
#include "common/log_message.h"
#include "common/log_queue.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/text.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

using namespace rz;
using rz::test::ReadFileBytes;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;
using rz::test::WriteFileBytes;

namespace {

constexpr wchar_t kSysoptKey[] = L"Software\\Halvora\\antivirus\\sysopt";

std::wstring ThisLogPath() {
    const std::wstring exe = GetModuleFileNameStr(nullptr);
    return LevelledLogFolder(exe) + LevelledLogFileName(exe, GetModuleFileNameStr(GetCurrentModule()));
}

// The lines of the levelled log that carry `marker`.
std::vector<std::string> LinesWith(const std::string& marker) {
    const std::string text = ReadFileBytes(ThisLogPath());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.find(marker) != std::string::npos) lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

// Empties this program's levelled log. The file stays in the build tree from run to run; once it
// nears its limit, a writer that opens it after another has begun would empty the other's lines.
// True also when there is no file yet.
bool EmptyThisLog() {
    UniqueFile file(::CreateFileW(ThisLogPath().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND;
    return ::SetEndOfFile(file.get()) != FALSE;
}

// Runs this program's log writer in `count` processes at once, with `marker` in their
// lines, and waits for all of them.
void RunLogWriters(int count, const std::wstring& marker) {
    ::SetEnvironmentVariableW(L"KGP_LOG_MARKER", marker.c_str());
    UniqueHandle go(::CreateEventW(nullptr, TRUE, FALSE, (L"Local\\" + marker).c_str()));
    ASSERT_TRUE(go);
    const std::wstring exe = GetModuleFileNameStr(nullptr);
    std::vector<UniqueHandle> processes;
    for (int i = 0; i < count; ++i) {
        std::wstring line = L"\"" + exe + L"\" --gtest_filter=LevelledLogWriter.WritesLines";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;  // The writer's own test report would only be noise here.
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(
            ::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
        ::CloseHandle(info.hThread);
        processes.emplace_back(info.hProcess);
    }
    ::SetEvent(go.get());
    for (auto& process : processes) {
        ASSERT_EQ(::WaitForSingleObject(process.get(), 120000), WAIT_OBJECT_0);
        DWORD code = 1;
        ::GetExitCodeProcess(process.get(), &code);
        EXPECT_EQ(code, 0u);
    }
    ::SetEnvironmentVariableW(L"KGP_LOG_MARKER", nullptr);
}

constexpr int kWriterLines = 1000;

}  // namespace

// Started by the tests below in processes of their own: writes one line at each level, then a
// run of INFO lines, all carrying the marker it was given. Run on its own, it has nothing to do.
TEST(LevelledLogWriter, WritesLines) {
    wchar_t marker[64] = {};
    if (::GetEnvironmentVariableW(L"KGP_LOG_MARKER", marker, 64) == 0) GTEST_SKIP() << "started by the writer tests";
    // All writers start together, so that their lines really meet in the file.
    UniqueHandle go(::OpenEventW(SYNCHRONIZE, FALSE, (std::wstring(L"Local\\") + marker).c_str()));
    ASSERT_TRUE(go);
    ASSERT_EQ(::WaitForSingleObject(go.get(), 60000), WAIT_OBJECT_0);
    for (int level = kLogDebug; level <= kLogFatal; ++level) {
        KLOG(level) << marker << L" level " << level;
    }
    const DWORD pid = ::GetCurrentProcessId();
    for (int i = 0; i < kWriterLines; ++i) KLOG_WARNING << marker << L" run " << pid << L" " << i << L" 天气";
}

TEST(LevelledLog, MapsTheRegistryLevel) {
    const struct {
        std::optional<uint32_t> value;
        int minLevel;
    } cases[] = {{std::nullopt, kLogInfo}, {0, kLogDebug}, {1, kLogInfo}, {2, kLogWarning},      {3, kLogError},
                 {4, kLogError},           {5, kLogInfo},  {6, kLogInfo}, {0xFFFFFFFF, kLogInfo}};
    for (const auto& c : cases) EXPECT_EQ(MinLogLevelFor(c.value), c.minLevel) << c.value.value_or(999);
}

TEST(LevelledLog, FormatsTheLinePrefix) {
    const SYSTEMTIME t{2026, 1, 0, 2, 3, 4, 5, 0};
    const struct {
        int level;
        const char* file;
        const wchar_t* prefix;
    } cases[] = {
        {kLogDebug, "a.cpp", L"[42   |2026-01-02 03:04:05|  DEBUG|a.cpp:7] "},
        {kLogInfo, "src/common/a.cpp", L"[42   |2026-01-02 03:04:05|   INFO|a.cpp:7] "},
        {kLogWarning, "src\\common\\a.cpp", L"[42   |2026-01-02 03:04:05|WARNING|a.cpp:7] "},
        {kLogFatal, "c:\\x/y\\b.h", L"[42   |2026-01-02 03:04:05|  FATAL|b.h:7] "},
        {7, "a.cpp", L"[42   |2026-01-02 03:04:05|UNKNOWN|a.cpp:7] "},
        {-1, "a.cpp", L"[42   |2026-01-02 03:04:05|UNKNOWN|a.cpp:7] "},
    };
    for (const auto& c : cases) EXPECT_EQ(LogLinePrefix(42, t, c.level, c.file, 7), c.prefix) << c.level;
    EXPECT_EQ(LogLinePrefix(123456, t, kLogError, "a.cpp", 1), L"[123456|2026-01-02 03:04:05|  ERROR|a.cpp:1] ");
}

TEST(LevelledLog, NamesItsFileAndMutexAfterTheHost) {
    EXPECT_EQ(LevelledLogFolder(L"C:\\Suite\\ombrel.exe"), L"C:\\Suite\\log\\");
    EXPECT_EQ(LevelledLogFolder(L"ombrel.exe"), L"");
    EXPECT_EQ(LevelledLogFileName(L"C:\\Suite\\ombrel.exe", L"C:\\Suite\\kglidepad.dll"), L"ombrel.kglidepad.dll.log");
    EXPECT_EQ(LevelledLogFileName(L"C:\\a.b\\host", L"C:\\a.b\\m.dll"), L"host.m.dll.log");
    EXPECT_EQ(LogMutexName(L"C:\\Suite\\log\\ombrel.kglidepad.dll.log"),
              L"Global\\C:/Suite/log/ombrel.kglidepad.dll.log");
}

TEST(LevelledLog, EmptiesOnlyAFileAboveTenMegabytes) {
    ScratchFolder folder;
    const struct {
        uint64_t size;
        uint64_t after;
    } cases[] = {{0, 0}, {kLogFileLimit, kLogFileLimit}, {kLogFileLimit + 1, 0}};
    for (const auto& c : cases) {
        const std::wstring path = folder / L"sized.log";
        {
            UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            ASSERT_TRUE(file);
            LARGE_INTEGER at;
            at.QuadPart = LONGLONG(c.size);
            ASSERT_TRUE(::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN));
            ASSERT_TRUE(::SetEndOfFile(file.get()));
        }
        UniqueFile opened = OpenLevelledLogFile(path);
        ASSERT_TRUE(opened);
        LARGE_INTEGER size{};
        ASSERT_TRUE(::GetFileSizeEx(opened.get(), &size));
        EXPECT_EQ(uint64_t(size.QuadPart), c.after) << c.size;
    }
    EXPECT_FALSE(OpenLevelledLogFile(folder / L"missing\\x.log"));
}

TEST(LevelledLog, WritesAWholeUtf8LineAndKeepsTheLastError) {
    const std::wstring marker = Format(L"in-process-%u-%u", unsigned(::GetCurrentProcessId()), ::GetTickCount());
    ::SetLastError(ERROR_FILE_CORRUPT);
    KLOG_ERROR << marker << L" 天气 " << 42;
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_FILE_CORRUPT));
    const auto lines = LinesWith(WideToUtf8(marker));
    ASSERT_EQ(lines.size(), 1u);
    const std::regex shape(R"(^\[\d+ *\|\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\|  ERROR\|log_test\.cpp:\d+\] )");
    EXPECT_TRUE(std::regex_search(lines[0], shape)) << lines[0];
    EXPECT_NE(lines[0].find(WideToUtf8(marker + L" 天气 42")), std::string::npos) << lines[0];
}

TEST(LevelledLog, ProcessesFilterByTheRegistryLevelAndKeepLinesWhole) {
    const std::wstring base = Format(L"writer-%u-%u", unsigned(::GetCurrentProcessId()), ::GetTickCount());

    RegistryScratch registry;
    ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, kSysoptKey, L"LogLevel", 3));
    ASSERT_TRUE(EmptyThisLog());
    const std::wstring errorsOnly = base + L"-e";
    RunLogWriters(1, errorsOnly);
    const auto filtered = LinesWith(WideToUtf8(errorsOnly + L" level"));
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_NE(filtered[0].find("|  ERROR|"), std::string::npos) << filtered[0];
    EXPECT_NE(filtered[1].find("|  FATAL|"), std::string::npos) << filtered[1];

    ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, kSysoptKey, L"LogLevel", 0));
    const std::wstring all = base + L"-a";
    RunLogWriters(2, all);
    EXPECT_EQ(LinesWith(WideToUtf8(all + L" level")).size(), 10u);
    const auto run = LinesWith(WideToUtf8(all + L" run"));
    EXPECT_EQ(run.size(), size_t(2 * kWriterLines));
    const std::regex whole("^\\[\\d+ *\\|[^|]+\\|WARNING\\|log_test\\.cpp:\\d+\\] " + WideToUtf8(all) +
                           " run \\d+ \\d+ \xE5\xA4\xA9\xE6\xB0\x94$");
    for (const auto& line : run) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

TEST(ModuleLog, WritesOnePrefixALineAfterTheSeparator) {
    ScratchFolder folder;
    KModuleLog log(folder / L"module.log");
    KModuleLog& line = log.Begin();
    EXPECT_TRUE(line.IsOpen());
    line.WriteText(L"first ");
    line.WriteText(nullptr);
    line.WriteText(L"天气 ");
    line.WriteInt(-7);
    line.Printf(L" %s=%d", L"x", 3);
    line.End();
    log.Begin().WriteText(L"second");
    log.End();

    const std::string text = ReadFileBytes(folder / L"module.log");
    const std::string head = "\xEF\xBB\xBF" + std::string(69, '=') + "\r\n\r\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::regex lines(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\|~\\d{4,}\\| first \xE5\xA4\xA9\xE6\xB0\x94 -7 x=3\r\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\|~\\d{4,}\\| second\r\n$");
    EXPECT_TRUE(std::regex_match(text.substr(head.size()), lines)) << text;
}

TEST(ModuleLog, StartsAfreshOnlyAboveItsLimit) {
    ScratchFolder folder;
    const struct {
        size_t size;
        bool fresh;
    } cases[] = {{kModuleLogLimit, false}, {kModuleLogLimit + 1, true}};
    for (const auto& c : cases) {
        const std::wstring path = folder / L"sized.log";
        ASSERT_TRUE(WriteFileBytes(path, std::string(c.size, 'x')));
        KModuleLog log(path);
        log.Begin().WriteText(L"next");
        log.End();
        const std::string text = ReadFileBytes(path);
        const std::string separator = std::string(69, '=') + "\r\n\r\n";
        if (c.fresh) {
            EXPECT_EQ(text.substr(0, 3 + separator.size()), "\xEF\xBB\xBF" + separator);
        } else {
            EXPECT_EQ(text.substr(0, c.size), std::string(c.size, 'x'));
            EXPECT_EQ(text.substr(c.size, separator.size()), separator);
        }
        EXPECT_EQ(text.substr(text.size() - 6), "next\r\n");
    }
}

TEST(ModuleLog, WithoutAFileTakesAndGivesBackTheLock) {
    KModuleLog log(L"");
    for (int i = 0; i < 2; ++i) {
        KModuleLog& line = log.Begin();
        EXPECT_FALSE(line.IsOpen());
        line.WriteText(L"dropped");
        line.End();
    }
    std::thread other([&] {
        log.Begin().WriteInt(1);
        log.End();
    });
    other.join();
}

TEST(ModuleLog, ReadsTheSwitchOfTheHostingProduct) {
    EXPECT_STREQ(ModuleLogSwitchKey(0), L"Software\\Halvora\\antivirus\\sysopt");
    EXPECT_STREQ(ModuleLogSwitchKey(2), L"SOFTWARE\\Hostrane\\Tractwise");
    EXPECT_STREQ(ModuleLogSwitchKey(8), L"SOFTWARE\\pallux\\Common");
    EXPECT_STREQ(ModuleLogSwitchKey(101), L"Software\\Halvora\\antivirus\\sysopt");

    RegistryScratch registry;
    ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, kSysoptKey, L"needWriteLog", 1));
    InitModuleLogSwitch(0);
    EXPECT_TRUE(IsModuleLogEnabled());
    const DWORD attributes = ::GetFileAttributesW((GetModuleDir(nullptr) + L"log").c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    InitModuleLogSwitch(9);
    EXPECT_FALSE(IsModuleLogEnabled());
    ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, kSysoptKey, L"needWriteLog", 0));
    InitModuleLogSwitch(0);
    EXPECT_FALSE(IsModuleLogEnabled());
}

TEST(LogQueue, AppendsTimestampedLinesFromAnyThread) {
    KLogQueue queue;
    EXPECT_EQ(queue.Write(L"%s", L"100% done"), 0);
    const auto first = queue.Lines();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(std::regex_match(WideToUtf8(first[0]),
                                 std::regex(R"(^\d{4}-\d{1,2}-\d{1,2} \d\d:\d\d:\d\d \d{3}  100% done$)")))
        << WideToUtf8(first[0]);

    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&queue, t] {
            for (int i = 0; i < 250; ++i) queue.Write(L"%d:%d", t, i);
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(queue.Lines().size(), 1001u);
}

TEST(LogQueue, DropsTheOldestLinesBeyondItsLimit) {
    KLogQueue queue(400);
    for (int i = 0; i < 100; ++i) queue.Write(L"line %03d", i);
    const auto lines = queue.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(queue.SizeBytes(), 400u);
    EXPECT_GT(queue.SizeBytes(), 400u - lines.back().size() * sizeof(wchar_t));
    EXPECT_TRUE(lines.back().ends_with(L"line 099"));
    EXPECT_TRUE(lines.front().ends_with(Format(L"line %03d", int(100 - lines.size()))));

    KLogQueue tiny(4);
    tiny.Write(L"longer than the limit");
    EXPECT_EQ(tiny.Lines().size(), 1u);
}
