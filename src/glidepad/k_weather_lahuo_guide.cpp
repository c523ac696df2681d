#include "glidepad/k_weather_lahuo_guide.h"

#include "common/ball_clients.h"
#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/log_queue.h"
#include "common/module_path.h"
#include "common/monotonic_clock.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "glidepad/k_function.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "scripthost/xr_resources.h"
#include "weather/city_number.h"
#include "weather/weather_icon.h"
#include "weather/weather_mgr_ex.h"
#include "weather/weather_terms.h"
#include "weather/weather_tip_settings.h"

#include <ctime>
#include <vector>

namespace {

constexpr wchar_t kShownSetting[] = L"weather_guide_show";
constexpr wchar_t kTopMostSetting[] = L"ombrel_startuptip_topmost";
// The ball's weather mark.
constexpr int kWeatherStatus = 5;

KWeatherLahuoGuide* GuideOf(HSQUIRRELVM vm) { return dynamic_cast<KWeatherLahuoGuide*>(rz::XrWinOf(vm)); }

RECT WorkArea() {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

RECT BallRect(const wchar_t* method) {
    KPellixIpcCall call(L"KSmallGlidePad");
    if (call.Call(method) != 0) return {};
    return {call.GetInt(L"left", 0), call.GetInt(L"top", 0), call.GetInt(L"right", 0), call.GetInt(L"bottom", 0)};
}

int ReadSetting(const wchar_t* name) {
    int value = 0;
    return rz::RegReadInt(name, value) ? value : 0;
}

void PushRecord(HSQUIRRELVM vm, const WeatherGuideRecord& r) {
    using rz::xr::SetScriptTableInt;
    using rz::xr::SetScriptTableSlot;
    rz::xr::NewTable(vm);
    SetScriptTableInt(vm, L"bRainbow", 0);
    SetScriptTableInt(vm, L"bNoNet", 0);
    SetScriptTableInt(vm, L"bLinkNotFade", 0);
    SetScriptTableInt(vm, L"nType", r.nType);
    SetScriptTableInt(vm, L"nDateDay", r.nDateDay);
    SetScriptTableSlot(vm, L"strWeather", r.strWeather);
    SetScriptTableSlot(vm, L"strCity", r.strCity);
    SetScriptTableSlot(vm, L"strAirQuality", r.strAirQuality);
    SetScriptTableInt(vm, L"nAirQuality", r.nAirQuality);
    SetScriptTableSlot(vm, L"strNewsTitle", L"");
    SetScriptTableSlot(vm, L"strNewsUrl", L"");
    SetScriptTableSlot(vm, L"strLunar", r.strLunar);
    SetScriptTableSlot(vm, L"strDate", r.strDate);
    SetScriptTableSlot(vm, L"strTerm", r.strTerm);
    SetScriptTableSlot(vm, L"strTermDescript", r.strTermDescript);
    SetScriptTableSlot(vm, L"strTermLink", r.strTermLink);
    SetScriptTableSlot(vm, L"strTermImg", r.strTermImg);
    SetScriptTableInt(vm, L"nTermImgWidth", r.nTermImgWidth);
    SetScriptTableInt(vm, L"nTermImgHeight", r.nTermImgHeight);
    SetScriptTableInt(vm, L"nTermImgXpos", r.nTermImgXpos);
    SetScriptTableInt(vm, L"nTermImgYpos", r.nTermImgYpos);
    SetScriptTableInt(vm, L"bLunar", r.bLunar);
    SetScriptTableSlot(vm, L"strTempRange", r.strTempRange);
    SetScriptTableSlot(vm, L"strSkinType", r.strSkinType);
    SetScriptTableSlot(vm, L"strSignalType", r.strSignalType);
    SetScriptTableSlot(vm, L"strSignalLevel", r.strSignalLevel);
    SetScriptTableSlot(vm, L"strRank", r.strRank);
    SetScriptTableSlot(vm, L"strTemp", r.strTemp);
    SetScriptTableInt(vm, L"nTemp", r.nTemp);
    SetScriptTableInt(vm, L"bIsDay", r.bIsDay);
}

// A stream of the package, whole; empty when it is missing or empty.
std::vector<uint8_t> ReadSkinStream(KSkinPackage& package, const std::wstring& path) {
    std::vector<uint8_t> bytes;
    Microsoft::WRL::ComPtr<IStream> stream;
    if (FAILED(package.OpenStream(path.c_str(), stream)) || !stream) return bytes;
    uint8_t buffer[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof(buffer), &read)) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    return bytes;
}

void SetTopMost(HWND window, bool topMost) {
    if (window)
        ::SetWindowPos(window, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

SQInteger OnBtnClose(HSQUIRRELVM vm) {
    if (auto* guide = GuideOf(vm)) {
        guide->SetCloseReason(KWeatherLahuoGuide::kCloseButton);
        guide->Close();
    }
    return 0;
}

SQInteger OnBtnOk(HSQUIRRELVM vm) {
    if (auto* guide = GuideOf(vm)) guide->OnOk();
    return 0;
}

SQInteger GetCurrentHour(HSQUIRRELVM vm) {
    auto* guide = GuideOf(vm);
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableInt(vm, L"nHour", guide ? guide->WeatherHour() : 0);
    return 1;
}

SQInteger SetTipTopMost(HSQUIRRELVM vm) {
    rz::WriteOperationInt(kTopMostSetting, 1);
    if (auto* guide = GuideOf(vm)) SetTopMost(guide->GetHwnd(), true);
    return 0;
}

SQInteger CancelTipTopMost(HSQUIRRELVM vm) {
    rz::WriteOperationInt(kTopMostSetting, 0);
    if (auto* guide = GuideOf(vm)) SetTopMost(guide->GetHwnd(), false);
    return 0;
}

SQInteger GetTipTopMost(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableInt(vm, L"bTopMost", ReadSetting(kTopMostSetting));
    return 1;
}

SQInteger GetInfo(HSQUIRRELVM vm) {
    auto* guide = GuideOf(vm);
    PushRecord(vm, guide ? guide->Record() : WeatherGuideRecord{});
    return 1;
}

SQInteger GetVelmPath(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableSlot(vm, L"strVelmPath", L"");
    return 1;
}

SQInteger GetNews(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableSlot(vm, L"strNewsTitle", L"");
    rz::xr::SetScriptTableSlot(vm, L"strNewsUrl", L"");
    return 1;
}

SQInteger GetLandMarkImg(HSQUIRRELVM vm) {
    auto* guide = GuideOf(vm);
    const std::wstring image = guide ? guide->GetLandmarkImage(rz::xr::ArgString(vm, 2)) : std::wstring();
    rz::xr::PushString(vm, image.c_str());
    return 1;
}

SQInteger EnableDrag(HSQUIRRELVM vm) {
    (void)rz::xr::ArgBool(vm, 2);
    return 0;
}

SQInteger GetBtnText(HSQUIRRELVM vm) {
    const std::wstring text = GetStartupWeatherBtnText();
    rz::xr::PushString(vm, text.c_str());
    return 1;
}

}  // namespace

std::wstring KWeatherLahuoGuide::ModuleFolder() { return rz::GetModuleDir(rz::GetCurrentModule()); }

KWeatherLahuoGuide::KWeatherLahuoGuide(IWeatherGuideBall* ball, KWeatherMgrEx* weather, std::wstring folder)
    : m_ball(ball), m_weather(weather), m_folder(std::move(folder)) {
    m_skinOpen = SUCCEEDED(m_skin.Open((m_folder + L"data\\weathertip.skin").c_str()));
}

KWeatherLahuoGuide::~KWeatherLahuoGuide() {
    if (m_subscribed) UnsubscribeIpcEvent(kFloatWeatherChangedEvent, this, &KWeatherLahuoGuide::OnWeatherChanged);
}

bool KWeatherLahuoGuide::CheckPopUp() {
    rz::KLogQueue::Instance().Write(L"KWeatherLahuoGuide::CheckPopUp Start ----------");
    WeatherGuideFacts facts;
    facts.shownBefore = ReadSetting(kShownSetting);
    const std::wstring cloud = m_folder + L"cloudctrl.config";
    wchar_t show[64] = {};
    ::GetPrivateProfileStringW(L"weatherguide", L"show", L"1", show, 64, cloud.c_str());
    facts.cloudSwitchOn = _wtoi(show) != 0;
    facts.guideTipsAllowed = rz::KFunction::IsGuideTipCanShow();
    facts.closedTemporarily = rz::GetCloseTemporarily();
    facts.ballShowFile = rz::IsBallShowSetting();
    facts.ballShowSetting = ReadSetting(L"ombrel_glidepad_show");
    wchar_t closeTime[261] = {};
    const std::wstring settings = m_folder + L"data\\glidepadsetting.ini";
    if (::GetPrivateProfileStringW(L"common", L"kglidepad_close_time", L"", closeTime, 261, settings.c_str()) > 0)
        facts.closeTime = ParseCloseTime(closeTime);
    facts.now = int64_t(::_time64(nullptr));
    const WeatherGuideVerdict verdict = CheckWeatherGuide(facts);
    if (!verdict.log.empty()) rz::KLogQueue::Instance().Write(L"%s", verdict.log.c_str());
    return verdict.popUp;
}

bool KWeatherLahuoGuide::CreateGuide() {
    if (m_hWnd && ::IsWindow(m_hWnd)) return true;
    const POINT at = GetPosition();
    const RECT rect{at.x, at.y, at.x + kWidth, at.y + kHeight};
    if (Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, rect, 0, 0) != 0 || !m_hWnd) return false;
    if (!m_subscribed)
        m_subscribed = SubscribeIpcEvent(kFloatWeatherChangedEvent, this, &KWeatherLahuoGuide::OnWeatherChanged);
    return LoadPage(L"res:///weather_guide.svg") == 0;
}

POINT KWeatherLahuoGuide::GetPosition() {
    return WeatherGuidePosition(BallRect(L"GetSmallGlidePadRealRect"), WorkArea());
}

int KWeatherLahuoGuide::WeatherHour() {
    KDayWeather day;
    int64_t updated = 0;
    if (!m_weather || !m_weather->GetWeatherData(0, day, &updated)) updated = 0;
    return WeatherGuideHour(updated);
}

void KWeatherLahuoGuide::OnPageReady() {
    const POINT at = GetPosition();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop();
    Refresh();
    CallUpdateUI(1);
    ShowWindow(TRUE);
    ::SetTimer(m_hWnd, kDayTimer, 1000, nullptr);
    rz::WriteOperationInt(kShownSetting, 1);
}

void KWeatherLahuoGuide::CallUpdateUI(int first) {
    if (m_hVM) rz::CallScriptInt(m_hVM, L"sq_UpdateUI", first);
}

void KWeatherLahuoGuide::Refresh() {
    m_record = WeatherGuideRecord{};
    KDayWeather today;
    int64_t updated = 0;
    if (!m_weather || !m_weather->GetWeatherData(0, today, &updated)) return;
    std::vector<KWeatherSignal> signals;
    m_weather->GetSignalList(signals);
    m_record = MakeWeatherGuideRecord(today, signals, rz::GetGlidePadSkinType(), WeatherGuideHour(updated));
    m_lastRefresh = rz::GetMonotonicNow();
    FillTerms(today.strCurTime);
    m_fullCity = today.strCity;
    if (m_hWnd) CallUpdateUI(0);
    rz::ModifyBallStatus(kWeatherStatus, 0, GetWeatherIconIndex(today.strWeather), 0);
}

void KWeatherLahuoGuide::FillTerms(const std::wstring& date) {
    KWeatherTerms terms(m_folder);
    terms.Reload();
    KWeatherTerm term;
    const bool found = terms.Find(date, term);
    FillWeatherGuideTerm(m_record, date, found ? &term : nullptr);
    if (!found) return;
    if (term.name == L"除夕" && m_hWnd) ::SetTimer(m_hWnd, kEveTimer, 1000, nullptr);
    if (term.isneedtest != 0) GetFestivalImage(term.name);
}

void KWeatherLahuoGuide::GetFestivalImage(const std::wstring& termName) {
    const std::wstring control = m_folder + L"data\\startup_weather_pop\\control.ini";
    wchar_t name[261] = {};
    ::GetPrivateProfileStringW(L"FestivalName", L"name", L"", name, 261, control.c_str());
    if (termName != name) return;
    int picture = int(::GetPrivateProfileIntW(L"Types", L"specify", 0, control.c_str()));
    if (picture == 0) {
        const int number = int(::GetPrivateProfileIntW(L"Types", L"number", 0, control.c_str()));
        if (number <= 0) return;
        picture = int(::GetTickCount() % DWORD(number)) + 1;
    }
    wchar_t image[1024] = {};
    ::GetPrivateProfileStringW(std::to_wstring(picture).c_str(), L"imgsrc", L"", image, 1024, control.c_str());
    m_record.strTermImg = image;
}

std::wstring KWeatherLahuoGuide::GetLandmarkImage(const std::wstring& kind) {
    // The kind names a folder: keep it to one plain name.
    if (kind.empty() || kind.find_first_of(L"\\/:.") != std::wstring::npos) return L"";
    KCityNumber cities;
    if (!cities.Load(m_folder + L"ressrc\\chs\\citys.xml", false)) return L"";
    const std::wstring en = cities.GetCityEn(m_fullCity);
    if (en.empty() || en.find_first_of(L"\\/:") != std::wstring::npos) return L"";
    const std::wstring path =
        m_folder + L"ressrc\\chs\\orvendelbg\\" + kind + L"\\" + rz::Format(L"pop_%s_%s.png", kind.c_str(), en.c_str());
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return L"";
    return rz::Format(L"file:///%s", path.c_str());
}

void KWeatherLahuoGuide::Close() {
    ShowWindow(FALSE);
    if (const HWND ball = m_ball ? m_ball->BallWindow() : nullptr) ::PostMessageW(ball, WM_WEATHER_GUIDE_CLOSED, 0, 0);
}

void KWeatherLahuoGuide::OnOk() {
    m_closeReason = kOkButton;
    const RECT window = GetWindowRect();
    Close();
    if (!m_ball) return;
    if (const HWND ball = m_ball->BallWindow()) {
        const RECT padding = BallRect(L"GetGlidePadPadding");
        const WORD x = WORD(window.left - padding.left + 10);
        const WORD y = WORD(window.top - padding.top + 10);
        ::SendMessageW(ball, g_uMsgTipMove, MAKEWPARAM(x, y), 0);
    }
    rz::WriteBallShowSetting(1);
    rz::SetRemindWeather(0, 0);
    rz::SetRemindWeather(2, 0);
    m_ball->AllowShrinkAgain(L"rightmenu");
    rz::SetGlidePadAutoHide(1);
    rz::NotifyBallHideLock(0, RECT{}, L"KFloatMenuWin");
    m_ball->SnapBallToNearestEdge();
}

int32_t KWeatherLahuoGuide::OnWeatherChanged(const wchar_t*, pellix::IParamBag*, int32_t) {
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_WEATHER_GUIDE_REFRESH, 0, 0);
    return 0;
}

void KWeatherLahuoGuide::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KXrWin::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"CppOnBtnClose", &OnBtnClose},
        {L"CppOnBtnOk", &OnBtnOk},
        {L"CppGetCurrentHour", &GetCurrentHour},
        {L"cppwt_SetTipTopMost", &SetTipTopMost},
        {L"cppwt_CancelTipTopMost", &CancelTipTopMost},
        {L"cppwt_GetTipTopMost", &GetTipTopMost},
        {L"cppwt_GetInfo", &GetInfo},
        {L"cppwt_GetVeLmPath", &GetVelmPath},
        {L"cppwt_getnews", &GetNews},
        {L"CppGetLandMarkImg", &GetLandMarkImg},
        {L"CppEnableDrag", &EnableDrag},
        {L"CppGetBtnText", &GetBtnText},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

BOOL KWeatherLahuoGuide::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                              DWORD mapId) {
    if (mapId != 0) return FALSE;
    if (KMessageSubversion::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (KDragStartupTip::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    switch (message) {
        case WM_TIMER:
            if (wParam == kDayTimer) {
                const rz::time::KTime now = rz::GetMonotonicNow();
                if (now.GetYear() != m_lastRefresh.GetYear() || now.GetMonth() != m_lastRefresh.GetMonth() ||
                    now.GetDay() != m_lastRefresh.GetDay())
                    Refresh();
                result = 0;
                return TRUE;
            }
            break;
        case WM_WEATHER_GUIDE_REFRESH:
            Refresh();
            result = 0;
            return TRUE;
        case WM_WEATHER_GUIDE_BALL_SHOW:
            if (wParam != 0 && ::IsWindowVisible(window)) {
                m_closeReason = kBallShown;
                Close();
            }
            result = 0;
            return TRUE;
        case WM_WINDOWPOSCHANGING:
            if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam); pos && !(pos->flags & SWP_NOMOVE)) {
                const POINT clamped = ClampToWorkArea({pos->x, pos->y}, WorkArea());
                pos->x = clamped.x;
                pos->y = clamped.y;
            }
            break;
        default:
            break;
    }
    return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

int KWeatherLahuoGuide::OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) {
    if (!url) return -1;
    const std::wstring name = url;
    if (const size_t at = name.find(L"wtpic:///"); at != std::wstring::npos) {
        const std::wstring rest = name.substr(at + 9);
        if (m_skinOpen && sink && rest.find(L"..") == std::wstring::npos) {
            const std::vector<uint8_t> bytes = ReadSkinStream(m_skin, L"wtpic/" + rest);
            if (!bytes.empty()) {
                sink->Write(bytes.data(), bytes.size());
                return 0;
            }
        }
        return KXrWin::OnLoadRes(page, L"res:///startup_default.png", sink);
    }
    if (const size_t at = name.find(L"res:///wticon_anim"); at != std::wstring::npos) {
        const std::wstring rest = name.substr(at + 7);
        if (!m_skinOpen || !sink || rest.find(L"..") != std::wstring::npos) return -1;
        const std::vector<uint8_t> bytes = ReadSkinStream(m_skin, L"wtanim/" + rest);
        if (bytes.empty()) return -1;
        sink->Write(bytes.data(), bytes.size());
        return 0;
    }
    return KXrWin::OnLoadRes(page, url, sink);
}
