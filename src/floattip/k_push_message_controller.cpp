#include "floattip/k_push_message_controller.h"

#include "common/glidepad_settings.h"
#include "common/log_queue.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/pop/news_settings.h"
#include "common/pop/pop_content_rule.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/pop/pop_records.h"
#include "common/pop/switch_list.h"
#include "common/reg_key.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "common/tev_register_key.h"
#include "common/time/time.h"
#include "common/tip_settings.h"

#include <utility>

namespace {

constexpr wchar_t kNewsPopName[] = L"pushtip";
constexpr wchar_t kDesktopPopName[] = L"desktop_pop";
constexpr wchar_t kNewsPage[] = L"main.svg";
constexpr wchar_t kConfigFile[] = L"config.xml";
constexpr wchar_t kResultKey[] = L"SOFTWARE\\Halvora\\antivirus\\report";
constexpr wchar_t kResultValue[] = L"velm_pushMessage_result";
// The pushed pops that make way for a new one.
constexpr const wchar_t* kPushedPops[] = {L"push_msg_tip", L"push_msg_rcmd_tip", L"tip_when_autohide"};

void Log(const wchar_t* text) { rz::KLogQueue::Instance().Write(L"%s", text); }

}  // namespace

KPushMessageController::KPushMessageController(PushSite site, PushMsgHistory* history)
    : m_site(std::move(site)),
      m_history(history ? *history : PushMsgHistory::Instance()),
      m_watcher(m_site.channel ? *m_site.channel : rz::ProductDataFolders::Instance(), m_site.eventSuffix) {
    m_watcher.Start(kNewsScene, this);
}

KPushMessageController::~KPushMessageController() {
    m_loop.Stop();
    m_watcher.Stop();
}

bool KPushMessageController::Start() {
    const uint32_t firstPeriod = m_history.FirstPeriod();
    const uint32_t requestPeriod = m_history.RequestPeriod();
    m_loop.Start(
        kRefreshPushNewsEvent,
        [firstPeriod, requestPeriod](bool firstWait) { return NewsWaitPlan(firstWait, firstPeriod, requestPeriod); },
        [this](KVtRequestLoop::Wake wake) { OnWake(wake); });
    return true;
}

void KPushMessageController::Stop() { m_loop.Stop(); }

void KPushMessageController::NewRuleDownloaded(const PopContentRule&) {
    rz::WriteModuleLogLine(L"KPushMessageController::NewRuleDownloaded:New Vortane Rule Received.");
    m_loop.SignalRule();
}

void KPushMessageController::OnWake(KVtRequestLoop::Wake) {
    if (rz::GetShowPushMessage() != 0 && rz::IsBallShowSetting()) (void)RunRequestPass();
}

VtPassEnd KPushMessageController::RunRequestPass() {
    KSwitchList switches;
    if (!switches.Load(m_site.switchListPath) || !switches.HasValue(L"2", L"wlswitch", m_site.tryNo()))
        return VtPassEnd::SwitchOff;

    PopContentRule rule(*m_site.channel);
    if (!rule.Load(kNewsScene)) {
        Log(L"Read config fail");
        return VtPassEnd::NoRule;
    }
    const PopConfigRecord config = ReadPopConfigRecord((rule.PackagePath() + kConfigFile).c_str());
    if (!IsNeedPush(config.groupId, config.forcePop, config.popFlag) ||
        !IsNeedPush(_wtoi(rule.RuleId().c_str()), config.forcePop, config.popFlag)) {
        Log(L"no need to push tip");
        return VtPassEnd::NotNeeded;
    }
    if (ShowPushTip(rule.Data() + kNewsPage, rule.ContentId(), rule.RuleId(), config.groupId)) {
        Log(L"request push message success");
        return VtPassEnd::Requested;
    }
    RecordFailureOfToday();
    Log(L"show push tip fail");
    return VtPassEnd::ShowFailed;
}

bool KPushMessageController::IsNeedPush(int32_t groupId, int forcePop, int popFlag) {
    const NewsPushNeed need =
        DecideNewsPush(m_history.IsPopped(groupId), forcePop, popFlag,
                       IsSameLocalDay(m_history.PopTime(), m_site.now()), [this] { return IsNewsUser(); });
    Log(NewsPushNeedText(need));
    return IsWanted(need);
}

bool KPushMessageController::IsNewsUser() {
    const std::vector<int> clicks = m_site.newsClickTimes ? m_site.newsClickTimes() : std::vector<int>();
    return CountsAsNewsUser(clicks, m_site.now(), m_history.DaysWatch(), m_history.ClickCount());
}

bool KPushMessageController::IsTipCanShow() {
    int value = 0;
    const bool canShow = KPopControlWrapper::Instance().IsPopCanShow(kPopCategoryPush, kNewsPopName, value) != 0;
    switch (DecideNewsTipGate(canShow, value, news::GetMiniSiteLastShowTime(kDesktopPopName), m_site.now())) {
        case NewsTipGate::PopControl:
            rz::WriteModuleLogLine(
                L"KPushMessageController::IsTipCanShow:false:!KPopControlWrapper::Instance().IsPopCanShow("
                L"IPopControl::Category_AccelerateBall_News, NEWS_MINISTIE_POP_NAME_PUSH_TIP)");
            return false;
        case NewsTipGate::DesktopPopToday:
            rz::WriteModuleLogLine(
                L"KPushMessageController::IsTipCanShow:false:desktip:timeShow.IsSameDay(KTime::GetCurrentTime()");
            return false;
        case NewsTipGate::Allowed:
        default:
            rz::WriteModuleLogLine(L"KPushMessageController::IsTipCanShow:ok");
            return true;
    }
}

bool KPushMessageController::ShowPushTip(const std::wstring& pagePath, const std::wstring& contentId,
                                         const std::wstring& ruleId, int groupId) {
    if (!IsTipCanShow()) return false;
    // The page path comes from the downloaded index: it must stay inside the host's folder.
    const auto page = rz::ConfinePath(m_site.hostFolder, pagePath);
    if (!page || !rz::FileExists(*page)) return false;
    if (const rz::UniqueHandle close(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kPushedTipCloseEvent)); close)
        ::SetEvent(close.get());
    for (const wchar_t* pop : kPushedPops) m_site.closePop(pop);

    PushTipRequest request;
    request.popName = L"push_msg_tip";
    request.svgPath = pagePath;
    request.contentId = contentId;
    request.ruleId = ruleId;
    request.groupId = groupId;
    return m_site.requestTip(request) == 0;
}

void KPushMessageController::RecordFailureOfToday() {
    const std::wstring today = PushResultText(rz::time::KTime(m_site.now()).GetLocalTime());
    rz::KRegKey reader;
    std::wstring stored;
    if (reader.OpenLocalMachine(kResultKey, true) && reader.QueryString(kResultValue, stored) && stored == today)
        return;
    rz::CTEVRegisterKey writer;
    if (writer.Open(HKEY_LOCAL_MACHINE, kResultKey, false)) (void)rz::SetPushMessageResult(writer, today.c_str());
}
