// A worker thread that runs queued requests one batch at a time, ticks when its interval passes
// with nothing queued, and runs a "post" callback whenever another thread signals a change. The
// requests taken from the queue stay reachable under the lock until they are freed, so that an
// owner can take a requester out of them while they run.
#pragma once

#include "common/event.h"
#include "common/handle.h"
#include "common/thread_stack.h"
#include "common/thread_wait.h"
#include "common/win.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

template <typename Request>
class KPusherThreadEx {
public:
    KPusherThreadEx() = default;
    KPusherThreadEx(const KPusherThreadEx&) = delete;
    KPusherThreadEx& operator=(const KPusherThreadEx&) = delete;
    // Does not join: it may run under the loader lock. The owner stops the thread first.
    virtual ~KPusherThreadEx() { m_stop.Set(); }

    // Creates the missing events and starts the thread unless it already runs; true when it runs.
    bool StartThread() {
        if (!m_stop.valid()) m_stop.Create(nullptr, true);
        if (!m_queueEvent.valid()) m_queueEvent.Create(nullptr, true);
        if (!m_intervalChanged.valid()) m_intervalChanged.Create(nullptr, true);
        if (!m_post.valid()) m_post.Create(nullptr, true);
        if (!m_stop.valid() || !m_queueEvent.valid() || !m_intervalChanged.valid() || !m_post.valid()) return false;
        if (m_thread.valid() && ::WaitForSingleObject(m_thread.get(), 0) == WAIT_TIMEOUT) return true;
        DWORD id = 0;
        m_thread.reset(::CreateThread(nullptr, 0, &KPusherThreadEx::Entry, this, 0, &id));
        m_threadId = id;
        return m_thread.valid();
    }

    // Ends the thread and waits for it; requests still queued stay queued, unanswered.
    void Stop() {
        m_stop.Set();
        // Serve sent messages meanwhile: a requester's callback may be talking to our windows.
        if (m_thread.valid()) (void)rz::WaitServingMessages(m_thread.get());
        m_stop.Reset();
        m_queueEvent.Reset();
        m_intervalChanged.Reset();
        m_post.Reset();
    }

    void SetInterval(DWORD ms) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_interval = ms;
        m_intervalChanged.Set();
    }

    void Push(std::unique_ptr<Request> request) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.push_back(std::move(request));
        m_queueEvent.Set();
    }

    // Asks the thread to run OnPost.
    void SignalPost() const { m_post.Set(); }

protected:
    // `request` is null for the periodic tick.
    virtual void Process(Request* request) = 0;
    virtual void OnPost() = 0;

    [[nodiscard]] bool IsStopping() const { return m_stop.Wait(0); }
    [[nodiscard]] const rz::KEvent& StopEvent() const { return m_stop; }
    [[nodiscard]] DWORD ThreadId() const { return m_threadId; }

    // Moves the queue into the running set and answers its requests in order.
    std::vector<Request*> TakeQueue() {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<Request*> taken;
        for (auto& request : m_queue) {
            taken.push_back(request.get());
            m_running.push_back(std::move(request));
        }
        m_queue.clear();
        m_queueEvent.Reset();
        return taken;
    }

    void FreeRequests(const std::vector<Request*>& requests) {
        std::lock_guard<std::mutex> hold(m_lock);
        std::erase_if(m_running, [&](const std::unique_ptr<Request>& running) {
            return std::find(requests.begin(), requests.end(), running.get()) != requests.end();
        });
    }

    // Appends without waking the thread: the request runs at its next wake.
    void RequeueLocked(std::unique_ptr<Request> request) { m_queue.push_back(std::move(request)); }
    void SetIntervalLocked(DWORD ms) {
        m_interval = ms;
        m_intervalChanged.Set();
    }

    // Calls `visit` for every queued and running request; the caller holds m_lock.
    template <typename Visit>
    void ForEachRequestLocked(Visit visit) {
        for (auto& request : m_queue) visit(*request);
        for (auto& request : m_running) visit(*request);
    }

    std::mutex m_lock;

private:
    static DWORD WINAPI Entry(void* self) {
        rz::ReleaseUnusedStack();
        static_cast<KPusherThreadEx*>(self)->ThreadProc();
        return 0;
    }

    void ThreadProc() {
        const HANDLE events[] = {m_stop.get(), m_queueEvent.get(), m_intervalChanged.get(), m_post.get()};
        for (;;) {
            DWORD interval = 0;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                interval = m_interval;
            }
            const DWORD woken =
                ::WaitForMultipleObjects(DWORD(std::size(events)), events, FALSE, interval ? interval : INFINITE);
            if (woken == WAIT_OBJECT_0) {
                m_stop.Reset();
                return;
            }
            if (woken == WAIT_OBJECT_0 + 2) {
                m_intervalChanged.Reset();
            } else if (woken == WAIT_OBJECT_0 + 3) {
                // Reset first, so that a change signalled while OnPost runs is not lost.
                m_post.Reset();
                OnPost();
            } else if (woken == WAIT_OBJECT_0 + 1 || woken == WAIT_TIMEOUT) {
                RunQueue();
            } else {
                return;
            }
        }
    }

    void RunQueue() {
        const std::vector<Request*> taken = TakeQueue();
        if (taken.empty()) {
            Process(nullptr);
            return;
        }
        for (Request* request : taken) {
            if (IsStopping()) break;
            Process(request);
        }
        FreeRequests(taken);
    }

    rz::KEvent m_stop;
    rz::KEvent m_queueEvent;
    rz::KEvent m_intervalChanged;
    rz::KEvent m_post;
    rz::UniqueHandle m_thread;
    DWORD m_threadId = 0;
    DWORD m_interval = 0;  // guarded by m_lock; 0 waits without time-out
    std::vector<std::unique_ptr<Request>> m_queue;
    std::vector<std::unique_ptr<Request>> m_running;
};
