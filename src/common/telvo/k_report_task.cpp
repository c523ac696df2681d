#include "common/telvo/k_report_task.h"

#include "common/telvo/telvo_library.h"

#include <new>

KReportTask::KReportTask(std::wstring table, std::wstring values)
    : m_table(std::move(table)), m_values(std::move(values)) {}

int KReportTask::SetOwner(rz::KAsynTaskMgr* owner) {
    m_owner = owner;
    return 0;
}

int KReportTask::Run() {
    KTelvoExportLoader loader(TelvoKind::Suite);
    if (telvo::ITextRecord* record = loader.Interface()) {
        record->SetTable(m_table.c_str());
        record->SetData(m_values.c_str());
        if (record->Refused() == 0) record->Write(0);
    }
    return 0;
}

KPopTelvoReportDirect& KPopTelvoReportDirect::Instance() {
    static KPopTelvoReportDirect* const pool = new KPopTelvoReportDirect();
    return *pool;
}

void KPopTelvoReportDirect::PostReport(const wchar_t* values, const wchar_t* table, KPopTelvoReportDirect& pool) {
    auto* task = new (std::nothrow) KReportTask(table ? table : L"", values ? values : L"");
    if (!task) return;
    std::lock_guard guard(pool.m_lock);
    pool.m_pool.AddTask(task);
}

void KPopTelvoReportDirect::Drain() {
    std::lock_guard guard(m_lock);
    m_pool.Clear();
}
