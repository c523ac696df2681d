#include "floattip/k_mem_tip_base.h"

#include "common/ball_commands.h"
#include "common/pop/pop_client_warp.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/text.h"
#include "floattip/tip_messages.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>

namespace {

constexpr wchar_t kWarningRecord[] =
    L"velm_memory_warning:4952 total:int percent1:byte percent2:byte types:byte action:byte ver:byte";
constexpr double kSmallestShownBytes = 0.1 * 1048576;
constexpr double kMiB = 1048576.0;
constexpr double kGiB = 1073741824.0;
constexpr int kCodeSpeedUp = 1;
constexpr int kCodeCloseButton = 2;
constexpr int kCodeOther = 3;
constexpr int kActionSpeedUp = 1;
constexpr int kActionBall = 2;
constexpr int kActionCloseButton = 3;
constexpr int kActionOther = 4;
constexpr int kWeatherPopClick = 4;
constexpr int kAllTipsClickButton = 5;
constexpr int kAllTipsClickBall = 13;
constexpr int kClampWidth = 435;
constexpr int kClampBall = 126;

KMemTipBase* MemTipOf(HSQUIRRELVM vm) { return dynamic_cast<KMemTipBase*>(rz::XrWinOf(vm)); }

SQInteger NativeLinkDeepSpeedUp(HSQUIRRELVM vm) {
    if (KMemTipBase* tip = MemTipOf(vm)) tip->LinkDeepSpeedUp();
    return 0;
}
SQInteger NativeClickBall(HSQUIRRELVM vm) {
    if (KMemTipBase* tip = MemTipOf(vm)) tip->ClickBall();
    return 0;
}
SQInteger NativeReport(HSQUIRRELVM vm) {
    if (KMemTipBase* tip = MemTipOf(vm)) tip->ReportClick(kAllTipsClickBall);
    return 0;
}
SQInteger NativeReportClickBtn(HSQUIRRELVM vm) {
    if (KMemTipBase* tip = MemTipOf(vm)) tip->ReportClick(kAllTipsClickButton);
    return 0;
}
SQInteger NativeOnTimeOut(HSQUIRRELVM vm) {
    if (KMemTipBase* tip = MemTipOf(vm)) tip->OnPageTimeOut();
    return 0;
}
SQInteger NativeOnBtnClose(HSQUIRRELVM vm) {
    if (KMemTipBase* tip = MemTipOf(vm)) tip->CloseButton();
    return 0;
}
SQInteger NativeBeforeClose(HSQUIRRELVM vm) {
    if (KMemTipBase* tip = MemTipOf(vm)) tip->EndFromPage();
    return 0;
}
SQInteger NativeTipInfo(HSQUIRRELVM vm) {
    KMemTipBase* tip = MemTipOf(vm);
    if (!tip) return 0;
    tip->PushTipInfo(vm);
    return 1;
}

}  // namespace

std::wstring FormatMemSize(uint64_t bytes) {
    const auto value = static_cast<double>(bytes);
    if (value <= kSmallestShownBytes) return L"5M";
    return rz::Format(L"%0.1fM", value / kMiB);
}

std::wstring FormatReleasedMemSize(uint64_t bytes) {
    const auto value = static_cast<double>(bytes);
    if (value <= kSmallestShownBytes) return L"5M";
    if (value < kGiB) return rz::Format(L"%0.1fM", value / kMiB);
    return rz::Format(L"%0.1fG", value / kGiB);
}

uint64_t ParseByteCount(const wchar_t* text) {
    if (!text || !*text) return 0;
    for (const wchar_t* c = text; *c; ++c)
        if (!std::iswdigit(*c)) return 0;
    errno = 0;
    const unsigned long long value = std::wcstoull(text, nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

POINT ClampMemTipPos(POINT pos, const RECT& workArea, int ballOffset, int bottomKeep) {
    pos.x = std::max<LONG>(pos.x, 0);
    pos.y = std::max<LONG>(pos.y, 0);
    pos.x = std::min<LONG>(pos.x, workArea.right - kClampWidth + (kClampBall - ballOffset));
    pos.y = std::min<LONG>(pos.y, workArea.bottom - bottomKeep);
    return pos;
}

void SettleMemTipEnd(int& closeCode, MemoryWarningRecord& record) {
    if (closeCode == kCodeSpeedUp || closeCode == kCodeCloseButton) return;
    closeCode = kCodeOther;
    record.action = kActionOther;
}

KMemTipBase::KMemTipBase(std::wstring page, int defaultPriority, int popId, int bottomKeep)
    : KGlidePadTipBase(std::move(page), defaultPriority), m_popId(popId), m_bottomKeep(bottomKeep) {}

int KMemTipBase::Show(int x, int y, int show) {
    if (!AskToShow()) return 0;
    m_started = true;
    return KGlidePadTipBase::Show(x, y, show);
}

void KMemTipBase::RunClosingSteps() {
    if (m_closed) return;
    m_closed = true;
    KPopControlWrapper::Instance().NotifyClose(m_userAction ? 1 : 0, kPopCategoryMemory, kMemTipPopName);
    EndReports();
    OnClosing();
}

int KMemTipBase::Close() {
    RunClosingSteps();
    return KGlidePadTipBase::Close();
}

void KMemTipBase::EndFromPage() {
    RunClosingSteps();
    EndTip();
}

int KMemTipBase::RequestClose(int reason) {
    if (reason == kCloseReasonTimeout) SetCloseInfoInt(L"result", 2);
    return KGlidePadTipBase::RequestClose(reason);
}

void KMemTipBase::OnUserClose() {
    SetCloseInfoInt(L"result", 1);
    EndReports();
    KGlidePadTipBase::OnUserClose();
}

void KMemTipBase::EndReports() {
    if (m_reportsEnded) return;
    m_reportsEnded = true;
    if (m_shown) {
        m_shown = false;
        SettleMemTipEnd(m_popCloseCode, m_warning);
        KPopClientWarp pop;
        pop.NotifyClosed(m_popId, m_popCloseCode);
        pop.NotifyRefused(m_popId);
        m_popCloseCode = 0;
        KTelvoNoQarnFileWrap record;
        if (record.SetTable(kWarningRecord) && record.Interface()) {
            telvo::ITypedRecord* t = record.Interface();
            t->AddInt(L"total", m_warning.total);
            t->AddInt(L"percent1", m_warning.percent1);
            t->AddInt(L"percent2", m_warning.percent2);
            t->AddInt(L"types", m_warning.types);
            t->AddInt(L"action", m_warning.action);
            t->AddInt(L"ver", m_warning.ver);
            t->Write(0);
        }
    }
    OnReportsEnded();
}

void KMemTipBase::OnPageReady() {
    KGlidePadTipBase::OnPageReady();
    m_pageNotReady = 0;
    if (!MayPlace()) {
        Close();
        return;
    }
    PreparePage();
    RECT rect{};
    CalcTipRect(rect);
    rz::CallScriptBool(GetVM(), L"SvgUpdateUI", TipTailPointsLeft(rect.left, TipWorkArea()));
    Move(0, 0);
    // The ball readies itself beside the tip and answers with the same message.
    if (m_hOwner) ::PostMessageW(m_hOwner, WM_TIP_TAIL_ENDED, 0, 0);
    // Both tips report their show under the large tip's name.
    KPopControlWrapper::Instance().NotifyShow(kPopCategoryMemory, kMemTipPopName);
    KPopClientWarp().NotifyShown(m_popId);
    m_shown = true;
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    ::GlobalMemoryStatusEx(&memory);
    m_warning.types = RecordTypes();
    m_warning.action = 0;
    m_warning.total = static_cast<int>(memory.ullTotalPhys >> 20);
    m_warning.percent1 = static_cast<int>(memory.dwMemoryLoad);
}

LRESULT KMemTipBase::OnParamChanged(UINT, WPARAM, LPARAM) {
    if (m_permission != 0 && m_started && m_shown) {
        OnCreate();
        PlaceAgain();
    }
    return 1;
}

void KMemTipBase::HandOverSpeedUp() {
    // A hidden ball comes back first, so that its float panel can open beside it.
    rz::WriteBallShowSetting(1);
    rz::NavigateBallShowSpeedTab(SpeedUpSource());
}

void KMemTipBase::LinkDeepSpeedUp() {
    m_popCloseCode = kCodeSpeedUp;
    m_warning.action = kActionSpeedUp;
    MarkLinkClick();
    EndReports();
    HandOverSpeedUp();
}

void KMemTipBase::ClickBall() {
    m_popCloseCode = kCodeSpeedUp;
    m_warning.action = kActionBall;
    EndReports();
    HandOverSpeedUp();
}

void KMemTipBase::ReportClick(int allTipsClick) {
    m_userAction = true;
    if (m_records.b.click == 0) m_records.b.click = kWeatherPopClick;
    if (m_records.c.click == 0) m_records.c.click = allTipsClick;
}

void KMemTipBase::CloseButton() {
    m_popCloseCode = kCodeCloseButton;
    m_warning.action = kActionCloseButton;
    OnUserClose();
}

void KMemTipBase::GetTipOffset(int& x, int& y) {
    x = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetX");
    y = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetY");
}

void KMemTipBase::OnTipEnded() { rz::CallScript(GetVM(), L"SvgStartShow"); }
void KMemTipBase::OnCloseNow() { rz::CallScript(GetVM(), L"OnCloseBySetting"); }
void KMemTipBase::OnTimeoutClose() { rz::CallScript(GetVM(), L"OnCloseOther"); }

void KMemTipBase::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KGlidePadTipBase::RegisterScriptFunctions(vm);
    const rz::xr::Native natives[] = {
        {L"cppsu_OnLinkDeepSpeedUp", &NativeLinkDeepSpeedUp},
        {L"cppsu_OnClickBall", &NativeClickBall},
        {L"cpp_Report", &NativeReport},
        {L"cppsu_ReportClickBtn", &NativeReportClickBtn},
        {L"cppsu_OnTimeOut", &NativeOnTimeOut},
        {TipInfoNative(), &NativeTipInfo},
        // In place of the window bases' own: these also run the tip's closing steps.
        {L"OnBtnClose", &NativeOnBtnClose},
        {L"CppOnBoforeClose", &NativeBeforeClose},
    };
    rz::xr::RegisterNatives(vm, natives);
}

BOOL KMemTipBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
    if (message == WM_MOUSEMOVE) m_lastMouseMove = ::GetTickCount();
    if (KDragStartupTip::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (message == WM_WINDOWPOSCHANGING) {
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam); pos && !(pos->flags & SWP_NOMOVE)) {
            const POINT clamped = ClampMemTipPos(POINT{pos->x, pos->y}, TipWorkArea(),
                                                 rz::CallScriptReadInt(GetVM(), L"SvgGetBallOffset"), m_bottomKeep);
            pos->x = clamped.x;
            pos->y = clamped.y;
        }
    }
    const BOOL handled = KGlidePadTipBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    // The tip moves by itself (above); the window base's drag of the ball's group stays off.
    if (message == WM_LBUTTONDOWN) KGlidePadBase::m_dragging = false;
    return handled;
}
