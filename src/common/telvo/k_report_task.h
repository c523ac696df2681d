// Text usage records written on a thread of their own, so that the caller never waits for the
// library: the process-wide pool runs each posted record as one task.
#pragma once

#include "common/asyn_task.h"
#include "common/asyn_task_mgr.h"
#include "common/telvo/report_values.h"

#include <mutex>
#include <string>

class KReportTask final : public rz::KAsynTaskEmpty {
public:
    KReportTask(std::wstring table, std::wstring values);

    int SetOwner(rz::KAsynTaskMgr* owner) override;
    // Writes the record unless the library refuses records; answers 0.
    int Run() override;

private:
    rz::KAsynTaskMgr* m_owner = nullptr;
    std::wstring m_table;
    std::wstring m_values;
};

class KPopTelvoReportDirect {
public:
    // The process-wide pool. It is never destroyed, since that would wait for its threads under
    // the loader's lock; the module's shut-down drains it instead.
    static KPopTelvoReportDirect& Instance();

    // Queues a record of `table` with `values`; nothing when it cannot be made.
    static void PostReport(const wchar_t* values, const wchar_t* table, KPopTelvoReportDirect& pool);
    static void PostReport(const KReportValues& values, const wchar_t* table, KPopTelvoReportDirect& pool) {
        PostReport(values.Text().c_str(), table, pool);
    }
    // Waits for every queued record.
    void Drain();

private:
    KPopTelvoReportDirect() = default;

    std::mutex m_lock;
    rz::KAsynTaskMgr m_pool;
};
