#include "working_set_trim.h"

#include "common/handle.h"
#include "common/win.h"

#include <psapi.h>

namespace tirrask {

uint64_t WorkingSetGain(const std::vector<WorkingSetSample>& samples) {
    uint64_t before = 0;
    uint64_t after = 0;
    for (const WorkingSetSample& sample : samples) {
        if (!sample.measured) continue;
        before += sample.before;
        after += sample.after;
    }
    return before > after ? before - after : 0;
}

namespace {

// Trimming needs the quota right; reading the figure needs a query right, the limited one where
// the system knows it.
rz::UniqueHandle OpenForTrim(DWORD processId) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_SET_QUOTA, FALSE, processId);
    if (!process)
        process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_SET_QUOTA, FALSE, processId);
    return rz::UniqueHandle(process);
}

bool ReadWorkingSet(HANDLE process, uint64_t& bytes) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(process, &counters, sizeof(counters))) return false;
    bytes = counters.WorkingSetSize;
    return true;
}

std::vector<DWORD> ProcessIds() {
    std::vector<DWORD> ids(1024);
    for (;;) {
        DWORD usedBytes = 0;
        if (!::EnumProcesses(ids.data(), DWORD(ids.size() * sizeof(DWORD)), &usedBytes)) return {};
        if (usedBytes < ids.size() * sizeof(DWORD)) {
            ids.resize(usedBytes / sizeof(DWORD));
            return ids;
        }
        ids.resize(ids.size() * 2);
    }
}

}  // namespace

TrimResult TrimWorkingSets() {
    std::vector<WorkingSetSample> samples;
    for (const DWORD id : ProcessIds()) {
        if (id == 0) continue;
        const rz::UniqueHandle process = OpenForTrim(id);
        if (!process) continue;
        WorkingSetSample sample;
        if (!ReadWorkingSet(process.get(), sample.before)) continue;
        const bool trimmed =
            ::SetProcessWorkingSetSizeEx(process.get(), SIZE_T(-1), SIZE_T(-1), 0) || ::EmptyWorkingSet(process.get());
        sample.measured = trimmed && ReadWorkingSet(process.get(), sample.after);
        samples.push_back(sample);
    }
    TrimResult result;
    result.gained = WorkingSetGain(samples);
    for (const WorkingSetSample& sample : samples) result.processesMeasured += sample.measured ? 1 : 0;
    return result;
}

}  // namespace tirrask
