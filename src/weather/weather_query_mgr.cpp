/*
 * Passes weather requests from callers to one worker thread through a State that both sides share.
 * PostQuery appends under `lock` and sets the queue event; ThreadProc wakes, takes the whole
 * batch, runs the queries one by one and reports each result to the notify target under
 * `notifyLock`. Start has to come first, since PostQuery drops a request while no State exists.
 */
#include "weather/weather_query_mgr.h"

#include "common/log_queue.h"
#include "common/thread_stack.h"

KWeatherQueryMgr::KWeatherQueryMgr(std::wstring folder, KCityNumber* cities)
    : m_folder(std::move(folder)), m_cities(cities) {}

KWeatherQueryMgr::~KWeatherQueryMgr() { Stop(); }

bool KWeatherQueryMgr::Start(IWeatherQueryNotify* notify) {
    if (m_started) return m_started;
    auto state = std::make_shared<State>(m_folder, m_cities);
    state->notify = notify;
    state->query.Init();
    if (!state->stop.Create(nullptr, true) || !state->queue.Create(nullptr, true)) return false;
    // CreateThread passes one raw pointer, so the shared State travels as a heap-allocated
    // shared_ptr; if the thread is not created, the unique_ptr still frees it here.
    auto share = std::make_unique<std::shared_ptr<State>>(state);
    m_thread.reset(::CreateThread(nullptr, 0, &KWeatherQueryMgr::ThreadEntry, share.get(), 0, nullptr));
    if (!m_thread) {
        state->query.Uninit();
        return false;
    }
    (void)share.release();  // the thread owns it now
    m_state = std::move(state);
    m_started = true;
    return true;
}

int KWeatherQueryMgr::PostQuery(int force) {
    if (!m_state) return 1;
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->requests.push_back({force, 0, 0});
    m_state->queue.Set();
    return 1;
}

bool KWeatherQueryMgr::Stop(DWORD timeoutMs) {
    if (!m_state) return true;
    // Taking m_state out first makes a second Stop, such as the destructor's, return true at once.
    std::shared_ptr<State> state = std::move(m_state);
    m_started = false;
    state->stop.Set();
    if (::WaitForSingleObject(m_thread.get(), timeoutMs) == WAIT_OBJECT_0) {
        m_thread.reset();
        // Uninit waits for the thread's end because ThreadProc may still be inside Query until
        // then.
        state->query.Uninit();
        return true;
    }
    // Left behind inside a query: it must not reach the notify target, and this module's code
    // must outlive it. Its share keeps the query and the library loaded until it ends.
    {
        std::lock_guard<std::mutex> cut(state->notifyLock);
        state->notify = nullptr;
    }
    HMODULE self = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                         reinterpret_cast<LPCWSTR>(&KWeatherQueryMgr::ThreadEntry), &self);
    rz::KLogQueue::Instance().Write(L"KWeatherQueryMgr::Stop left the query thread running");
    m_thread.reset();
    return false;
}

bool KWeatherQueryMgr::IsRunning() const {
    return m_thread.valid() && ::WaitForSingleObject(m_thread.get(), 0) == WAIT_TIMEOUT;
}

KWeatherQuery* KWeatherQueryMgr::Query() { return m_state ? &m_state->query : nullptr; }

DWORD WINAPI KWeatherQueryMgr::ThreadEntry(void* parameter) {
    rz::ReleaseUnusedStack();
    const std::unique_ptr<std::shared_ptr<State>> share(static_cast<std::shared_ptr<State>*>(parameter));
    ThreadProc(**share);
    return 0;
}

void KWeatherQueryMgr::ThreadProc(State& state) {
    for (;;) {
        if (state.stop.WaitEither(state.queue, INFINITE) != 1) break;
        std::vector<Request> taken;
        {
            std::lock_guard<std::mutex> hold(state.lock);
            // Swap and Reset share the lock with PostQuery: a request posted between them would
            // otherwise have its wake-up cleared and sit unseen until the next post.
            taken.swap(state.requests);
            state.queue.Reset();
        }
        for (const Request& request : taken) {
            if (state.stop.Wait(0)) break;
            const int result = state.query.Query(request.force, request.locate, request.aqirank);
            rz::KLogQueue::Instance().Write(L"KWeatherQueryMgr::QueryWeather return:%d", result);
            // Stop takes this lock too after a timeout, so a callback must not call Stop: it would
            // wait for itself.
            std::lock_guard<std::mutex> calling(state.notifyLock);
            if (!state.notify) continue;
            if (result)
                state.notify->OnQueryWeatherSucceeded();
            else
                state.notify->OnQueryWeatherFailed();
        }
    }
    state.stop.Reset();
}
