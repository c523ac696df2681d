#include "glidepad/k_function.h"

#include "common/log_queue.h"
#include "common/reg_key.h"
#include "common/telvo/k_telvo_report_client.h"
#include "glidepad/k_no_interrupt.h"

#include <ctime>
#include <memory>

namespace rz {

namespace {

constexpr wchar_t kAntivirusCfgKey[] = L"SOFTWARE\\Halvora\\Antivirus\\cfg";

}  // namespace

int ReadAntivirusCfgInt(const wchar_t* name) {
    KRegKey key;
    // Reading needs no more: asking for write access would fail for a standard user and so lose
    // the user's choice.
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, kAntivirusCfgKey, KEY_QUERY_VALUE)) return 1;
    DWORD value = 0;
    return key.QueryDWORD(name, value) ? int(value) : 1;
}

bool KFunction::IsGuideTipCanShow() {
    if (ReadAntivirusCfgInt(L"receive_function_notification") == 0 ||
        ReadAntivirusCfgInt(L"receive_spread_notification") == 0) {
        KLogQueue::Instance().Write(L"%s", L"KFunction::IsGuideTipCanShow NotificationSettings Failed");
        return false;
    }
    std::unique_ptr<INoInterrupt> noInterrupt;
    CreateNoInterrupt(noInterrupt);
    if (noInterrupt && noInterrupt->IsNoInterrupt()) {
        KLogQueue::Instance().Write(L"%s", L"KFunction::IsGuideTipCanShow NoInterruptWrap Failed");
        return false;
    }
    return true;
}

void KFunction::ReportStartupPopShow(int showType, int64_t now) {
    KTelvoReportClient client;
    client.SetTable(L"velm_startuppop_show");
    client.AddInt(L"show_time", static_cast<int32_t>(static_cast<uint32_t>(now)));
    client.AddInt(L"show_type", showType);
    client.Write();
}

void KFunction::ReportStartupPopShow(int showType) { ReportStartupPopShow(showType, _time64(nullptr)); }

}  // namespace rz
