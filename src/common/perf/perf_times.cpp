#include "common/perf/perf_times.h"

#include "common/handle.h"

#include <cmath>
#include <cstdlib>

namespace rz {

namespace {

constexpr int64_t kFileTimeUnitsPerMs = 10000;
constexpr int64_t kHalfHourMs = 30 * 60 * 1000;
constexpr double kHourMs = 60.0 * 60 * 1000;
// Within this of the first half hour the index is 1 whatever the rounding says.
constexpr int64_t kFirstIndexMarginMs = 60 * 1000;

int64_t FileTimeValue(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

int64_t CpuMsOf(const FILETIME& kernel, const FILETIME& user) {
    return (FileTimeValue(kernel) + FileTimeValue(user)) / kFileTimeUnitsPerMs;
}

}  // namespace

HRESULT GetProcessTimesOf(DWORD processId, SYSTEMTIME& start, SYSTEMTIME& exit, int64_t& cpuMs) {
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    if (!process) process.reset(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return E_FAIL;
    return GetProcessTimesByHandle(process.get(), start, exit, cpuMs);
}

HRESULT GetProcessTimesByHandle(HANDLE process, SYSTEMTIME& start, SYSTEMTIME& exit, int64_t& cpuMs) {
    FILETIME creation, ended, kernel, user;
    if (!::GetProcessTimes(process, &creation, &ended, &kernel, &user)) return E_FAIL;
    if (FAILED(FileTimeToLocalSystemTime(start, creation))) return E_FAIL;
    // A running process has no exit time: its zero converts to no useful date, which callers ignore.
    (void)FileTimeToLocalSystemTime(exit, ended);
    cpuMs = CpuMsOf(kernel, user);
    return S_OK;
}

HRESULT GetThreadTimesOf(DWORD threadId, SYSTEMTIME& creation, SYSTEMTIME& exit, int64_t& cpuMs) {
    const UniqueHandle thread(::OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId));
    if (!thread) return E_FAIL;
    return GetThreadTimesByHandle(thread.get(), creation, exit, cpuMs);
}

HRESULT GetThreadTimesByHandle(HANDLE thread, SYSTEMTIME& creation, SYSTEMTIME& exit, int64_t& cpuMs) {
    FILETIME created, ended, kernel, user;
    if (!::GetThreadTimes(thread, &created, &ended, &kernel, &user)) return E_FAIL;
    if (FAILED(FileTimeToLocalSystemTime(creation, created))) return E_FAIL;
    (void)FileTimeToLocalSystemTime(exit, ended);
    cpuMs = CpuMsOf(kernel, user);
    return S_OK;
}

HRESULT FileTimeToLocalSystemTime(SYSTEMTIME& local, const FILETIME& fileTime) {
    FILETIME localFileTime;
    if (!::FileTimeToLocalFileTime(&fileTime, &localFileTime)) return E_FAIL;
    return ::FileTimeToSystemTime(&localFileTime, &local) ? S_OK : E_FAIL;
}

int64_t SystemTimeDiffMs(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    FILETIME fa = {}, fb = {};
    ::SystemTimeToFileTime(&a, &fa);
    ::SystemTimeToFileTime(&b, &fb);
    return (FileTimeValue(fa) - FileTimeValue(fb)) / kFileTimeUnitsPerMs;
}

int PerfReportIndexOf(int64_t elapsedMs) {
    if (elapsedMs < 0) elapsedMs = 0;
    const int64_t d = elapsedMs - kHalfHourMs;
    if (std::llabs(d) <= kFirstIndexMarginMs) return 1;
    return static_cast<int>(std::trunc(static_cast<double>(d) / kHourMs + 0.5)) + 1;
}

int GetPerfReportIndex() {
    // The host process's start, taken once.
    static const SYSTEMTIME start = [] {
        SYSTEMTIME started = {}, exit = {};
        int64_t cpuMs = 0;
        if (FAILED(GetProcessTimesOf(::GetCurrentProcessId(), started, exit, cpuMs))) ::GetLocalTime(&started);
        return started;
    }();
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return PerfReportIndexOf(SystemTimeDiffMs(now, start));
}

}  // namespace rz
