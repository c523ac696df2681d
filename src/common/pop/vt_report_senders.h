// Writes the pop channel's show and click reports to the usage-report library of the product
// that hosts the module: each host product has its own writer and its own tables.
#pragma once

#include "common/pop/vt_report_item.h"

#include <string>

// Which report writer a record goes through.
enum class VtReportWriter : int {
    Typed,         // KTelvoNoQarnFileWrap, the whole table description
    HollinTyped,   // Hollin::KTelvoNoQarnFileWrap
    BrowserTyped,  // PalluxBrowser::KTelvoNoQarnFileWrap
    ExportLoader,  // KTelvoExportLoader of `loaderKind`, the bare table name
    ReportClient,  // KTelvoReportClient, the bare table name
};

struct VtReportTarget {
    VtReportWriter writer = VtReportWriter::Typed;
    int loaderKind = 0;
    const wchar_t* table = L"";
    bool addTryNo = false;       // integer column "tryno"
    bool addLocalTime = false;   // integer column "localtimes"
    bool requestRecord = false;  // a request record follows the row
};

// The writer and table of a click (or show) record for the host product and scene.
[[nodiscard]] VtReportTarget ChooseVtReportTarget(int hostProductId, int sence, bool click);

// Query mode asks the library whether the record may be written; write mode writes it.
enum class VtReportMode { Query, Write };

// The library's answer to the closing operation; -1 without a writer. `withRequest` also writes
// the request record that follows the suite's default tables.
int SendVtClick(const VtReportItem& item, VtReportMode mode, bool withRequest);
int SendVtShow(const VtReportItem& item, VtReportMode mode, bool withRequest);

// Whether a request record of this step is written.
[[nodiscard]] bool IsReportedRequestStep(int step, int errorCode);

// A request record of the pop channel: only inside the suite, and only for the reported steps.
void ReportVtRequest(int step, int errorCode, int senceId, int ruleId, int contentId, const std::wstring& contentMd5,
                     const std::wstring& detail);
