// Collects the pop channel's show and click reports from the tips on the tip manager's thread and
// writes them on a worker thread of its own. Without a running worker a report is written at
// once on the thread that queues it.
#pragma once

#include "common/event.h"
#include "common/handle.h"
#include "common/pop/vt_report_item.h"
#include "common/pop/vt_report_senders.h"

#include <functional>
#include <list>
#include <memory>
#include <mutex>

class KVtReportQueue {
public:
    // Writes one record; answers the library's answer (0 lets a queried record be written).
    using Sender = std::function<int(const VtReportItem&, VtReportMode, bool withRequest)>;

    // The senders of the host product's usage-report library.
    KVtReportQueue();
    KVtReportQueue(Sender showSender, Sender clickSender);
    KVtReportQueue(const KVtReportQueue&) = delete;
    KVtReportQueue& operator=(const KVtReportQueue&) = delete;
    // Safe under the loader lock: a worker still running is told to stop and not waited for.
    ~KVtReportQueue();

    // Starts the worker once; false when it could not be started.
    bool Start();
    // Stops the worker, waits for it and writes what is still queued on this thread. The worker
    // only ever waits or writes, so this returns as soon as a write in progress ends. Never call it
    // under the loader lock.
    void Stop();
    [[nodiscard]] bool IsStarted() const { return m_started; }

    void PushJob(const VtReportItem& show);
    void PushJob2(const VtReportItem& click);

private:
    // Shared with the worker, so that a worker left running outlives the queue safely.
    struct State {
        Sender showSender;
        Sender clickSender;
        std::mutex lock;
        std::list<VtReportItem> shows;
        std::list<VtReportItem> clicks;
        rz::KEvent stop;
        rz::KEvent work;
    };

    static DWORD WINAPI WorkerMain(void* parameter);
    static void Drain(State& state);
    // Writes each queued record once; the caller holds the lock.
    static void SendList(State& state);
    void Push(std::list<VtReportItem> State::*list, const VtReportItem& item);

    std::shared_ptr<State> m_state;
    rz::UniqueHandle m_thread;
    bool m_started = false;
};
