#include "common/persona/k_persona_event_queue.h"

#include "common/handle.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/thread_stack.h"
#include "common/win.h"

#include <mutex>
#include <vector>

namespace {

constexpr int kBallClickEvent = 9;
constexpr int kBallClickAction = 3;
constexpr int kPersonaEventFunction = 1;

}  // namespace

// Shared by the queue and its worker: a worker that outlives Stop still finds its lock, its list
// and its events.
struct KPersonaEventQueue::State {
    Sender sender;
    DWORD stopWaitMs = 5000;
    std::mutex lock;
    std::vector<PersonaEvent> pending;
    rz::UniqueHandle stop{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    rz::UniqueHandle work{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    // The running worker's thread; closed and cleared by the worker itself as it ends.
    rz::UniqueHandle worker;
};

namespace {

DWORD WINAPI WorkerThread(void* parameter) {
    rz::ReleaseUnusedStack();
    const std::unique_ptr<std::shared_ptr<KPersonaEventQueue::State>> owned(
        static_cast<std::shared_ptr<KPersonaEventQueue::State>*>(parameter));
    const auto& state = *owned;
    for (;;) {
        std::vector<PersonaEvent> events;
        {
            const std::lock_guard guard(state->lock);
            const HANDLE both[] = {state->stop.get(), state->work.get()};
            const DWORD woke = ::WaitForMultipleObjects(2, both, FALSE, 0);
            if (woke != WAIT_OBJECT_0 + 1) {
                state->worker.reset();
                return 0;
            }
            events.swap(state->pending);
        }
        for (const auto& event : events) state->sender(event);
    }
}

}  // namespace

KPersonaEventQueue::KPersonaEventQueue(Sender sender, unsigned long stopWaitMs) : m_state(std::make_shared<State>()) {
    m_state->sender = sender ? std::move(sender) : [](const PersonaEvent& event) {
        return CallPersonaServer(event.event, event.action, event.tag);
    };
    m_state->stopWaitMs = stopWaitMs;
}

void KPersonaEventQueue::Push() {
    const std::lock_guard guard(m_state->lock);
    if (::WaitForSingleObject(m_state->stop.get(), 0) == WAIT_OBJECT_0) return;
    m_state->pending.push_back({kBallClickEvent, kBallClickAction, L""});
    ::SetEvent(m_state->work.get());
    if (m_state->worker) return;
    auto* parameter = new std::shared_ptr<State>(m_state);
    m_state->worker.reset(::CreateThread(nullptr, 0, &WorkerThread, parameter, 0, nullptr));
    if (!m_state->worker) delete parameter;
}

void KPersonaEventQueue::Stop() {
    // The worker closes its own handle as it ends, so the wait is on a copy of ours.
    rz::UniqueHandle worker;
    {
        const std::lock_guard guard(m_state->lock);
        ::SetEvent(m_state->stop.get());
        HANDLE copy = nullptr;
        if (m_state->worker && ::DuplicateHandle(::GetCurrentProcess(), m_state->worker.get(), ::GetCurrentProcess(),
                                                 &copy, SYNCHRONIZE, FALSE, 0))
            worker.reset(copy);
    }
    if (worker) ::WaitForSingleObject(worker.get(), m_state->stopWaitMs);
}

bool KPersonaEventQueue::IsWorking() const {
    const std::lock_guard guard(m_state->lock);
    return m_state->worker.valid();
}

int KPersonaEventQueue::CallPersonaServer(int event, int action, const std::wstring& tag) {
    KPellixIpcCall call(L"IPersonaIpcServer");
    call.SetInt(L"funtype", kPersonaEventFunction);
    call.SetInt(L"event", event);
    call.SetInt(L"action", action);
    call.SetString(L"tag", tag.c_str());
    if (call.Call(L"OnIpcServer") != 0) return 0;
    return call.GetInt(L"result", 0);
}
