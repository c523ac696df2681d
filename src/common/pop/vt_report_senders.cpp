#include "common/pop/vt_report_senders.h"

#include "common/log_message.h"
#include "common/product_data_folders.h"
#include "common/product_paths.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/telvo/k_telvo_report_client.h"
#include "common/telvo/telvo_library.h"

#include <ctime>
#include <cwchar>

namespace {

constexpr int kInfoFlowSence = 55;
constexpr int kSuiteInfoFlowSence = 4;
constexpr int kClickVersion = 5;
constexpr int kShowVersion = 8;
constexpr int kStepShown = 207;
constexpr int kStepClicked = 208;
constexpr int kStepNotShown = 11111;
constexpr int kErrorNotShown = 1309;
constexpr int kErrorUnreported = 1405;

struct TablePair {
    const wchar_t* click;
    const wchar_t* show;
};

constexpr TablePair kHollin{
    L"hollin_vortane_click:202 sence:string ruleid:string contentid:string clicked:byte clickpos:string "
    L"userdata:string userdata2:string version:byte userdata3:string userdata4:string",
    L"hollin_vortane_show:203 sence:string ruleid:string contentid:string showed:byte noshowreason:string "
    L"userdata:string userdata2:string version:short userdata3:string userdata4:string"};
constexpr TablePair kSuiteInfoFlow{
    L"velm_vortane_click_infoflow:4265 sence:string ruleid:string contentid:string clicked:byte clickpos:string "
    L"userdata:string userdata2:string version:short",
    L"velm_vortane_show_infoflow:4264 sence:string ruleid:string contentid:string showed:byte noshowreason:string "
    L"userdata:string userdata2:string version:short"};
constexpr TablePair kBrowser{
    L"pallux_vortane_click:108 sence:string ruleid:string contentid:string clicked:byte clickpos:string "
    L"userdata:string userdata2:string userdata3:string userdata4:string version:byte",
    L"pallux_vortane_show:107 sence:string ruleid:string contentid:string showed:byte noshowreason:string "
    L"userdata:string userdata2:string userdata3:string userdata4:string version:byte"};
constexpr TablePair kSuiteDefault{
    L"velm_vortane_click:4319 sence:string ruleid:string contentid:string clicked:byte clickpos:string "
    L"userdata:string userdata2:string userdata3:string userdata4:string version:byte",
    L"velm_vortane_show:5678 sence:string ruleid:string contentid:string showed:byte noshowreason:string "
    L"userdata:string userdata2:string userdata3:string userdata4:string version:short localtimes:int"};

constexpr wchar_t kRequestTable[] =
    L"velm_vort_rq_pop:8123 step:int errcode:int senceid:int ruleid:int contentid:int contentmd5:string "
    L"detail:string version:string quickpopname:string";

int ToNumber(const std::wstring& text) { return int(std::wcstol(text.c_str(), nullptr, 10)); }

// Adds the columns and closes the record in the mode asked for; both record kinds have the same
// column and closing operations.
template <typename Record>
int FillAndClose(Record* record, const VtReportItem& item, const VtReportTarget& target, bool click,
                 VtReportMode mode) {
    record->AddString(L"sence", item.sence.c_str());
    record->AddString(L"ruleid", item.ruleid.c_str());
    record->AddString(L"contentid", item.contentid.c_str());
    record->AddInt(click ? L"clicked" : L"showed", item.clicked);
    record->AddString(click ? L"clickpos" : L"noshowreason", item.clickpos.c_str());
    record->AddString(L"userdata", item.userdata.c_str());
    record->AddString(L"userdata2", item.userdata2.c_str());
    record->AddString(L"userdata3", item.userdata3.c_str());
    record->AddString(L"userdata4", item.userdata4.c_str());
    record->AddInt(L"version", click ? kClickVersion : kShowVersion);
    if (target.addTryNo) record->AddInt(L"tryno", rz::GetHostProductTryNo());
    if (target.addLocalTime) record->AddInt(L"localtimes", int32_t(std::time(nullptr)));
    return mode == VtReportMode::Query ? record->Refused() : record->Write(0);
}

template <typename Wrap>
int SendTyped(Wrap& wrap, const VtReportItem& item, const VtReportTarget& target, bool click, VtReportMode mode) {
    if (*target.table) wrap.SetTable(target.table);
    telvo::ITypedRecord* record = wrap.Interface();
    return record ? FillAndClose(record, item, target, click, mode) : -1;
}

int SendText(telvo::ITextRecord* record, const VtReportItem& item, const VtReportTarget& target, bool click,
             VtReportMode mode) {
    if (!record) return -1;
    record->SetTable(target.table);
    return FillAndClose(record, item, target, click, mode);
}

int SendRecord(const VtReportItem& item, const VtReportTarget& target, bool click, VtReportMode mode) {
    switch (target.writer) {
        case VtReportWriter::HollinTyped: {
            Hollin::KTelvoNoQarnFileWrap wrap;
            return SendTyped(wrap, item, target, click, mode);
        }
        case VtReportWriter::BrowserTyped: {
            PalluxBrowser::KTelvoNoQarnFileWrap wrap;
            return SendTyped(wrap, item, target, click, mode);
        }
        case VtReportWriter::ExportLoader: {
            KTelvoExportLoader loader(static_cast<TelvoKind>(target.loaderKind));
            return SendText(loader.Interface(), item, target, click, mode);
        }
        case VtReportWriter::ReportClient: {
            KTelvoReportClient client;
            return SendText(client.Interface(), item, target, click, mode);
        }
        case VtReportWriter::Typed:
        default: {
            KTelvoNoQarnFileWrap wrap;
            return SendTyped(wrap, item, target, click, mode);
        }
    }
}

}  // namespace

VtReportTarget ChooseVtReportTarget(int hostProductId, int sence, bool click) {
    const auto pick = [click](const TablePair& pair) { return click ? pair.click : pair.show; };
    VtReportTarget target;
    switch (hostProductId) {
        case rz::kProductDriverManager:
            target.writer = VtReportWriter::ExportLoader;
            target.loaderKind = int(TelvoKind::DriverProduct);
            if (sence == kInfoFlowSence) {
                target.table = click ? L"twx_vortane_click_infoflow" : L"twx_vortane_show_infoflow";
            } else {
                target.table = click ? L"twx_vortane_click" : L"twx_vortane_show";
            }
            target.addTryNo = true;
            return target;
        case rz::kProductBaseService:
            target.writer = VtReportWriter::HollinTyped;
            target.table = pick(kHollin);
            return target;
        case rz::kProductDesktopOrganiser:
            target.writer = VtReportWriter::ReportClient;
            target.table = click ? L"desktop_vortane_click" : L"desktop_vortane_show";
            return target;
        case rz::kProductWifi:
            target.writer = VtReportWriter::ExportLoader;
            target.loaderKind = int(TelvoKind::Suite);
            target.table = click ? L"sendrow_vortane_click" : L"sendrow_vortane_show";
            return target;
        case rz::kProductCalendar:
            target.writer = VtReportWriter::ExportLoader;
            target.loaderKind = rz::kProductCalendar;
            target.table = click ? L"varnik_vortane_click" : L"varnik_vortane_show";
            return target;
        case rz::kProductBrowser:
            target.writer = VtReportWriter::BrowserTyped;
            target.table = pick(kBrowser);
            return target;
        case rz::kProductSuite:
            if (sence == kSuiteInfoFlowSence) {
                target.table = pick(kSuiteInfoFlow);
                return target;
            }
            break;
        default:
            break;
    }
    target.table = pick(kSuiteDefault);
    target.addLocalTime = !click;
    target.requestRecord = true;
    return target;
}

int SendVtClick(const VtReportItem& item, VtReportMode mode, bool withRequest) {
    const VtReportTarget target = ChooseVtReportTarget(rz::GetHostProductId()->id, ToNumber(item.sence), true);
    const int answer = SendRecord(item, target, true, mode);
    if (target.requestRecord && withRequest) {
        ReportVtRequest(kStepClicked, 0, ToNumber(item.sence), ToNumber(item.ruleid), ToNumber(item.contentid), L"",
                        L"clickpos:" + item.clickpos);
    }
    return answer;
}

int SendVtShow(const VtReportItem& item, VtReportMode mode, bool withRequest) {
    const VtReportTarget target = ChooseVtReportTarget(rz::GetHostProductId()->id, ToNumber(item.sence), false);
    const int answer = SendRecord(item, target, false, mode);
    if (target.requestRecord && withRequest) {
        const bool shown = item.clicked != 0;
        ReportVtRequest(shown ? kStepShown : kStepNotShown, shown ? 0 : kErrorNotShown, ToNumber(item.sence),
                        ToNumber(item.ruleid), ToNumber(item.contentid), L"", shown ? L"" : item.clickpos);
    }
    return answer;
}

bool IsReportedRequestStep(int step, int errorCode) {
    switch (step) {
        case 102:
        case 103:
        case 107:
        case kStepShown:
        case kStepClicked:
        case 302:
        case 303:
        case 304:
            return true;
        case kStepNotShown:
            return errorCode != kErrorUnreported;
        default:
            return false;
    }
}

void ReportVtRequest(int step, int errorCode, int senceId, int ruleId, int contentId, const std::wstring& contentMd5,
                     const std::wstring& detail) {
    if (rz::GetHostProductId()->id != rz::kProductSuite || !IsReportedRequestStep(step, errorCode)) return;
    KLOG_DEBUG << (errorCode ? L"ReportResDownloadError " : L"ReportResDownload ") << step << L" " << errorCode << L" "
               << senceId << L" " << ruleId << L" " << contentId << L" " << contentMd5 << L" " << detail;
    KTelvoNoQarnFileWrap wrap;
    wrap.SetTable(kRequestTable);
    telvo::ITypedRecord* record = wrap.Interface();
    if (!record) return;
    record->AddInt(L"step", step);
    record->AddInt(L"errcode", errorCode);
    record->AddInt(L"senceid", senceId);
    record->AddInt(L"ruleid", ruleId);
    record->AddInt(L"contentid", contentId);
    record->AddString(L"contentmd5", contentMd5.c_str());
    record->AddString(L"detail", detail.c_str());
    record->AddString(L"version", L"5");
    record->AddString(L"quickpopname", L"");
    if (record->Refused() == 0) record->Write(0);
}
