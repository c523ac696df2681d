#include "common/handle.h"
#include "common/launch_helpers.h"
#include "common/perf/perf_info_aop.h"
#include "common/perf/perf_times.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

using namespace rz;

namespace {

constexpr int64_t kMinute = 60 * 1000;

// The updater file beside the test program, which decides whether sampling is on.
class UpdaterTryNo {
public:
    explicit UpdaterTryNo(int tryNo) {
        const std::wstring folder = GetExeDirWithSeparator();
        ::CreateDirectoryW((folder + L"ressrc").c_str(), nullptr);
        ::CreateDirectoryW((folder + L"ressrc\\chs").c_str(), nullptr);
        m_path = folder + L"ressrc\\chs\\trovil.svr";
        m_written = test::WriteFileBytes(m_path, "[Common]\r\nTryNo=" + std::to_string(tryNo) + "\r\n");
    }
    ~UpdaterTryNo() {
        ::DeleteFileW(m_path.c_str());
        // Only empty folders go; another test may be using them.
        const std::wstring folder = GetExeDirWithSeparator();
        ::RemoveDirectoryW((folder + L"ressrc\\chs").c_str());
        ::RemoveDirectoryW((folder + L"ressrc").c_str());
    }
    [[nodiscard]] bool written() const { return m_written; }

private:
    std::wstring m_path;
    bool m_written = false;
};

class CountingReporter : public IFuncPerfReporter {
public:
    explicit CountingReporter(int answer) : m_answer(answer) {}
    int Report(const FuncPerfRecord& record) override {
        ++calls;
        last = record;
        return m_answer;
    }
    int calls = 0;
    FuncPerfRecord last;

private:
    int m_answer;
};

// A function id that no earlier run used, to find this test's records.
int FreshFunctionId() { return static_cast<int>(::GetTickCount64() % 1000000) + 1000; }

bool LoadTelvoStandIn() {
    return !test::SuiteFolder().empty() && ::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str());
}

// The records of `funcId` in the report library's record file.
int PerfRecordsOf(int funcId) {
    const std::regex pattern(".* velm_func_perf_info:4214 fun_id=" + std::to_string(funcId) +
                             "&fun_perf_type=7&cpu_use_time=[0-9]+&fun_time=[0-9]+&s_rpt_index=1&e_rpt_index=1"
                             "&cpu_num=[1-9][0-9]*&main_wnd_open=[0-2]&report_ver=3&run_count=3");
    std::istringstream lines(test::ReadFileBytes(telvo::RecordFilePath()));
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += std::regex_match(line, pattern);
    return count;
}

}  // namespace

TEST(PerfTimes, TheReportIndexCountsHoursFromOne) {
    const struct {
        int64_t elapsed;
        int index;
    } cases[] = {
        {0, 1},
        {29 * kMinute, 1},
        {31 * kMinute + 1000, 1},
        {59 * kMinute, 1},
        {60 * kMinute, 2},
        {119 * kMinute, 2},
        {120 * kMinute, 3},
        {-5 * 60 * kMinute, 1},  // the clock was set back
    };
    for (const auto& c : cases) EXPECT_EQ(PerfReportIndexOf(c.elapsed), c.index) << c.elapsed;
    EXPECT_EQ(GetPerfReportIndex(), 1);
}

TEST(PerfTimes, ThreadAndProcessTimesOfThisProcess) {
    SYSTEMTIME start, exit;
    int64_t cpu = -1;
    ASSERT_EQ(GetProcessTimesOf(::GetCurrentProcessId(), start, exit, cpu), S_OK);
    EXPECT_GE(cpu, 0);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    EXPECT_GE(SystemTimeDiffMs(now, start), 0);
    EXPECT_LT(SystemTimeDiffMs(now, start), 60 * kMinute);
    EXPECT_EQ(GetThreadTimesOf(::GetCurrentThreadId(), start, exit, cpu), S_OK);
    EXPECT_EQ(GetThreadTimesOf(0, start, exit, cpu), E_FAIL);
}

TEST(PerfSampling, ASampledRunBecomesOneUsageRecord) {
    ASSERT_TRUE(LoadTelvoStandIn());
    const int id = FreshFunctionId();
    {
        KPerfInfoAop sampler(L"skin_query", id, 7);
        ASSERT_TRUE(sampler.IsActive());
        for (int i = 0; i < 3; ++i) sampler.AddRun();
    }
    EXPECT_EQ(PerfRecordsOf(id), 1);
}

TEST(PerfSampling, ACustomReporterTakesTheRecordInstead) {
    ASSERT_TRUE(LoadTelvoStandIn());
    const int id = FreshFunctionId();
    CountingReporter taker(1);
    {
        KPerfInfoAop sampler(L"skin_query", id, 7, false, &taker);
        for (int i = 0; i < 3; ++i) sampler.AddRun();
        sampler.End();
    }
    EXPECT_EQ(taker.calls, 1) << "End, then the destructor";
    EXPECT_EQ(taker.last.name, L"skin_query");
    EXPECT_EQ(taker.last.runCount, 3);
    EXPECT_EQ(taker.last.mainWindowState, 2);
    EXPECT_EQ(PerfRecordsOf(id), 0);

    CountingReporter passer(0);
    {
        KPerfInfoAop sampler(L"skin_query", id, 7, false, &passer);
        for (int i = 0; i < 3; ++i) sampler.AddRun();
    }
    EXPECT_EQ(passer.calls, 1);
    EXPECT_EQ(PerfRecordsOf(id), 1);
}

TEST(PerfSampling, TheSwitchedOffChannelSamplesNothing) {
    ASSERT_TRUE(LoadTelvoStandIn());
    const UpdaterTryNo off(1335);
    ASSERT_TRUE(off.written());
    EXPECT_FALSE(IsPerfSamplingOn());
    const int id = FreshFunctionId();
    CountingReporter reporter(0);
    {
        KPerfInfoAop sampler(L"skin_query", id, 7, false, &reporter);
        EXPECT_FALSE(sampler.IsActive());
    }
    EXPECT_EQ(reporter.calls, 0);
    FuncPerfRecord record;
    record.funcId = id;
    EXPECT_EQ(ReportFuncPerfInfo(record), 0);
    EXPECT_EQ(PerfRecordsOf(id), 0);

    const UpdaterTryNo other(1509);
    EXPECT_TRUE(IsPerfSamplingOn());
}

TEST(PerfSampling, TheMainWindowCountsAsOpenOnceShown) {
    CountingReporter reporter(1);
    { KPerfInfoAop sampler(L"f", 1, 1, true, &reporter); }
    EXPECT_EQ(reporter.last.mainWindowState, 0) << "no shared block";

    const UniqueWindow window(
        ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    const UniqueHandle block(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4,
                                                  L"{ABA23983-8A3B-4d57-B118-5ABC41F54C0B}"));
    ASSERT_TRUE(block);
    const UniqueMapView view(::MapViewOfFile(block.get(), FILE_MAP_WRITE, 0, 0, 4));
    ASSERT_TRUE(view);
    *static_cast<LONG*>(view.get()) = static_cast<LONG>(reinterpret_cast<LONG_PTR>(window.get()));

    { KPerfInfoAop sampler(L"f", 1, 1, true, &reporter); }
    EXPECT_EQ(reporter.last.mainWindowState, 0) << "hidden";
    ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    { KPerfInfoAop sampler(L"f", 1, 1, true, &reporter); }
    EXPECT_EQ(reporter.last.mainWindowState, 1) << "visible";
}
