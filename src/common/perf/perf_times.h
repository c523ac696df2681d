// Process and thread times for the performance sampler, and the report index: which hour of the
// host process's life a sample falls in.
#pragma once

#include "common/win.h"

#include <cstdint>

namespace rz {

// A process's start and exit as local times and the CPU time it used (kernel + user) in ms.
// S_OK or E_FAIL.
HRESULT GetProcessTimesOf(DWORD processId, SYSTEMTIME& start, SYSTEMTIME& exit, int64_t& cpuMs);
HRESULT GetProcessTimesByHandle(HANDLE process, SYSTEMTIME& start, SYSTEMTIME& exit, int64_t& cpuMs);
// The same for a thread.
HRESULT GetThreadTimesOf(DWORD threadId, SYSTEMTIME& creation, SYSTEMTIME& exit, int64_t& cpuMs);
HRESULT GetThreadTimesByHandle(HANDLE thread, SYSTEMTIME& creation, SYSTEMTIME& exit, int64_t& cpuMs);
HRESULT FileTimeToLocalSystemTime(SYSTEMTIME& local, const FILETIME& fileTime);
// a - b in milliseconds.
[[nodiscard]] int64_t SystemTimeDiffMs(const SYSTEMTIME& a, const SYSTEMTIME& b);

// The report index for a time `elapsedMs` after the process started: 1 in the first hour, 2 in the
// second, and so on. A negative time (the clock was set back) counts as 0.
[[nodiscard]] int PerfReportIndexOf(int64_t elapsedMs);
// The report index now.
[[nodiscard]] int GetPerfReportIndex();

}  // namespace rz
