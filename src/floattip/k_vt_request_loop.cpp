#include "floattip/k_vt_request_loop.h"

#include "common/member_thread.h"
#include "common/thread_wait.h"

#include <utility>
#include <vector>

KVtRequestLoop::KVtRequestLoop() : m_rule(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

bool KVtRequestLoop::Start(const wchar_t* refreshEventName, PlanFunction plan, WakeFunction wake) {
    if (m_thread) return true;
    m_stop.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (refreshEventName) m_refresh.reset(::CreateEventW(nullptr, FALSE, FALSE, refreshEventName));
    if (!m_stop || !m_rule) {
        m_stop.reset();
        m_refresh.reset();
        return false;
    }
    m_plan = std::move(plan);
    m_wake = std::move(wake);
    m_thread = StartMemberThread(this, &KVtRequestLoop::Run, 0);
    if (!m_thread) {
        m_stop.reset();
        m_refresh.reset();
        return false;
    }
    return true;
}

void KVtRequestLoop::Stop() {
    if (m_thread) {
        ::SetEvent(m_stop.get());
        // A pass may be inside a call to a window of the stopping thread.
        (void)rz::WaitServingMessages(m_thread.get(), INFINITE);
        m_thread.reset();
    }
    m_stop.reset();
    m_refresh.reset();
}

void KVtRequestLoop::SignalRule() const { ::SetEvent(m_rule.get()); }

unsigned KVtRequestLoop::Run(int) {
    for (;;) {
        const VtWaitPlan plan = m_plan(m_firstWait);
        if (plan.resetRule) ::ResetEvent(m_rule.get());
        std::vector<HANDLE> handles{m_stop.get()};
        std::vector<Wake> wakes{Wake::TimeOut};
        if (plan.refresh && m_refresh) {
            handles.push_back(m_refresh.get());
            wakes.push_back(Wake::Refresh);
        }
        if (plan.rule) {
            handles.push_back(m_rule.get());
            wakes.push_back(Wake::Rule);
        }
        const DWORD woken = ::WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, plan.timeoutMs);
        m_firstWait = false;
        if (woken == WAIT_TIMEOUT) {
            m_wake(Wake::TimeOut);
        } else if (woken > WAIT_OBJECT_0 && woken < WAIT_OBJECT_0 + handles.size()) {
            m_wake(wakes[woken - WAIT_OBJECT_0]);
        } else {
            return 0;
        }
    }
}
