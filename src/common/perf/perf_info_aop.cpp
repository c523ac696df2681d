#include "common/perf/perf_info_aop.h"

#include "common/handle.h"
#include "common/launch_helpers.h"
#include "common/perf/perf_times.h"
#include "common/perf_trace.h"
#include "common/suite_language.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/win.h"

#include <algorithm>

namespace rz {

namespace {

constexpr int kSamplingOffTryNo = 1335;
constexpr int kReportVersion = 3;
constexpr wchar_t kMainWindowBlock[] = L"{ABA23983-8A3B-4d57-B118-5ABC41F54C0B}";
constexpr wchar_t kPerfTable[] =
    L"velm_func_perf_info:4214 fun_id:int fun_perf_type:byte cpu_use_time:int fun_time:int s_rpt_index:int "
    L"e_rpt_index:int cpu_num:byte main_wnd_open:byte report_ver:byte run_count:int";

// Taken when the module loads.
const DWORD g_processorCount = [] {
    SYSTEM_INFO info = {};
    ::GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}();

int ProcessorCount() { return static_cast<int>(std::max<DWORD>(g_processorCount, 1)); }

int64_t CurrentThreadCpuMs() {
    SYSTEMTIME creation, exit;
    int64_t cpuMs = 0;
    return SUCCEEDED(GetThreadTimesByHandle(::GetCurrentThread(), creation, exit, cpuMs)) ? cpuMs : 0;
}

}  // namespace

KPerfInfoAop::KPerfInfoAop(std::wstring name, int funcId, int perfType, bool checkMainWindow,
                           IFuncPerfReporter* reporter)
    : m_checkMainWindow(checkMainWindow), m_reporter(reporter) {
    m_record.name = std::move(name);
    m_record.funcId = funcId;
    m_record.perfType = perfType;
    Begin();
}

KPerfInfoAop::~KPerfInfoAop() { End(); }

void KPerfInfoAop::Begin() {
    m_active = IsPerfSamplingOn();
    if (!m_active) return;
    m_record.wallTime = static_cast<int>(::GetTickCount());
    if (m_checkMainWindow) {
        HWND window = nullptr;
        const bool open =
            ReadSharedMainWnd(window) && ::IsWindow(window) && (::IsIconic(window) || ::IsWindowVisible(window));
        m_record.mainWindowState = open ? 1 : 0;
    }
    SampleThreadTimes();
}

void KPerfInfoAop::SampleThreadTimes() {
    m_record.cpuTime = CurrentThreadCpuMs();
    m_record.startIndex = GetPerfReportIndex();
}

void KPerfInfoAop::End() {
    if (!m_active || m_done) return;
    m_done = true;
    m_record.cpuTime = CurrentThreadCpuMs() - m_record.cpuTime;
    m_record.wallTime = static_cast<int>(::GetTickCount() - static_cast<DWORD>(m_record.wallTime));
    m_record.endIndex = GetPerfReportIndex();
    Report();
}

void KPerfInfoAop::Report() {
    if (m_reporter && m_reporter->Report(m_record) != 0) return;
    const FuncPerfRecord& r = m_record;
    PerfDebugTrace(
        L"velm_fun_perf_infol] fun_name:%s, fun_id:%d, fun_perf_type:%d, cpu_use_time:%I64d, "
        L"fun_time:%d, s_rpt_index:%d, e_rpt_index:%d,  cpu_num:%d, main_wnd_open:%d \n",
        r.name.c_str(), r.funcId, r.perfType, static_cast<long long>(r.cpuTime), r.wallTime, r.startIndex, r.endIndex,
        ProcessorCount(), r.mainWindowState);
    ReportFuncPerfInfo(m_record);
}

int ReportFuncPerfInfo(const FuncPerfRecord& record) {
    if (!IsPerfSamplingOn()) return 0;
    KTelvoNoQarnFileWrap report;
    if (report.SetTable(kPerfTable) == 0) return 1;
    telvo::ITypedRecord* columns = report.Interface();
    columns->AddInt(L"fun_id", record.funcId);
    columns->AddInt(L"fun_perf_type", record.perfType);
    columns->AddInt(L"cpu_use_time", static_cast<int32_t>(static_cast<uint32_t>(record.cpuTime)));
    columns->AddInt(L"fun_time", record.wallTime);
    columns->AddInt(L"s_rpt_index", record.startIndex);
    columns->AddInt(L"e_rpt_index", record.endIndex);
    columns->AddInt(L"cpu_num", ProcessorCount());
    columns->AddInt(L"main_wnd_open", record.mainWindowState);
    columns->AddInt(L"run_count", record.runCount);
    columns->AddInt(L"report_ver", kReportVersion);
    if (columns->Refused() == 0) columns->Write(0);
    return 1;
}

bool IsPerfSamplingOn() {
    const std::wstring folder = GetExeDirWithSeparator();
    if (folder.empty()) return true;
    const std::wstring updater = GetTrovilFilePath(folder, kDefaultLanguage);
    return ::GetPrivateProfileIntW(L"common", L"TryNo", 0, updater.c_str()) != kSamplingOffTryNo;
}

bool ReadSharedMainWnd(HWND& window) {
    // The suite creates the block; opening it for reading is all the sampler needs.
    const UniqueHandle block(::OpenFileMappingW(FILE_MAP_READ, FALSE, kMainWindowBlock));
    if (!block) return false;
    const UniqueMapView view(::MapViewOfFile(block.get(), FILE_MAP_READ, 0, 0, sizeof(uint32_t)));
    if (!view) return false;
    // Window handles are 32-bit values on both targets, sign-extended on 64-bit Windows.
    const auto value = *static_cast<const volatile LONG*>(view.get());
    window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(value));
    return true;
}

}  // namespace rz
