#include "floattip/k_vt_rcmd_controller.h"

#include "common/log_message.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/pop/pop_content_rule.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/pop/pop_records.h"
#include "common/pop/switch_list.h"
#include "common/reg_key.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/xml/xml_wrapper.h"
#include "floattip/k_float_tip_mgr.h"
#include "floattip/k_push_message_controller.h"

#include <utility>

namespace {

constexpr wchar_t kRcmdSetting[] = L"glidepad_show_pushmessage_for_rcmd";
constexpr wchar_t kConditionFile[] = L"krcmdcon.dat";
// The pushed pops that make way for a new one.
constexpr const wchar_t* kPushedPops[] = {L"push_msg_tip", L"push_msg_rcmd_tip", L"glide_pad_rcmd_tip",
                                          L"tip_when_autohide"};

// The scene's configuration: the root's first "config" element.
struct RcmdConfig {
    int forcePop = 0;
    int groupId = 0;
    std::wstring rcmdName;
};

RcmdConfig ReadRcmdConfig(const std::wstring& path) {
    RcmdConfig config;
    KXmlWrapper xml;
    if (!xml.LoadFile(path.c_str()) || !xml.SelectPath(nullptr, false) || !xml.ToFirstChild("config")) return config;
    xml.GetIntAttribute("forcepop", config.forcePop);
    xml.GetIntAttribute("groupid", config.groupId);
    // The name is written in the system's code page, not in UTF-8 as the rest of the file.
    const TiXmlElement* element = xml.Document().RootElement()->FirstChildElement("config");
    if (const char* name = element ? element->Attribute("rcmdname") : nullptr)
        config.rcmdName = rz::CodePageToWide(name, CP_THREAD_ACP);
    return config;
}

}  // namespace

KVtRcmdController::KVtRcmdController(int sceneId, PushSite site, PushGroupPopControl* control)
    : m_site(std::move(site)),
      m_sceneId(sceneId),
      m_control(control ? control : &PushGroupPopControl::Get(sceneId)),
      m_watcher(m_site.channel ? *m_site.channel : rz::ProductDataFolders::Instance(), m_site.eventSuffix) {}

KVtRcmdController::~KVtRcmdController() {
    Stop();
    m_engine.Uninit();
}

bool KVtRcmdController::Start() {
    if (!m_control) return false;
    (void)m_engine.Init(m_site.conditionEngine, 0);
    const uint32_t firstPeriod = m_control->FirstPeriod();
    const uint32_t requestPeriod = m_control->RequestPeriod();
    const int scene = m_sceneId;
    m_loop.Start(
        nullptr,
        [scene, firstPeriod, requestPeriod](bool firstWait) {
            KLOG_DEBUG << L"sence " << scene << L" first Period value =" << firstPeriod;
            KLOG_DEBUG << L"sence " << scene << L" next Period value =" << requestPeriod;
            return RcmdWaitPlan(firstWait, firstPeriod, requestPeriod);
        },
        [this](KVtRequestLoop::Wake wake) { OnWake(wake); });
    m_watcher.Start(m_sceneId, this);
    return true;
}

void KVtRcmdController::Stop() {
    m_watcher.Stop();
    m_loop.Stop();
}

void KVtRcmdController::NewRuleDownloaded(const PopContentRule&) {
    rz::WriteModuleLogLine(L"KVtRcmdController::NewRuleDownloaded:New Vortane Rule Received.");
    m_loop.SignalRule();
}

void KVtRcmdController::Log(const wchar_t* text) const { KLOG_DEBUG << L"sence " << m_sceneId << text; }

void KVtRcmdController::OnWake(KVtRequestLoop::Wake) {
    if (IsNeedToRequest()) (void)RunRequestPass();
}

bool KVtRcmdController::IsNeedToRequest() {
    int setting = 1;
    (void)rz::RegReadInt(kRcmdSetting, setting);
    std::wstring tip;
    (void)KFloatTipMgr::Instance().GetCurrentTipName(tip);
    switch (DecideRcmdRequest(setting, rz::IsBallShowSetting() != 0, rz::GetActivePetId(), tip)) {
        case RcmdRequestGate::SettingOff:
            Log(L" IsNeedToRequest fail: setting is off");
            return false;
        case RcmdRequestGate::BallHidden:
            Log(L" IsNeedToRequest fail: ball is not show");
            return false;
        case RcmdRequestGate::AssistantShown:
            Log(L" IsNeedToRequest fail: VirtualAssist is show");
            return false;
        case RcmdRequestGate::TipShown:
            Log(L" IsNeedToRequest fail: Has Tip Show");
            return false;
        case RcmdRequestGate::Allowed:
        default:
            return true;
    }
}

VtPassEnd KVtRcmdController::RunRequestPass() {
    KSwitchList switches;
    const bool switchOn = switches.Load(m_site.switchListPath) &&
                          switches.HasValue(rz::Format(L"%d", m_sceneId).c_str(), L"wlswitch", m_site.tryNo());
    KLOG_DEBUG << L"sence " << m_sceneId << L" wlswitch value =" << (switchOn ? 1 : 0);
    if (!switchOn) return VtPassEnd::SwitchOff;

    PopContentRule rule(*m_site.channel);
    if (!rule.Load(uint32_t(m_sceneId))) {
        Log(L" read push info fail");
        return VtPassEnd::NoRule;
    }
    const std::wstring configPath = rule.PackagePath() + rz::Format(L"%d.xml", m_sceneId);
    if (!rz::FileExists(configPath)) {
        Log(L" cfg is not exist");
        return VtPassEnd::NoConfig;
    }
    const RcmdConfig config = ReadRcmdConfig(configPath);
    if (config.groupId == 0) {
        Log(L" read cfg groupid=0");
        return VtPassEnd::NoGroup;
    }
    if (!IsNeedPush(config.groupId, config.forcePop)) {
        Log(L" no need to push tip");
        return VtPassEnd::NotNeeded;
    }
    const std::wstring condition = rule.PackagePath() + kConditionFile;
    if (rz::FileExists(condition) && !CheckCondition(condition)) {
        Log(L" CheckCondition fail");
        return VtPassEnd::ConditionFailed;
    }
    if (ShowPushTip(rule.Data() + rz::Format(L"%d.svg", m_sceneId), rule.ContentId(), rule.RuleId(), config.groupId,
                    config.rcmdName)) {
        Log(L" request push message success");
        return VtPassEnd::Requested;
    }
    Log(L" show push tip fail");
    return VtPassEnd::ShowFailed;
}

bool KVtRcmdController::IsNeedPush(int32_t groupId, int forcePop) {
    const RcmdPushNeed need =
        DecideRcmdPush(m_control->IsPopped(groupId), forcePop, IsSameLocalDay(m_control->PopTime(), m_site.now()));
    Log(RcmdPushNeedText(need));
    return need == RcmdPushNeed::Forced || need == RcmdPushNeed::NotPoppedToday;
}

bool KVtRcmdController::CheckCondition(const std::wstring& path) {
    if (path.empty()) return false;
    if (!m_engine.GetInterface(starnolt::kLoad) || !m_engine.LoadFile(path) || !m_engine.Load()) return false;
    if (!m_engine.GetInterface(starnolt::kIsRecommanded)) return true;
    return m_engine.IsRuleRecommended();
}

bool KVtRcmdController::IsTipCanShow() {
    int value = 0;
    const bool canShow = KPopControlWrapper::Instance().IsPopCanShow(kPopCategoryBallRecommendation,
                                                                     RcmdPopControlName(m_sceneId), value) != 0;
    if (!canShow && value != 1) {
        Log(L" KVtRcmdController::IsTipCanShow:false:!KPopControlWrapper::Instance().IsPopCanShow()");
        return false;
    }
    Log(L" KVtRcmdController::IsTipCanShow:ok");
    return true;
}

bool KVtRcmdController::IsQuietTimeOver() const {
    rz::KRegKey key;
    std::optional<uint64_t> stamp;
    uint64_t value = 0;
    if (key.OpenLocalMachine(kRcmdTipTimestampKey, false) && ReadRcmdTipTimestamp(key.Get(), value) == ERROR_SUCCESS)
        stamp = value;
    return IsRcmdQuietTimeOver(stamp, m_site.now() * 1000);
}

bool KVtRcmdController::ShowPushTip(const std::wstring& pagePath, const std::wstring& contentId,
                                    const std::wstring& ruleId, int groupId, const std::wstring& rcmdName) {
    if (!IsTipCanShow()) return false;
    // The page path comes from the downloaded index: it must stay inside the host's folder.
    const auto page = rz::ConfinePath(m_site.hostFolder, pagePath);
    if (!page || !rz::FileExists(*page)) {
        KLOG_DEBUG << L"sence " << m_sceneId << L" ShowPushTip fail " << (page ? *page : pagePath) << L" not exist";
        return false;
    }
    if (const rz::UniqueHandle close(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kPushedTipCloseEvent)); close)
        ::SetEvent(close.get());
    for (const wchar_t* pop : kPushedPops) m_site.closePop(pop);

    const std::wstring tip = RcmdTipName(m_sceneId);
    if (tip.empty()) return false;
    if (m_sceneId == kRcmdNewFunctionScene && !IsQuietTimeOver()) return true;
    PushTipRequest request;
    request.popName = tip;
    request.svgPath = pagePath;
    request.contentId = contentId;
    request.ruleId = ruleId;
    request.groupId = groupId;
    request.withRcmdName = true;
    request.rcmdName = rcmdName;
    return m_site.requestTip(request) == 0;
}
