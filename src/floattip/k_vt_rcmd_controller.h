// The controller of one recommendation scene of the pop channel (202: the push recommendation,
// 203: the new-function recommendation). It waits for its scene's rule downloads and its
// periods, checks that nothing else is on screen, reads the scene's configuration from the rule's
// package, asks the condition engine when the package holds a condition file, and asks for its
// tip through the pop-control library.
#pragma once

#include "common/pop/push_group_pop_control.h"
#include "common/starnolt/starnolt.h"
#include "floattip/i_push_info_pro_method.h"
#include "floattip/k_vt_request_loop.h"
#include "floattip/k_vt_rule_watcher.h"
#include "floattip/push_rules.h"
#include "floattip/push_site.h"
#include "floattip/vt_event_listener.h"

#include <cstdint>
#include <string>

// Where the user's "do not remind" of the new-function tip is kept.
inline constexpr wchar_t kRcmdTipTimestampKey[] = L"SOFTWARE\\Halvora\\Antivirus";

class KVtRcmdController : public IPushInfoProMethod, public VtEventListener::Notify {
public:
    // `control` null: the scene's control of the process.
    explicit KVtRcmdController(int sceneId, PushSite site = DefaultPushSite(), PushGroupPopControl* control = nullptr);
    KVtRcmdController(const KVtRcmdController&) = delete;
    KVtRcmdController& operator=(const KVtRcmdController&) = delete;
    ~KVtRcmdController();

    // Starts the condition engine, the request thread and the rule watcher; false without a
    // group control.
    bool Start();
    // Stops the rule watcher and the request thread and waits for both.
    void Stop();

    [[nodiscard]] bool IsNeedToRequest();
    // One request pass, as a wake-up runs it once IsNeedToRequest allows.
    VtPassEnd RunRequestPass();
    [[nodiscard]] bool IsNeedPush(int32_t groupId, int forcePop);
    [[nodiscard]] bool CheckCondition(const std::wstring& path);
    [[nodiscard]] bool IsTipCanShow();
    // Whether the tip was asked for; true also while the new-function tip keeps its quiet time,
    // when nothing is asked.
    bool ShowPushTip(const std::wstring& pagePath, const std::wstring& contentId, const std::wstring& ruleId,
                     int groupId, const std::wstring& rcmdName);

    void NewRuleDownloaded(const PopContentRule& rule) override;
    void RulesWithdrawn(const std::set<std::wstring>&) override {}

    [[nodiscard]] int SceneId() const { return m_sceneId; }

private:
    void OnWake(KVtRequestLoop::Wake wake);
    void Log(const wchar_t* text) const;
    [[nodiscard]] bool IsQuietTimeOver() const;

    const PushSite m_site;
    const int m_sceneId;
    PushGroupPopControl* m_control;
    Starnolt m_engine;
    // Declared before the watcher, which sets its rule event until it is stopped.
    KVtRequestLoop m_loop;
    KVtRuleWatcher m_watcher;
};
