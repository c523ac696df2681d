// Runs in-process weather queries on a thread of its own and tells the ball's weather manager
// whether each one brought weather. A query can sit inside the weather query library for long:
// stopping waits a while and then leaves such a thread to finish on its own, cut off from the
// notify target, with its query and the library kept alive and this module pinned.
#pragma once

#include "common/event.h"
#include "common/handle.h"
#include "common/win.h"
#include "weather/weather_query.h"
#include "weather/weather_records.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class KCityNumber;

class KWeatherQueryMgr {
public:
    static constexpr DWORD kStopWaitMs = 2000;

    explicit KWeatherQueryMgr(std::wstring folder = KWeatherQuery::DefaultFolder(), KCityNumber* cities = nullptr);
    KWeatherQueryMgr(const KWeatherQueryMgr&) = delete;
    KWeatherQueryMgr& operator=(const KWeatherQueryMgr&) = delete;
    ~KWeatherQueryMgr();

    // Once: initialises the query (loading the library) and starts the thread. Later calls
    // answer whether it was started.
    bool Start(IWeatherQueryNotify* notify);
    // Queues a query of the current city. 1.
    int PostQuery(int force);
    // Stops the thread. True when it ended within `timeoutMs` and the library was unloaded;
    // false when it was left behind, after which `notify` is never called again.
    bool Stop(DWORD timeoutMs = kStopWaitMs);
    [[nodiscard]] bool IsRunning() const;

    // The query, for reading its cache; null before Start.
    [[nodiscard]] KWeatherQuery* Query();

private:
    struct Request {
        int force = 0;
        int locate = 0;
        int aqirank = 0;
    };
    // What the thread uses; it holds a share, so a thread left behind keeps all of it.
    struct State {
        State(std::wstring folder, KCityNumber* cities) : query(std::move(folder), cities) {}
        rz::KEvent stop;
        rz::KEvent queue;
        std::mutex lock;
        std::vector<Request> requests;  // guarded by lock
        // Held while the notify target is called, so that cutting it off waits for the call.
        std::mutex notifyLock;
        IWeatherQueryNotify* notify = nullptr;  // guarded by notifyLock
        KWeatherQuery query;
    };

    static DWORD WINAPI ThreadEntry(void* parameter);
    static void ThreadProc(State& state);

    std::wstring m_folder;
    KCityNumber* m_cities;
    std::shared_ptr<State> m_state;
    rz::UniqueHandle m_thread;
    bool m_started = false;
};
