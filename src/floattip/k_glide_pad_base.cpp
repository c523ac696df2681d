#include "floattip/k_glide_pad_base.h"

#include "common/launch/console_user_launch.h"
#include "common/launch/url_openers.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/registered_messages.h"
#include "common/safe_path.h"
#include "common/telvo/k_report_task.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/telvo/k_telvo_report_client.h"
#include "common/telvo/report_values.h"
#include "common/tip_settings.h"
#include "floattip/memory_ball_image.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <shellapi.h>

#include <ctime>
#include <cwchar>

namespace {

constexpr wchar_t kBall[] = L"KSmallGlidePad";
constexpr wchar_t kSwitchTableEvent[] = L"SwitchTable_{FBA7C0DD-F5CE-47cf-9C6A-778EC98C5BA4}";
constexpr wchar_t kShrinkHideEvent[] = L"ShrinkHide_{78BE3932-8242-4fb3-9DE6-FBCF91DCC3B6}";
constexpr wchar_t kBallClickEvent[] = L"SmallWinClick_{48B08DA6-BB69-4C5E-9CA7-C4A963A633FB}";
constexpr wchar_t kBallDoubleClickEvent[] = L"SmallWinDoubleClick_{CA493329-23CE-681A-D13B-EF8AF4DECB0F}";
constexpr wchar_t kRecordA[] =
    L"velm_ball_weatherpops:4654 type_:byte action:byte hide:byte weather:byte city:string sos_color:byte "
    L"sos_type:byte keeptime:int version:byte";
constexpr wchar_t kRecordB[] = L"velm_weather_pops";
constexpr wchar_t kRecordC[] =
    L"velm_ball_alltips:5266 type_:byte startuptime:int poptime:int click:byte keeptime:int hide:bit mem:byte "
    L"mem_total:int mem_release:int ver:byte test:byte softname:string checkbox:byte softcpu:byte";
constexpr wchar_t kRecordD[] = L"velm_ball_hide";
constexpr wchar_t kRecordE[] = L"velm_ball_allpops";
constexpr int kRecordCVersion = 19;
constexpr RECT kFirstRect{100, 100, 500, 220};
constexpr DWORD kDefaultCloseDelayMs = 2000;
constexpr wchar_t kUrlSource[] = L"zelkmorapaopao";
constexpr UINT kPlace = SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED;

int64_t Now() { return _time64(nullptr); }

void TellBallHoverShow(int show) {
    KPellixIpcCall call(kBall);
    call.SetString(L"cmd", L"SetCanShowBigWndWhenHover");
    call.SetInt(L"hovershow", show);
    call.Call(L"Navigate");
}

KGlidePadBase* TipOf(HSQUIRRELVM vm) { return dynamic_cast<KGlidePadBase*>(rz::XrWinOf(vm)); }

SQInteger NativeOnBtnClose(HSQUIRRELVM vm) {
    if (KGlidePadBase* tip = TipOf(vm)) tip->OnUserClose();
    return 0;
}

SQInteger NativeOpenUrl(HSQUIRRELVM vm) {
    if (KGlidePadBase* tip = TipOf(vm)) tip->OpenUrl(rz::xr::ArgString(vm, 2));
    return 0;
}

SQInteger NativeShellExecute(HSQUIRRELVM vm) {
    if (!TipOf(vm)) return 0;
    RunInstalledFile(GetSuiteProgramPath(), rz::xr::ArgString(vm, 2), rz::xr::ArgString(vm, 3),
                     rz::xr::ArgBool(vm, 4, false));
    return 0;
}

}  // namespace

int KeepTimeOf(int64_t showTime, int64_t now) { return showTime == 0 ? 0 : static_cast<int>(now - showTime); }

void MarkUserClose(TipCloseRecords& r) {
    if (r.e.validClick != 0 && r.c.click != 0) return;
    r.e.close = 1;
    if (r.b.click == 0) r.b.click = kTipClickClose;
    if (r.c.click == 0) r.c.click = kTipClickClose;
    if (r.d.click == 0) r.d.click = kTipClickClose;
}

void MarkBallClick(TipCloseRecords& r, int code) {
    if (r.c.click == 0) r.c.click = code;
    if (code == kTipClickBall && r.b.click == 0) r.b.click = code;
}

bool IsTipCloseDue(int timeoutSeconds, DWORD sinceMouseMoveMs) {
    const DWORD delay = timeoutSeconds < 0 ? kDefaultCloseDelayMs : static_cast<DWORD>(timeoutSeconds) * 1000u;
    return delay < sinceMouseMoveMs;
}

bool RunInstalledFile(const std::wstring& folder, const std::wstring& file, const std::wstring& parameters,
                      bool asUser) {
    // The file comes from a page, which may have been downloaded: it must name something below
    // the install folder and nothing else.
    if (folder.empty()) return false;
    const std::optional<std::wstring> path = rz::ConfinePath(folder, file);
    if (!path) return false;
    if (asUser) return rz::RunAsConsoleUser(path->c_str(), parameters.c_str()) == 0;
    const auto started = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", path->c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    return started > 32;
}

KGlidePadBase::KGlidePadBase(std::wstring page, int defaultPriority)
    : KFloatTipBase(defaultPriority), m_page(std::move(page)), m_lastMouseMove(::GetTickCount()) {
    SetCloseInfo(CreatePellixParamBag());
    m_tag = 1;
    Subscribe(true);
}

KGlidePadBase::~KGlidePadBase() {
    Subscribe(false);
    UnsubscribeIpcEvent(kSwitchTableEvent, this, &KGlidePadBase::OnSwitchTableEvent);
}

void KGlidePadBase::Subscribe(bool on) {
    if (on == m_subscribed) return;
    m_subscribed = on;
    if (on) {
        SubscribeIpcEvent(kSwitchTableEvent, this, &KGlidePadBase::OnSwitchTableEvent);
        SubscribeIpcEvent(kShrinkHideEvent, this, &KGlidePadBase::OnShrinkHideEvent);
        SubscribeIpcEvent(kBallClickEvent, this, &KGlidePadBase::OnBallClickEvent);
        SubscribeIpcEvent(kBallDoubleClickEvent, this, &KGlidePadBase::OnBallDoubleClickEvent);
    } else {
        UnsubscribeIpcEvent(kShrinkHideEvent, this, &KGlidePadBase::OnShrinkHideEvent);
        UnsubscribeIpcEvent(kBallClickEvent, this, &KGlidePadBase::OnBallClickEvent);
        UnsubscribeIpcEvent(kBallDoubleClickEvent, this, &KGlidePadBase::OnBallDoubleClickEvent);
    }
}

void KGlidePadBase::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const HWND window = m_window) ::PostMessageW(window, message, wParam, lParam);
}

int32_t KGlidePadBase::OnSwitchTableEvent(const wchar_t*, pellix::IParamBag* params, int32_t) {
    if (!params) return 0;
    PostToWindow(WM_TIP_SWITCH_TABLE, static_cast<WPARAM>(params->GetInt(L"status", 0)),
                 static_cast<LPARAM>(params->GetInt(L"weather", 0)));
    return 0;
}

int32_t KGlidePadBase::OnShrinkHideEvent(const wchar_t*, pellix::IParamBag* params, int32_t) {
    PostToWindow(WM_TIP_SHRINK_HIDE, static_cast<WPARAM>(params ? params->GetInt(L"hide", 0) : 0), 0);
    return 0;
}

int32_t KGlidePadBase::OnBallClickEvent(const wchar_t*, pellix::IParamBag*, int32_t) {
    PostToWindow(WM_TIP_BALL_CLICK, 0, 0);
    return 0;
}

int32_t KGlidePadBase::OnBallDoubleClickEvent(const wchar_t*, pellix::IParamBag*, int32_t) {
    PostToWindow(WM_TIP_BALL_DOUBLE_CLICK, 0, 0);
    return 0;
}

int KGlidePadBase::Create(HWND owner) {
    const int created = rz::KXrWin::Create(owner, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, FirstRect(), 0, 0);
    if (created < 0 || !rz::KXrWin::GetHwnd()) return -1;
    m_window = rz::KXrWin::GetHwnd();
    if (!m_page.empty()) LoadPage(m_page.c_str());
    TellBallHoverShow(0);
    OnCreate();
    ReadBallMargins();
    return created;
}

RECT KGlidePadBase::FirstRect() const { return kFirstRect; }

void KGlidePadBase::ReadBallMargins() {
    KPellixIpcCall call(kBall);
    if (call.Call(L"GetGlidePadMargin") != 0) {
        m_ballMargins = RECT{};
        return;
    }
    m_ballMargins = {call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
}

int KGlidePadBase::SetConfig(pellix::IParamBag* config) {
    KFloatTipBase::SetConfig(config);
    if (IsPageReady() && m_window) PostToWindow(WM_TIP_CONFIG_CHANGED, 0, 0);
    return 0;
}

int KGlidePadBase::SetParam(pellix::IParamBag* param) {
    KFloatTipBase::SetParam(param);
    if (IsPageReady() && m_window) PostToWindow(WM_TIP_PARAM_CHANGED, 0, 0);
    return 0;
}

int KGlidePadBase::Show(int x, int y, int show) {
    const HWND window = rz::KXrWin::GetHwnd();
    if (!window) return -1;
    RECT rect{};
    CalcTipRect(rect);
    const bool unplaced = rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
    const int left = unplaced ? x : rect.left;
    const int top = unplaced ? y : rect.top;
    if (show) {
        m_state = kTipShown;
        if (rz::IsTopmostSetting()) {
            ::SetWindowPos(window, nullptr, left, top, 0, 0, kPlace | SWP_SHOWWINDOW | SWP_NOZORDER);
        } else {
            if (m_hOwner) ::PostMessageW(m_hOwner, g_uMsgFloatBall, 0, reinterpret_cast<LPARAM>(L"ShowTip"));
            ::SetWindowPos(window, HWND_NOTOPMOST, left, top, 0, 0, kPlace | SWP_SHOWWINDOW);
        }
    } else {
        m_state = kTipHidden;
        ::SetWindowPos(window, nullptr, left, top, 0, 0, kPlace | SWP_HIDEWINDOW | SWP_NOZORDER);
    }
    return 0;
}

int KGlidePadBase::Move(int, int) {
    const HWND window = rz::KXrWin::GetHwnd();
    if (!window) return 0;
    RECT rect{};
    CalcTipRect(rect);
    ::SetWindowPos(window, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::PostMessageW(window, WM_TIP_MOVED, 0, 0);
    return 0;
}

int KGlidePadBase::RequestClose(int reason) {
    m_closeRequested = true;
    m_closeReason = reason;
    return 1;
}

bool KGlidePadBase::IsCloseDue() {
    const int timeout = Config() ? Config()->GetInt(L"timeout", -1) : -1;
    return IsTipCloseDue(timeout, ::GetTickCount() - m_lastMouseMove);
}

int KGlidePadBase::Close() {
    // Every way of closing ends here; a second close would write the records again.
    if (m_state == kTipClosed) return 0;
    if (rz::IsBallShowSetting() && m_hOwner) ::PostMessageW(m_hOwner, g_uMsgSmallGlidePad, 1, 0);
    if (const HWND window = rz::KXrWin::GetHwnd())
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    WriteCloseRecords();
    TellBallHoverShow(1);
    UnsubscribeIpcEvent(kSwitchTableEvent, this, &KGlidePadBase::OnSwitchTableEvent);
    return KFloatTipBase::Close();
}

void KGlidePadBase::WriteCloseRecords() {
    const int64_t now = Now();
    TipCloseRecords& r = m_records;
    const int keepA = KeepTimeOf(r.a.showTime, now);
    {
        KTelvoNoQarnFileWrap record;
        if (record.SetTable(kRecordA) && record.Interface()) {
            telvo::ITypedRecord* t = record.Interface();
            t->AddInt(L"type_", r.a.type);
            t->AddInt(L"action", r.a.action);
            t->AddInt(L"hide", r.a.hide);
            t->AddInt(L"weather", r.a.weather);
            t->AddString(L"city", r.a.city.c_str());
            t->AddInt(L"sos_color", r.a.sosColor);
            t->AddInt(L"sos_type", r.a.sosType);
            t->AddInt(L"keeptime", keepA);
            t->AddInt(L"version", r.a.version);
            t->Write(0);
        }
    }
    if (r.b.enabled) {
        KReportValues values;
        values.Add(L"type_", r.b.type)
            .Add(L"hide", rz::IsAutoHideSetting())
            .Add(L"poptime", static_cast<long long>(r.b.popTime))
            .Add(L"weather", r.b.weather)
            .Add(L"sos_type", r.b.sosType)
            .Add(L"sos_color", r.b.sosColor)
            .Add(L"hover", r.b.hover)
            .Add(L"iconshow", r.b.iconShow)
            .Add(L"city", r.b.city)
            .Add(L"click", r.b.click)
            .Add(L"keeptime", KeepTimeOf(r.b.popTime, now))
            .Add(L"ver", r.b.ver)
            .Add(L"link", r.b.link)
            .Add(L"linkdetail", r.b.linkDetail)
            .Add(L"clicklink", r.b.clickLink)
            .Add(L"from_", r.b.from)
            .Add(L"wlink", r.b.wlink)
            .Add(L"wlinkc", r.b.wlinkc)
            .Add(L"poplock", r.b.popLock);
        KPopTelvoReportDirect::PostReport(values, kRecordB, KPopTelvoReportDirect::Instance());
    }
    if (r.c.enabled) {
        KTelvoNoQarnFileWrap record;
        if (record.SetTable(kRecordC) && record.Interface()) {
            telvo::ITypedRecord* t = record.Interface();
            t->AddInt(L"type_", r.c.type);
            t->AddInt(L"startuptime", static_cast<int32_t>(r.c.startupTime));
            t->AddInt(L"poptime", static_cast<int32_t>(r.c.popTime));
            t->AddInt(L"click", r.c.click);
            t->AddInt(L"keeptime", KeepTimeOf(r.c.popTime, now));
            t->AddInt(L"hide", r.c.hide);
            t->AddInt(L"mem", r.c.mem);
            t->AddInt(L"mem_total", r.c.memTotal);
            t->AddInt(L"mem_release", r.c.memRelease);
            t->AddInt(L"ver", kRecordCVersion);
            t->AddInt(L"test", 0);
            t->AddString(L"softname", r.c.softName.c_str());
            t->AddInt(L"checkbox", r.c.checkbox);
            t->AddInt(L"softcpu", r.c.softCpu);
            t->Write(0);
        }
    }
    if (r.d.enabled) {
        KTelvoReportClient client;
        client.SetTable(kRecordD);
        client.AddInt(L"type_", r.d.type);
        client.AddInt(L"click", r.d.click);
        client.AddInt(L"keeptime", KeepTimeOf(r.d.showTime, now));
        client.Write();
    }
    if (!r.e.name.empty()) {
        KTelvoReportClient client;
        client.SetTable(kRecordE);
        client.AddString(L"name", r.e.name.c_str());
        client.AddInt(L"poptime", static_cast<int32_t>(r.e.popTime));
        client.AddInt(L"keeptime", KeepTimeOf(r.e.popTime, now));
        client.AddInt(L"validclick", r.e.validClick);
        client.AddInt(L"close", r.e.close);
        client.AddInt(L"lock_pop", 0);
        client.AddString(L"pop1", r.e.pop1.c_str());
        client.AddString(L"pop2", r.e.pop2.c_str());
        client.AddString(L"pop3", r.e.pop3.c_str());
        client.AddString(L"pop4", r.e.pop4.c_str());
        client.Write();
    }
}

void KGlidePadBase::DestroyTip() {
    LeaveCombo();
    m_window = nullptr;
    rz::KXrWin::Destroy();
    delete this;
}

void KGlidePadBase::OnShrinkHide(int) {}

void KGlidePadBase::CalcTipRect(RECT& rect) {
    int edge = 0;
    {
        KPellixIpcCall call(kBall);
        if (call.Call(L"GetGlidePadStatus") == 0) edge = call.GetInt(L"shrink_dir", 0);
    }
    RECT ball{};
    if (m_hOwner) ::GetWindowRect(m_hOwner, &ball);
    const HSQUIRRELVM vm = GetVM();
    const int width = rz::CallScriptReadInt(vm, L"Sq_GetTipWidth");
    const int height = rz::CallScriptReadInt(vm, L"Sq_GetTipHeight");
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const TipPlacement placement = PlaceTipByEdge(edge, ball, m_ballMargins, width, height, workArea);
    if (placement.pagePos) rz::CallScriptIntInt(vm, L"SvgSetTipPos", placement.pagePos->x, placement.pagePos->y);
    const RECT& k = placement.keeperMargins;
    JoinCombo(k.left, k.top, k.right, k.bottom);
    m_origin = placement.origin;
    rect = placement.rect;
}

void KGlidePadBase::OnUserClose() {
    MarkUserClose(m_records);
    Close();
}

void KGlidePadBase::FitRectToWorkArea(HWND window, RECT& rect) {
    RECT current{};
    if (window) ::GetWindowRect(window, &current);
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    rect = ::FitRectToWorkArea(current, workArea);
}

int KGlidePadBase::OnBallClick() {
    MarkBallClick(m_records, kTipClickBall);
    return kTipClickBall;
}

void KGlidePadBase::OnBallDoubleClick() { MarkBallClick(m_records, kTipClickBallTwice); }

LRESULT KGlidePadBase::OnMoved(UINT, WPARAM, LPARAM) { return 1; }
LRESULT KGlidePadBase::OnParamChanged(UINT, WPARAM, LPARAM) { return 0; }
LRESULT KGlidePadBase::OnConfigChanged(UINT, WPARAM, LPARAM) { return 0; }
int KGlidePadBase::OnSwitchTable(int, int) { return 1; }

void KGlidePadBase::OpenUrl(const std::wstring& url) {
    if (rz::OpenUrlByBesklar(url.c_str(), kUrlSource) != 0) rz::OpenUrlWithUrl2(url.c_str());
    m_records.b.clickLink = 1;
}

void KGlidePadBase::SetCloseInfoInt(const wchar_t* name, int value) {
    if (CloseInfo()) CloseInfo()->SetInt(name, value);
}

void KGlidePadBase::BeginAllTipsRecord(int type) {
    const int64_t now = Now();
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    ::GlobalMemoryStatusEx(&memory);
    TipCloseRecords::AllTips& c = m_records.c;
    c.type = type;
    c.startupTime = now - static_cast<int64_t>(::GetTickCount64() / 1000);
    c.popTime = now;
    c.mem = memory.ullTotalPhys
                ? static_cast<int>((memory.ullTotalPhys - memory.ullAvailPhys) * 100 / memory.ullTotalPhys)
                : 0;
    c.memTotal = static_cast<int>(memory.ullTotalPhys >> 20);
    c.enabled = true;
}

int KGlidePadBase::OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) {
    if (rz::KXrWin::OnLoadRes(page, url, sink) == 0) return 0;
    if (!url || !sink || !std::wcsstr(url, L"floattipbase:///float_ball.png")) return -1;
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    ::GlobalMemoryStatusEx(&memory);
    std::vector<uint8_t> png;
    if (!DrawMemoryBallPng(MemoryBallLoadPercent(memory.ullTotalPhys, memory.ullAvailPhys), png)) return -1;
    sink->Write(png.data(), png.size());
    return 0;
}

void KGlidePadBase::RegisterScriptFunctions(HSQUIRRELVM vm) {
    rz::KXrWin::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"OnBtnClose", &NativeOnBtnClose},
        {L"CppOpenUrl", &NativeOpenUrl},
        {L"CppShellExecute", &NativeShellExecute},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

BOOL KGlidePadBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
    const bool outer = m_handled;
    m_handled = true;
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                result = 0;
                break;
            }
            m_handled = false;
            break;
        case WM_CLOSE:
            // The ball and the menu close the shown tip this way: end it as the manager would,
            // instead of letting the window die under its entry.
            RequestClose(kCloseReasonOther);
            Close();
            result = 0;
            break;
        case WM_LBUTTONDOWN:
            m_dragging = true;
            ::GetCursorPos(&m_dragPoint);
            m_handled = false;
            break;
        case WM_LBUTTONUP:
            m_dragging = false;
            m_handled = false;
            break;
        case WM_MOUSEMOVE: {
            m_lastMouseMove = ::GetTickCount();
            POINT cursor{};
            ::GetCursorPos(&cursor);
            if (m_dragging && (cursor.x != m_dragPoint.x || cursor.y != m_dragPoint.y) &&
                rz::CallScriptReadInt(GetVM(), L"Sq_getIsMouseInCloseBtn") == 0) {
                OffsetCombo(cursor.x - m_dragPoint.x, cursor.y - m_dragPoint.y);
                m_dragPoint = cursor;
            }
            m_handled = false;
            break;
        }
        case WM_MOUSEACTIVATE:
            result = MA_NOACTIVATE;
            break;
        case WM_TIP_PARAM_CHANGED:
            result = OnParamChanged(message, wParam, lParam);
            break;
        case WM_TIP_CONFIG_CHANGED:
            result = OnConfigChanged(message, wParam, lParam);
            break;
        case WM_TIP_MOVED:
            result = OnMoved(message, wParam, lParam);
            break;
        case WM_TIP_SWITCH_TABLE:
            OnSwitchTable(static_cast<int>(wParam), static_cast<int>(lParam));
            ReadBallMargins();
            Move(0, 0);
            result = 0;
            break;
        case WM_TIP_SHRINK_HIDE:
            OnShrinkHide(static_cast<int>(wParam));
            result = 0;
            break;
        case WM_TIP_BALL_CLICK:
            OnBallClick();
            result = 0;
            break;
        case WM_TIP_BALL_DOUBLE_CLICK:
            OnBallDoubleClick();
            result = 0;
            break;
        default:
            m_handled = false;
            break;
    }
    const bool handled = m_handled;
    m_handled = outer;
    if (handled) return TRUE;
    return rz::KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}
