#include "common/pop/k_vt_report_queue.h"

#include "common/thread_stack.h"

#include <utility>

KVtReportQueue::KVtReportQueue() : KVtReportQueue(SendVtShow, SendVtClick) {}

KVtReportQueue::KVtReportQueue(Sender showSender, Sender clickSender) : m_state(std::make_shared<State>()) {
    m_state->showSender = std::move(showSender);
    m_state->clickSender = std::move(clickSender);
}

KVtReportQueue::~KVtReportQueue() {
    if (m_started) {
        // The worker keeps its own reference to the state and ends on the stop event.
        m_state->stop.Set();
        m_thread.reset();
        m_started = false;
    }
}

bool KVtReportQueue::Start() {
    if (m_started) return true;
    State& state = *m_state;
    if (!state.stop.Create(nullptr, true) || !state.work.Create(nullptr, true)) return false;
    auto* reference = new std::shared_ptr<State>(m_state);
    m_thread.reset(::CreateThread(nullptr, 0, &KVtReportQueue::WorkerMain, reference, 0, nullptr));
    if (!m_thread) {
        delete reference;
        return false;
    }
    m_started = true;
    return true;
}

void KVtReportQueue::Stop() {
    if (m_started) {
        m_state->stop.Set();
        ::WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
        m_started = false;
    }
    bool queued = false;
    {
        std::lock_guard guard(m_state->lock);
        queued = !m_state->shows.empty() || !m_state->clicks.empty();
    }
    if (queued) Drain(*m_state);
}

void KVtReportQueue::PushJob(const VtReportItem& show) { Push(&State::shows, show); }

void KVtReportQueue::PushJob2(const VtReportItem& click) { Push(&State::clicks, click); }

void KVtReportQueue::Push(std::list<VtReportItem> State::*list, const VtReportItem& item) {
    State& state = *m_state;
    std::lock_guard guard(state.lock);
    (state.*list).push_back(item);
    if (m_started) {
        state.work.Set();
    } else {
        SendList(state);
    }
}

DWORD WINAPI KVtReportQueue::WorkerMain(void* parameter) {
    rz::ReleaseUnusedStack();
    const std::unique_ptr<std::shared_ptr<State>> reference(static_cast<std::shared_ptr<State>*>(parameter));
    State& state = **reference;
    // The work event, when both are set, is served first so that nothing queued before a stop
    // waits for the owner's drain.
    while (state.work.WaitEither(state.stop, INFINITE) == 0) Drain(state);
    return 0;
}

void KVtReportQueue::Drain(State& state) {
    std::list<VtReportItem> clicks;
    std::list<VtReportItem> shows;
    {
        std::lock_guard guard(state.lock);
        state.work.Reset();
        clicks.swap(state.clicks);
        shows.swap(state.shows);
    }
    // The request record goes with the query run only, so that it is counted once.
    for (const VtReportItem& item : clicks) {
        if (state.clickSender(item, VtReportMode::Query, true) == 0)
            state.clickSender(item, VtReportMode::Write, false);
    }
    for (const VtReportItem& item : shows) {
        if (state.showSender(item, VtReportMode::Query, true) == 0) state.showSender(item, VtReportMode::Write, false);
    }
}

void KVtReportQueue::SendList(State& state) {
    for (const VtReportItem& item : state.clicks) state.clickSender(item, VtReportMode::Write, true);
    for (const VtReportItem& item : state.shows) state.showSender(item, VtReportMode::Write, true);
    state.clicks.clear();
    state.shows.clear();
}
