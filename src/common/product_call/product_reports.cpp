#include "common/product_call/product_reports.h"

#include "common/os_version.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/text.h"

namespace rz {

namespace {

constexpr wchar_t kTaskStepTable[] = L"velm_task_step:6553 taskid:string step:byte errcode:byte os:short ver:byte";
constexpr int kTaskStepVersion = 18;
constexpr wchar_t kBoxInstallPopTable[] =
    L"velm_box_install_pop:8596 bar_show:byte title:string show_type:int click:byte download_size:byte "
    L"download_time:int version:byte source:int";
constexpr int kBoxInstallPopClick = 9;
constexpr int kBoxInstallPopVersion = 3;

// The two products whose installation from a tip is reported by name, and the source that
// reports them without one.
constexpr wchar_t kPdfReaderExe[] = L"app\\pdfreader\\talvorin.exe";
constexpr wchar_t kPdfToWordExe[] = L"vipapp\\ambrosk\\ambrosk.exe";
constexpr int kPdfReaderUnnamedSource = 3;
constexpr int kPdfToWordUnnamedSource = 1;

bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != std::wstring_view::npos; }

}  // namespace

bool IsTrackedDefragStart(std::wstring_view exePath, std::wstring_view parameters) {
    return Contains(exePath, L"vipapp\\defrag\\grevlin.exe") && Contains(parameters, L"/src:7 /vipfrom:1255");
}

void ReportTaskStep(int step, int errorCode, const wchar_t* taskId) {
    if (!taskId || !Contains(taskId, kDefragTaskId)) return;
    KTelvoNoQarnFileWrap record;
    telvo::ITypedRecord* columns = record.SetTable(kTaskStepTable) ? record.Interface() : nullptr;
    if (!columns) return;
    columns->AddString(L"taskid", taskId);
    columns->AddInt(L"step", step);
    columns->AddInt(L"errcode", errorCode);
    columns->AddInt(L"os", GetOsTypeCode());
    columns->AddInt(L"ver", kTaskStepVersion);
    if (columns->Refused() == 0) columns->Write(0);
}

void ReportBoxInstallPop(const wchar_t* title, int source) {
    KTelvoNoQarnFileWrap record;
    telvo::ITypedRecord* columns = record.SetTable(kBoxInstallPopTable) ? record.Interface() : nullptr;
    if (!columns) return;
    columns->AddInt(L"bar_show", 1);
    columns->AddString(L"title", title ? title : L"");
    columns->AddInt(L"show_type", 0);
    columns->AddInt(L"click", kBoxInstallPopClick);
    columns->AddInt(L"download_size", 0);
    columns->AddInt(L"download_time", 0);
    columns->AddInt(L"version", kBoxInstallPopVersion);
    columns->AddInt(L"source", source);
    if (columns->Refused() == 0) columns->Write(0);
}

std::wstring ProductInstallTitle(std::wstring_view index, std::wstring_view subindex, std::wstring_view exePath,
                                 int source) {
    std::wstring title;
    if (Contains(exePath, kPdfReaderExe)) {
        title = source == kPdfReaderUnnamedSource ? L" " : L"PDF阅读器";
    } else if (Contains(exePath, kPdfToWordExe)) {
        title = source == kPdfToWordUnnamedSource ? L" " : L"PDF转Word";
    }
    const std::wstring i(index), s(subindex);
    return Format(L"%s%s%s%s%s", i.c_str(), s.c_str(), title.c_str(), i.c_str(), s.c_str());
}

void ReportProductInstall(std::wstring_view index, std::wstring_view subindex, std::wstring_view exePath, int source) {
    ReportBoxInstallPop(ProductInstallTitle(index, subindex, exePath, source).c_str(), source);
}

}  // namespace rz
