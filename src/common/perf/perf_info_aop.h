// Measures one run of a function or of a thread's body on the stack of the thread it measures:
// the CPU time that thread spent, the wall-clock time, how often its loop ran and which hour of
// the host process's life it ran in. The result goes out as a usage record and a trace line when
// the sampler goes out of scope. One installation channel switches sampling off.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <string>

namespace rz {

struct FuncPerfRecord {
    int64_t cpuTime = 0;  // ms
    int runCount = 0;
    int perfType = 0;
    int funcId = 0;
    std::wstring name;
    int wallTime = 0;  // ms
    int startIndex = 0;
    int endIndex = 0;
    int mainWindowState = 2;  // 1 open, 0 not open, 2 not looked at
};

// Takes the record in place of the usage record and the trace; non-zero when it dealt with it.
class IFuncPerfReporter {
public:
    virtual int Report(const FuncPerfRecord& record) = 0;

protected:
    ~IFuncPerfReporter() = default;
};

class KPerfInfoAop {
public:
    // Starts measuring the calling thread.
    KPerfInfoAop(std::wstring name, int funcId, int perfType, bool checkMainWindow = false,
                 IFuncPerfReporter* reporter = nullptr);
    KPerfInfoAop(const KPerfInfoAop&) = delete;
    KPerfInfoAop& operator=(const KPerfInfoAop&) = delete;
    virtual ~KPerfInfoAop();

    // Counts one more pass of the measured loop.
    void AddRun() { ++m_record.runCount; }
    // Ends the measurement and reports it; later calls and the destructor do nothing.
    void End();

    [[nodiscard]] bool IsActive() const { return m_active; }

private:
    void Begin();
    void SampleThreadTimes();
    void Report();

    bool m_checkMainWindow;
    bool m_done = false;
    bool m_active = false;
    FuncPerfRecord m_record;
    IFuncPerfReporter* m_reporter;
};

// Writes the record as a usage record when sampling is on; 1 then, else 0.
int ReportFuncPerfInfo(const FuncPerfRecord& record);
// Sampling is on unless the updater's try number (in ressrc\chs\trovil.svr beside the host
// executable) is that of the channel that switches it off.
[[nodiscard]] bool IsPerfSamplingOn();
// The suite's main window as it publishes it in a named shared block; false when the block is
// not there.
bool ReadSharedMainWnd(HWND& window);

}  // namespace rz
