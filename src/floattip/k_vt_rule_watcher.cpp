#include "floattip/k_vt_rule_watcher.h"

#include "common/member_thread.h"
#include "common/pop/pop_content_rule.h"
#include "common/text.h"
#include "floattip/push_rules.h"

#include <iterator>
#include <utility>

KVtRuleWatcher::KVtRuleWatcher(const rz::ProductDataFolders& channel, std::wstring eventSuffix)
    : m_channel(channel), m_eventSuffix(std::move(eventSuffix)) {}

bool KVtRuleWatcher::Start(int sceneId, VtEventListener::Notify* listener) {
    if (m_started || sceneId == 0) return false;
    m_stop.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_stop) return false;
    m_listener = listener;
    m_sceneId = sceneId;
    m_thread = StartMemberThread(this, &KVtRuleWatcher::Run, sceneId);
    if (!m_thread) {
        m_stop.reset();
        m_listener = nullptr;
        m_sceneId = 0;
        return false;
    }
    m_started = true;
    return true;
}

void KVtRuleWatcher::Stop() {
    if (!m_started) return;
    ::SetEvent(m_stop.get());
    ::WaitForSingleObject(m_thread.get(), INFINITE);
    m_thread.reset();
    m_stop.reset();
    m_started = false;
    m_sceneId = 0;
    m_listener = nullptr;
}

unsigned KVtRuleWatcher::Run(int sceneId) {
    const rz::UniqueHandle downloaded(
        ::CreateEventW(nullptr, FALSE, FALSE, VtRuleEventName(sceneId, false, m_eventSuffix).c_str()));
    const rz::UniqueHandle withdrawn(
        ::CreateEventW(nullptr, FALSE, FALSE, VtRuleEventName(sceneId, true, m_eventSuffix).c_str()));
    if (!downloaded || !withdrawn) return 0;
    const HANDLE handles[] = {m_stop.get(), downloaded.get(), withdrawn.get()};
    for (;;) {
        const DWORD woken = ::WaitForMultipleObjects(DWORD(std::size(handles)), handles, FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0 + 1) {
            PopContentRule rule(m_channel);
            if (rule.Load(uint32_t(sceneId)) && m_listener) m_listener->NewRuleDownloaded(rule);
        } else if (woken == WAIT_OBJECT_0 + 2) {
            const std::set<std::wstring> ids = PopContentRule(m_channel).CanceledRuleIds(rz::Format(L"%d", sceneId));
            if (!ids.empty() && m_listener) m_listener->RulesWithdrawn(ids);
        } else {
            return 0;
        }
    }
}
