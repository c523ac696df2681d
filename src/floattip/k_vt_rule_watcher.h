// Watches one scene of the pop channel on a thread of its own: when the channel has downloaded a
// rule of the scene, or withdrawn some, it tells its listener.
#pragma once

#include "common/handle.h"
#include "common/product_data_folders.h"
#include "floattip/vt_event_listener.h"

#include <string>

class KVtRuleWatcher {
public:
    // Loads the rules from `channel`; `eventSuffix` ends the channel's event names.
    KVtRuleWatcher(const rz::ProductDataFolders& channel, std::wstring eventSuffix);
    KVtRuleWatcher(const KVtRuleWatcher&) = delete;
    KVtRuleWatcher& operator=(const KVtRuleWatcher&) = delete;
    ~KVtRuleWatcher() { Stop(); }

    // Starts the thread once, for a scene other than 0; false when it could not start. The
    // listener is called on that thread until Stop returns.
    bool Start(int sceneId, VtEventListener::Notify* listener);
    // Ends the thread and waits for it.
    void Stop();
    [[nodiscard]] bool IsStarted() const { return m_started; }

private:
    unsigned Run(int sceneId);

    const rz::ProductDataFolders& m_channel;
    const std::wstring m_eventSuffix;
    rz::UniqueHandle m_thread;
    VtEventListener::Notify* m_listener = nullptr;
    bool m_started = false;
    int m_sceneId = 0;
    rz::UniqueHandle m_stop;  // manual reset
};
