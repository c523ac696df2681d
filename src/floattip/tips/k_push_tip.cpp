#include "floattip/tips/k_push_tip.h"

#include "common/ball_clients.h"
#include "common/file_version_info.h"
#include "common/launch/console_user_launch.h"
#include "common/launch/url_openers.h"
#include "common/log_queue.h"
#include "common/mendor/upd_dll_requests.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_library.h"
#include "common/persona/k_persona_event_queue.h"
#include "common/pop/ab_test_dll.h"
#include "common/pop/common_pop_history.h"
#include "common/pop/k_news_user_request.h"
#include "common/pop/k_vt_report_queue.h"
#include "common/pop/news_settings.h"
#include "common/pop/pop_client_warp.h"
#include "common/pop/pop_content_rule.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/pop/pop_records.h"
#include "common/pop/push_msg_history.h"
#include "common/process_util.h"
#include "common/telvo/k_report_task.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/text.h"
#include "common/thread_wait.h"
#include "common/time/time.h"
#include "common/tip_support.h"
#include "common/yr_ini.h"
#include "floattip/k_news_click_data.h"
#include "floattip/k_persona_scene_reporter.h"
#include "floattip/tips/push_card_rules.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <ctime>
#include <memory>

namespace {

constexpr PushCardIdentity kIdentity{"push_msg_tip", L"push_msg_tip", kPopCategoryPush, L"pushtip", 24007, L"KPushTip"};
constexpr int kDefaultPriority = 52;
constexpr wchar_t kNewsScene[] = L"2";
constexpr uint32_t kNewsSceneId = 2;
constexpr wchar_t kPushInfoTable[] = L"velm_push_info";
constexpr wchar_t kBoxRecord[] =
    L"velm_newsminisite_box_errordata:6156 ver:byte popid:string setp:string nfrom:int err:string newstab:string "
    L"loadtime:int64 opentype:byte";
constexpr const wchar_t* kNewsExperiments[] = {L"{89347C0E-BAFB-43b0-9C76-DF876993C483}",
                                               L"{6DA0A218-377C-4b4d-8750-5479580FD742}"};
constexpr wchar_t kAbTestKey[] = L"Software\\Halvora\\Antivirus\\ABTest";
constexpr wchar_t kSeeDetailTest[] = L"{1AAED41C-6196-4a19-8397-CB8C155F3850}";
constexpr wchar_t kMiniSiteClass[] = L"Internet Explorer Server";
constexpr wchar_t kMiniSiteTitle[] = L"热点新闻";
constexpr wchar_t kGameOptimiserTitle[] = L"gameoptwnd";
constexpr int kPopCentreConsumedReason = 2;
constexpr int kPersonaNewsViewEvent = 13;
constexpr int kPersonaNewsViewAction = 3;
constexpr int kPersonaNewsHost = 5;
constexpr wchar_t kNewsClickSource[] = L"push_tip";

int64_t Now() { return _time64(nullptr); }

bool VisibleTopLevelWindow(const wchar_t* className, const wchar_t* title, bool minimisedCounts) {
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, className, title)) != nullptr) {
        if (!::IsWindowVisible(window)) continue;
        if (minimisedCounts || !::IsIconic(window)) return true;
    }
    return false;
}

std::wstring ServicesSetting(const wchar_t* section, const wchar_t* key) {
    const yr::WinUtils::YRIni services((rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\services.ini").c_str());
    return services.ReadString(section, key, L"");
}

// The machine as the news push's show check sees it.
class PushTipEnvironment final : public PushTipCheckEnv {
public:
    bool PopControlAllows() override {
        int value = 0;
        return KPopControlWrapper::Instance().IsPopCanShow(kPopCategoryPush, kIdentity.popName, value) != 0 ||
               value == 1;
    }
    bool DesktopPopShownToday() override {
        const int64_t shown = news::GetMiniSiteLastShowTime(L"desktop_pop");
        return shown != 0 && rz::time::KTime(shown).IsSameDay(rz::time::KTime::GetCurrentTime());
    }
    bool GameOptimiserUp() override { return VisibleTopLevelWindow(nullptr, kGameOptimiserTitle, true); }
    bool OpenHistory() override { return m_history.Open(kIdentity.historyName); }
    bool HistoryHolds(int groupId) override { return m_history.Contains(groupId); }
    bool AvoidEventExists() override {
        const rz::UniqueHandle event(::OpenEventW(SYNCHRONIZE, FALSE, kPushAvoidEvent));
        return event.valid();
    }
    bool MiniSiteShown() override {
        HWND window = nullptr;
        while ((window = ::FindWindowExW(nullptr, window, kMiniSiteClass, kMiniSiteTitle)) != nullptr)
            if (!::IsIconic(window)) return true;
        return false;
    }
    bool NewsExperimentDeclines() override {
        for (const wchar_t* id : kNewsExperiments)
            if (GetExperiment(id) == felmarin::kGroupTakesPart) return true;
        return false;
    }
    bool NewsOffByUser() override { return news::IsNoShowNewsByVt(); }
    bool NewsUserDeclines(int& isRequest) override {
        KNewsUserRequest request(news::kNewsPop);
        return request.Run(isRequest);
    }
    bool NewsSwitchOn() override { return news::IsNewsSwitchOn(news::kNewsPop); }

    CommonPopHistory& History() { return m_history; }

private:
    CommonPopHistory m_history;
};

KPushTip* PushTipOf(HSQUIRRELVM vm) { return dynamic_cast<KPushTip*>(rz::XrWinOf(vm)); }

SQInteger NativeOpenUrl(HSQUIRRELVM vm) {
    if (KPushTip* tip = PushTipOf(vm)) tip->OpenNews(rz::xr::ArgString(vm, 2));
    return 0;
}

SQInteger NativeWeatherTendClicked(HSQUIRRELVM vm) {
    if (PushTipOf(vm)) rz::CallOpenBigWeatherPanel(L"tend", 7);
    return 0;
}

SQInteger NativeDoEvent(HSQUIRRELVM vm) {
    KPushTip* tip = PushTipOf(vm);
    if (!tip) return 0;
    const auto answer = tip->DoEvent(rz::xr::ArgString(vm, 2), rz::xr::ArgString(vm, 3), rz::xr::ArgInt(vm, 4, 1) != 0);
    if (!answer) return 0;
    rz::xr::PushInteger(vm, static_cast<SQInteger>(*answer));
    return 1;
}

SQInteger NativePalluxStatus(HSQUIRRELVM vm) {
    const KPushTip* tip = PushTipOf(vm);
    rz::xr::PushInteger(vm, tip ? tip->PalluxStatusNow() : 0);
    return 1;
}

SQInteger NativeSeeDetailAbTest(HSQUIRRELVM vm) {
    DWORD value = 1;
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_CURRENT_USER, kAbTestKey, kSeeDetailTest, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        value = 1;
    rz::xr::PushInteger(vm, static_cast<SQInteger>(value));
    return 1;
}

// The advertising count: the answer is dropped.
DWORD WINAPI AdvertisingMain(void* parameter) {
    const std::unique_ptr<std::wstring> url(static_cast<std::wstring*>(parameter));
    rz::mendor::HttpStreamBuffer answer;
    rz::HttpPostViaUpdDll(url->c_str(), 0, answer);
    return 0;
}

bool IsProcessRunning(const wchar_t* name) {
    std::wstring path;
    return rz::FindProcessPathByName(name, path);
}

}  // namespace

KPushTip::KPushTip() : KPushCardTipBase(kIdentity, kDefaultPriority) {
    // The advertising count names the material of the push scene's rule.
    PopContentRule rule;
    if (!rule.Load(kNewsSceneId)) return;
    const PopConfigRecord config = ReadPopConfigRecord((rule.PackagePath() + L"config.xml").c_str());
    SetAdvertising(config.mtId, config.ccode);
}

KPushTip::~KPushTip() {
    // Every request, not only the last, reads this tip's fields through its address.
    for (rz::UniqueHandle& thread : m_advertising)
        if (thread) (void)rz::WaitServingMessages(thread.get(), INFINITE);
}

void KPushTip::SetAdvertising(std::wstring mtId, std::wstring ccode) {
    m_mtId = std::move(mtId);
    m_ccode = AdvertisingCcode(ccode);
}

int KPushTip::ReportTelvo(const std::wstring& record, const std::wstring& values) {
    KPopTelvoReportDirect::PostReport(values.c_str(), record.c_str(), KPopTelvoReportDirect::Instance());
    return 0;
}

void KPushTip::WritePushInfo(int code) { ReportTelvo(kPushInfoTable, PushInfoValues(code)); }

bool KPushTip::IsTipCanShow() {
    PushTipEnvironment environment;
    const int groupId = GroupId();
    const PushCheckOutcome outcome = CheckPushTipShow(groupId, environment);
    if (outcome.verdict == PushCheckVerdict::Consume) {
        // The push counts as shown and closed, so the controller does not ask for it again.
        const bool centre = IsPopCentreRunning();
        if (centre) KPopClientWarp().NotifyShown(kIdentity.popCentreId);
        if (groupId != 0) {
            environment.History().Add(groupId);
            RecordGroupShown(groupId);
        }
        if (centre) {
            KPopClientWarp client;
            client.NotifyClosed(kIdentity.popCentreId, kPopCentreConsumedReason);
            client.NotifyRefused(kIdentity.popCentreId);
        }
    }
    for (int code : outcome.codes) WritePushInfo(code);
    rz::WriteModuleLogLine(outcome.line.c_str());
    return outcome.verdict == PushCheckVerdict::Show;
}

void KPushTip::LogRefusedAtCreate() { rz::KLogQueue::Instance().Write(L"%s", L"KPushTip: closed by popctrl"); }

void KPushTip::RecordGroupShown(int groupId) { PushMsgHistory::Instance().RecordPop(groupId); }

void KPushTip::OnCardShown() {
    m_browserFound = rz::GetBrowserExePath();
    news::SetMiniSiteLastShowTime(kIdentity.popName, Now());
}

void KPushTip::OnCardClosing() {
    news::SetMiniSiteLastShowTime(kIdentity.popName, Now());
    if (m_closeEvent.valid() && m_closeEvent.Wait(0)) rz::CallScriptInt(GetVM(), L"Report", 6);
}

int KPushTip::PalluxStatusNow() const {
    if (!m_browserFound) return PalluxStatus(false, false, false);
    return PalluxStatus(true, IsProcessRunning(L"pallux.exe"), IsProcessRunning(L"bellomy.exe"));
}

std::optional<int64_t> KPushTip::DoEvent(const std::wstring& event, const std::wstring& position, bool clicked) {
    if (event == L"getcurtime") return Now();
    if (event == L"VortaneReoprtShow") {
        QueueShowRecord();
    } else if (event == L"VortaneReportClick") {
        QueueClickRecord(position, clicked);
    } else if (event == L"setting") {
        RunInstalledFile(GetSuiteProgramPath(), L"drennick.exe", L"-Setting_SpeedBall", false);
    }
    return std::nullopt;
}

void KPushTip::QueueShowRecord() {
    const std::wstring contentId = ParamText(L"contentid");
    if (contentId.empty() || !ReportQueue()) return;
    VtReportItem item;
    item.sence = kNewsScene;
    item.contentid = contentId;
    item.ruleid = ParamText(L"ruleid");
    item.clicked = 1;
    ReportQueue()->PushJob(item);
}

void KPushTip::QueueClickRecord(const std::wstring& position, bool clicked) {
    if (position == L"close") {
        SetClickResult(kPushClickClose);
    } else if (position == L"view_detail" || position == L"picture" || position == L"title" || position == L"content") {
        SetClickResult(kPushClickTaken);
        KPersonaEventQueue::CallPersonaServer(kPersonaNewsViewEvent, kPersonaNewsViewAction, L"");
        KPersonaSceneReporter::Send(PersonaSceneEvent{L"1000", kPersonaNewsHost, L""},
                                    KPersonaSceneReporter::DefaultEventFolder());
    }
    const std::wstring contentId = ParamText(L"contentid");
    if (contentId.empty() || !ReportQueue()) return;
    VtReportItem item;
    item.sence = kNewsScene;
    item.contentid = contentId;
    item.ruleid = ParamText(L"ruleid");
    item.clickpos = position;
    item.clicked = clicked ? 1 : 0;
    ReportQueue()->PushJob2(item);
}

void KPushTip::OpenNews(const std::wstring& url) {
    // The address and the content id come from a download; they go on command lines only as
    // single arguments, and only a web address is opened at all.
    if (!IsWebAddress(url)) return;
    const std::wstring safeUrl = rz::PercentEncodeForCommandLine(url);
    const std::wstring contentId = ParamText(L"contentid");
    const wchar_t* tab = nullptr;
    if (const std::wstring browser = rz::FindBrowserProgram(); !browser.empty()) {
        bool urlFirst = false;
        if (const auto version = rz::FileVersionInfo::Create(browser.c_str()); version && version->GetFixedFileInfo())
            urlFirst = IsBrowserVersionEightZero(version->GetFixedFileInfo()->dwFileVersionMS);
        const std::wstring newsBox =
            rz::PercentEncodeForCommandLine(NewsBoxPage(ServicesSetting(L"news_box", L"base_url")));
        if (rz::RunAsConsoleUser(browser.c_str(), BrowserParameters(safeUrl, newsBox, urlFirst).c_str()) == 0)
            tab = L"pallux";
    }
    if (!tab) {
        const std::wstring reader = rz::GetModuleDir(nullptr) + L"yarrowel.exe";
        if (rz::FileExists(reader) &&
            rz::RunAsConsoleUser(reader.c_str(), NewsReaderParameters(url, contentId).c_str()) == 0)
            tab = L"box";
    }
    if (!tab) {
        OpenUrl(url);
        tab = L"bro";
    }
    WriteBoxRecord(tab);
    StartAdvertisingRequest();
    KNewsClickData(rz::GetModuleDir(nullptr)).Add(static_cast<int>(Now()), kNewsClickSource);
}

void KPushTip::WriteBoxRecord(const wchar_t* tab) {
    KTelvoNoQarnFileWrap record;
    if (!record.SetTable(kBoxRecord) || !record.Interface()) return;
    telvo::ITypedRecord* r = record.Interface();
    r->AddInt(L"ver", 1);
    r->AddString(L"popid", ParamText(L"contentid").c_str());
    r->AddString(L"setp", L"");
    r->AddInt(L"nfrom", 7);
    r->AddString(L"err", L"");
    r->AddString(L"newstab", tab);
    r->AddInt(L"loadtime", 0);
    r->AddInt(L"opentype", 0);
    r->Write(0);
}

void KPushTip::StartAdvertisingRequest() {
    const std::wstring url = AdvertisingUrl(ServicesSetting(L"advertising", L"base_url"),
                                            ServicesSetting(L"advertising", L"token"), m_mtId, m_ccode);
    if (url.empty()) return;
    auto parameter = std::make_unique<std::wstring>(url);
    rz::UniqueHandle thread(::CreateThread(nullptr, 0, &AdvertisingMain, parameter.get(), 0, nullptr));
    if (!thread) return;
    parameter.release();
    m_advertising.push_back(std::move(thread));
}

void KPushTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KPushCardTipBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"CppOpenUrl", &NativeOpenUrl},
        {L"CppOnWeatherTendClicked", &NativeWeatherTendClicked},
        {L"CppDoEvent", &NativeDoEvent},
        {L"CppGetPalluxStatus", &NativePalluxStatus},
        {L"CppGetSeeDetailAbTest", &NativeSeeDetailAbTest},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}
