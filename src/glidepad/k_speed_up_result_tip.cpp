#include "glidepad/k_speed_up_result_tip.h"

#include "common/glidepad_settings.h"
#include "common/launch/microblog_share.h"
#include "common/launch/module_file.h"
#include "common/launch/url_openers.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/yr_ini.h"
#include "floattip/k_float_tip_mgr.h"
#include "floattip/k_news_click_data.h"
#include "floattip/yahei_native.h"
#include "glidepad/opt_result_choice.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/speed_up_result_tip_rules.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "weather/news_history.h"
#include "weather/weather_band_installer.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr wchar_t kPage[] = L"res:///speed_up_result_tip60.svg";
constexpr wchar_t kNewsPage[] = L"news";
constexpr wchar_t kShrinkReason[] = L"SpeedUpResultTipHide";
constexpr wchar_t kNewsSource[] = L"glidepadtail";
constexpr wchar_t kNewsClickSource[] = L"speed_result_tip";
constexpr wchar_t kGiftIcon[] = L"gift_icon.png";
constexpr wchar_t kDefaultGiftIcon[] = L"res:///autoskin_tail_def.png";
constexpr wchar_t kInstallBandSetting[] = L"weatherpanel_installband";
constexpr int kSpeedTabFrom = 31;
constexpr int kCancelOption = 3;
// The persona service's host number for the ball.
constexpr int kPersonaHost = 2;

KSpeedUpResultTip* TipOf(HSQUIRRELVM vm) { return dynamic_cast<KSpeedUpResultTip*>(rz::XrWinOf(vm)); }

std::optional<RECT> WorkArea() {
    RECT work{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return std::nullopt;
    return work;
}

int MemoryLoadNow() {
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    if (!::GlobalMemoryStatusEx(&memory)) return 0;
    return MemoryBallLoadPercent(memory.ullTotalPhys, memory.ullAvailPhys);
}

int ReadSetting(const wchar_t* name, int fallback) {
    int value = fallback;
    return rz::RegReadInt(name, value) ? value : fallback;
}

std::wstring DefaultShareLink() {
    const yr::WinUtils::YRIni services(
        rz::JoinPath(rz::GetModuleDir(rz::GetCurrentModule()), L"data\\services.ini").c_str());
    return services.ReadString(L"result_tip_share", L"link", L"");
}

bool EndsWith(std::wstring_view text, std::wstring_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

SQInteger CppOnSpeedUpResultTipAnimOver(HSQUIRRELVM vm) {
    if (auto* tip = TipOf(vm)) tip->OnAnimOver(static_cast<int>(rz::xr::ArgInt(vm, 2, 0)));
    return 0;
}

SQInteger CppOnTextLinkClicked(HSQUIRRELVM vm) {
    if (auto* tip = TipOf(vm))
        tip->OnTextLinkClicked(static_cast<int>(rz::xr::ArgInt(vm, 2, 0)), rz::xr::ArgString(vm, 3));
    return 0;
}

SQInteger CppOnTipMouseHover(HSQUIRRELVM vm) {
    if (auto* tip = TipOf(vm)) tip->OnMouseHover();
    return 0;
}

SQInteger CppOnTipMouseLeave(HSQUIRRELVM vm) {
    if (auto* tip = TipOf(vm)) tip->OnMouseLeave();
    return 0;
}

SQInteger CppGetSkinName(HSQUIRRELVM vm) {
    FloatSkinInfo skin;
    if (auto* tip = TipOf(vm)) tip->SkinClient().GetCurrentSkin(skin);
    rz::xr::PushString(vm, skin.id.c_str());
    return 1;
}

SQInteger CppIsTipRight(HSQUIRRELVM vm) {
    auto* tip = TipOf(vm);
    rz::xr::PushBool(vm, !tip || tip->IsTipRight());
    return 1;
}

}  // namespace

KSpeedUpResultTip::KSpeedUpResultTip(KFloatTipMgr* tips) : m_tips(tips ? tips : &KFloatTipMgr::Instance()) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

KSpeedUpResultTip::~KSpeedUpResultTip() { EndDelay(); }

int KSpeedUpResultTip::Create(HWND parent, ISpeedUpResultTipBall* ball) {
    m_ball = ball;
    const RECT rect{0, 0, m_width, kHeight};
    if (rz::KXrWin::Create(parent, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, rect, 0, 0) != 0 || !m_hWnd) return -1;
    LoadPage(kPage);
    return 0;
}

int KSpeedUpResultTip::ShowResult(const std::wstring& pageName, const OptResultInfo& info) {
    if (!m_enabled || !m_hWnd || IsWindowVisible()) return 0;
    // A strip that cannot show yet must not hold back the other tips: nothing would end the delay.
    if (!IsPageReady()) return 0;
    m_tips->SetDelayShow(kDelaySource, 1);
    m_delaying = true;
    m_clickKind = kNoClick;
    m_animOver = 0;
    m_hover = 0;
    m_pageName = pageName;
    m_info = info;
    SetTexts();
    Place();
    rz::CallScriptBool(m_hVM, L"SvgShowWindow", true);
    m_hiddenByTimer = 0;
    rz::CallScript(m_hVM, L"SvgForceShowTip");
    ShowWindow(TRUE);
    rz::KXrWin::SetTimer(kHideTimer, static_cast<UINT>(m_info.displayMilliseconds));
    return 1;
}

void KSpeedUpResultTip::SetTexts() {
    const std::wstring text = rz::ResultTipText(m_info.text);
    rz::CallScriptWith(m_hVM, L"SvgSetTipText", 6, [&] {
        rz::xr::PushString(m_hVM, m_info.icon.c_str());
        rz::xr::PushString(m_hVM, text.c_str());
        rz::xr::PushInteger(m_hVM, m_info.freedMegabytes);
        rz::xr::PushString(m_hVM, m_info.buttonText.c_str());
        rz::xr::PushInteger(m_hVM, m_info.linkText);
        rz::xr::PushString(m_hVM, m_info.buttonBackgroundStyle.c_str());
    });
}

void KSpeedUpResultTip::Place() {
    const int width = rz::CallScriptReadInt(m_hVM, L"SvgGetTipWidth");
    const int height = rz::CallScriptReadInt(m_hVM, L"SvgGetTipHeight");
    const rz::ResultTipPlace place =
        rz::PlaceResultTip(m_ball ? m_ball->BallRect() : std::nullopt, WorkArea(), width, height);
    ::SetWindowPos(m_hWnd, nullptr, place.at.x, place.at.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
    rz::CallScriptBool(m_hVM, L"SvgSetTipStyle", place.right);
}

bool KSpeedUpResultTip::IsTipRight() {
    const std::optional<RECT> ball = m_ball ? m_ball->BallRect() : std::nullopt;
    const std::optional<RECT> work = WorkArea();
    if (!ball || !work) return true;
    return ball->right + m_width <= work->right;
}

int KSpeedUpResultTip::ShowWindow(BOOL show) {
    const int answer = rz::KXrWin::ShowWindow(show);
    // Once for each showing, however many ways of hiding follow one another.
    const bool wasShown = m_shownToBall;
    m_shownToBall = show != FALSE && m_hWnd;
    if (!show && wasShown && m_ball) m_ball->OnSpeedUpResultTipHide();
    return answer;
}

void KSpeedUpResultTip::EndDelay() {
    if (!m_delaying) return;
    m_delaying = false;
    m_tips->SetDelayShow(kDelaySource, 0);
}

void KSpeedUpResultTip::ForceHide() {
    if (!m_hWnd || !IsWindowVisible()) return;
    rz::KXrWin::KillTimer(kHideTimer);
    WriteReport();
    if (m_pageName == kNewsPage) m_newsClickKind = 0;
    rz::CallScript(m_hVM, L"SvgForceHideTip");
    ShowWindow(FALSE);
    EndDelay();
}

void KSpeedUpResultTip::HideByTimer() {
    rz::KXrWin::KillTimer(kHideTimer);
    rz::CallScriptBool(m_hVM, L"SvgShowWindow", false);
    m_hiddenByTimer = 1;
}

void KSpeedUpResultTip::OnAnimOver(int shown) {
    m_animOver = 1;
    if (shown != 0 || !m_hWnd || !IsWindowVisible()) return;
    ShowWindow(FALSE);
    EndDelay();
    WriteReport();
    if (m_pageName == kNewsPage) m_newsClickKind = 0;
}

void KSpeedUpResultTip::OnMouseHover() {
    m_hover = 1;
    rz::KXrWin::KillTimer(kHideTimer);
}

void KSpeedUpResultTip::OnMouseLeave() {
    if (m_hiddenByTimer) return;
    rz::KXrWin::SetTimer(kHideTimer, static_cast<UINT>(m_info.displayMilliseconds));
}

void KSpeedUpResultTip::OnTextLinkClicked(int, const std::wstring& what) {
    if (m_ball) {
        m_ball->EnableShrink(0, kShrinkReason, 0);
        // The ball hears of the end now; the hide that follows tells it nothing more.
        m_shownToBall = false;
        m_ball->OnSpeedUpResultTipHide();
    }
    if (m_pageName == kNewsPage && what == L"link")
        OpenNewsUrl(m_info.link);
    else
        RunCommand();
    m_clickKind = rz::ResultTipClickKind(what);
    if (const int news = rz::ResultTipNewsClickKind(what)) m_newsClickKind = news;
    rz::WriteOperationInt(rz::ball_setting::kOptResultTipClicks,
                          ReadSetting(rz::ball_setting::kOptResultTipClicks, 0) + 1);
    ForceHide();
    if (m_ball) m_ball->EnableShrink(1, kShrinkReason, 1);
}

void KSpeedUpResultTip::OpenNewsUrl(const std::wstring& url) {
    if (url.empty()) return;
    KNewsHistory::Instance().Add(url);
    if (rz::OpenUrlByBesklar(url.c_str(), kNewsSource) != 0) rz::OpenUrlWithAurl(url.c_str());
    KNewsClickData(rz::GetModuleDir(rz::GetCurrentModule())).Add(static_cast<int>(_time64(nullptr)), kNewsClickSource);
}

void KSpeedUpResultTip::RunCommand() {
    using Kind = rz::ResultTipAction::Kind;
    const rz::ResultTipAction action =
        rz::ReadResultTipCommand(m_info.command, rz::GetModuleDir(rz::GetCurrentModule()), DefaultShareLink());
    switch (action.kind) {
        case Kind::DeepOpt:
            rz::WriteOperationInt(rz::ball_setting::kDeepOptTime, static_cast<int>(_time64(nullptr)));
            if (m_ball) m_ball->ShowSpeedTab(kSpeedTabFrom);
            break;
        case Kind::Url:
            OpenNewsUrl(action.target);
            break;
        case Kind::ModuleFile:
            rz::OpenModuleFile(action.target, action.parameters.c_str());
            break;
        case Kind::WeatherBand:
            if (!IsWeatherBandCrashedToday() && !IsWeatherPanelInstallRunning())
                (void)StartInstallWeatherBand(action.number);
            rz::WriteOperationInt(kInstallBandSetting, 1);
            break;
        case Kind::Share:
            rz::ShareToMicroblog(action.text.c_str(), action.image.c_str(), 0, action.source, action.product,
                                 action.linkText.c_str(), action.shareType, action.linkAddress.c_str());
            break;
        case Kind::CancelIntercept: {
            KPellixIpcCall call(L"KSpeedUpFloatBgt");
            call.SetInt(L"pid", 0);
            call.SetString(L"path", action.target.c_str());
            call.SetInt(L"opt", kCancelOption);
            call.Call(L"NotifyDealBlackProcess");
            break;
        }
        case Kind::CancelAutoClean: {
            KPellixIpcCall call(L"KSpeedUpFloatBgt");
            call.SetInt(L"soft", action.number);
            call.SetString(L"majorprocess", L"");
            call.SetInt(L"opt", kCancelOption);
            call.Call(L"NotifyDealResidualProcess");
            break;
        }
        case Kind::None:
            break;
    }
}

void KSpeedUpResultTip::WriteReport() {
    rz::ResultTipReport report;
    report.pageName = m_pageName;
    report.type = m_info.type;
    report.click = m_clickKind;
    report.hover = m_hover;
    report.memoryLoad = MemoryLoadNow();
    report.clickTimes = ReadSetting(rz::ball_setting::kOptResultTipClicks, 0);
    report.testPageType = m_info.autoSkinTextNumber;
    report.skinId = KAutoSkinChanger::Instance().GetCurrentSkinId();
    ReportTelvo(rz::kResultTipReportTable, rz::ResultTipReportValues(report));
    if (m_clickKind != kNoClick) m_persona.Post(m_pageName.c_str(), kPersonaHost, L"");
}

void KSpeedUpResultTip::OnPageReady() {
    FloatSkinInfo skin;
    SkinClient().GetCurrentSkin(skin);
    rz::NotifyScriptSkinChanged(m_hVM, skin.id, skin.single);
    rz::CallScriptFloat(m_hVM, L"SqSetOpacity", rz::ResultTipOpacity(ReadSetting(rz::ball_setting::kOpacityMode, 1)));
}

void KSpeedUpResultTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KXrWin::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"CppOnSpeedUpResultTipAnimOver", &CppOnSpeedUpResultTipAnimOver},
        {L"CppOnTextLinkClicked", &CppOnTextLinkClicked},
        {L"CppOnTipMouseHover", &CppOnTipMouseHover},
        {L"CppOnTipMouseLeave", &CppOnTipMouseLeave},
        {L"CppIsYaHei", &NativeIsYaHeiFace},
        {L"CppGetSkinName", &CppGetSkinName},
        {L"CppIsTipRight", &CppIsTipRight},
    };
    rz::xr::RegisterNatives(vm, kNatives);
    RegisterSkinConfigNative(vm);
}

BOOL KSpeedUpResultTip::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId) {
    if (mapId != 0) return FALSE;
    switch (message) {
        // The other tips wait only while the strip is up: a strip hidden or destroyed on any other
        // way than its own slide out or forced hide would otherwise hold them back for good.
        case WM_SHOWWINDOW:
            if (!wParam) EndDelay();
            break;
        case WM_DESTROY:
            EndDelay();
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_CLOSE) break;
            result = 0;
            return TRUE;
        case WM_ACTIVATE: {
            if (LOWORD(wParam) != WA_INACTIVE || !m_animOver) break;
            POINT cursor{};
            const std::optional<RECT> ball = m_ball ? m_ball->BallRect() : std::nullopt;
            if (::GetCursorPos(&cursor) && !(ball && ::PtInRect(&*ball, cursor)))
                ::PostMessageW(window, WM_RESULT_TIP_HIDE, 0, 0);
            break;
        }
        case WM_RESULT_TIP_HIDE:
            if (::IsWindowVisible(window)) HideByTimer();
            result = 0;
            return TRUE;
        case WM_TIMER:
            if (wParam != kHideTimer) break;
            HideByTimer();
            result = 0;
            return TRUE;
        default:
            break;
    }
    LRESULT skinResult = 0;
    if (DispatchSkinChanged(message, skinResult)) {
        result = skinResult;
        return TRUE;
    }
    return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

int KSpeedUpResultTip::OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) {
    if (url && EndsWith(url, kGiftIcon)) {
        if (ServeSkinData(kGiftIcon, sink)) return 0;
        return KXrWin::OnLoadRes(page, kDefaultGiftIcon, sink);
    }
    return KXrWin::OnLoadRes(page, url, sink);
}
