// The request thread that the news push and recommendation controllers share: it sleeps for the
// controller's period, wakes early for a downloaded rule (and, for the news push, a refresh that
// another process asks for), and hands each wake-up to the controller.
#pragma once

#include "common/handle.h"
#include "floattip/push_rules.h"

#include <functional>

class KVtRequestLoop {
public:
    enum class Wake { Refresh, Rule, TimeOut };
    // The wait to make next; `firstWait` holds until the first wait has ended.
    using PlanFunction = std::function<VtWaitPlan(bool firstWait)>;
    using WakeFunction = std::function<void(Wake)>;

    // Makes the rule event, which lives as long as the loop: a rule watcher may set it at any
    // time, started or not.
    KVtRequestLoop();
    KVtRequestLoop(const KVtRequestLoop&) = delete;
    KVtRequestLoop& operator=(const KVtRequestLoop&) = delete;
    ~KVtRequestLoop() { Stop(); }

    // Makes the stop event and, with a name, the refresh event that any process may set; starts
    // the thread. True also when it runs already.
    bool Start(const wchar_t* refreshEventName, PlanFunction plan, WakeFunction wake);
    // Sets the stop event and waits for the thread, serving sent messages meanwhile; closes the
    // thread, the stop and the refresh event.
    void Stop();
    // A rule was downloaded: wakes a wait that listens to rules.
    void SignalRule() const;
    [[nodiscard]] bool IsRunning() const { return m_thread.valid(); }

private:
    unsigned Run(int unused);

    rz::UniqueHandle m_rule;  // auto reset
    rz::UniqueHandle m_stop;  // auto reset
    rz::UniqueHandle m_refresh;
    rz::UniqueHandle m_thread;
    PlanFunction m_plan;
    WakeFunction m_wake;
    bool m_firstWait = true;
};
