// Decides a few times a day whether the pop channel holds a news message for this user and, when
// it does, asks for the push tip through the pop-control library. The plug-in manager owns one:
// its rule watcher runs from construction to destruction, its request thread from Start to Stop.
#pragma once

#include "common/pop/push_msg_history.h"
#include "floattip/i_push_info_pro_method.h"
#include "floattip/k_vt_request_loop.h"
#include "floattip/k_vt_rule_watcher.h"
#include "floattip/push_rules.h"
#include "floattip/push_site.h"
#include "floattip/vt_event_listener.h"

#include <cstdint>
#include <string>

// The event by which any process of the suite asks for a request pass now.
inline constexpr wchar_t kRefreshPushNewsEvent[] = L"Global\\0B06E338-783B-F0E3-1F9F-EC5808A3B0FC_refresh_push_news";
// Pushed windows close when it is set.
inline constexpr wchar_t kPushedTipCloseEvent[] = L"Global\\{80212F75-56B3-4898-986C-ED53839F3BDE}CloseEvent";

class KPushMessageController : public IPushInfoProMethod, public VtEventListener::Notify {
public:
    // Starts the rule watcher of the news scene at once. `history` null: the process's.
    explicit KPushMessageController(PushSite site = DefaultPushSite(), PushMsgHistory* history = nullptr);
    KPushMessageController(const KPushMessageController&) = delete;
    KPushMessageController& operator=(const KPushMessageController&) = delete;
    ~KPushMessageController();

    // Starts the request thread; true.
    bool Start();
    // Stops the request thread and waits for it.
    void Stop();

    // One request pass, as a wake-up runs it once the show settings allow.
    VtPassEnd RunRequestPass();
    [[nodiscard]] bool IsNeedPush(int32_t groupId, int forcePop, int popFlag);
    [[nodiscard]] bool IsNewsUser();
    [[nodiscard]] bool IsTipCanShow();
    bool ShowPushTip(const std::wstring& pagePath, const std::wstring& contentId, const std::wstring& ruleId,
                     int groupId);

    void NewRuleDownloaded(const PopContentRule& rule) override;
    void RulesWithdrawn(const std::set<std::wstring>&) override {}

private:
    void OnWake(KVtRequestLoop::Wake wake);
    void RecordFailureOfToday();

    const PushSite m_site;
    PushMsgHistory& m_history;
    // Declared before the watcher, which sets its rule event until it is stopped.
    KVtRequestLoop m_loop;
    KVtRuleWatcher m_watcher;
};
