#include "weather/weather_mgr_ex.h"

#include "common/ini/profile_ini.h"
#include "common/log_queue.h"
#include "common/module_path.h"

#include <memory>

namespace {

constexpr wchar_t kTestSection[] = L"test";

}  // namespace

KWeatherMgrEx::KWeatherMgrEx(std::wstring folder) : m_folder(std::move(folder)) {}

KWeatherMgrEx::~KWeatherMgrEx() = default;

KWeatherMgrEx& KWeatherMgrEx::Instance() {
    static KWeatherMgrEx manager;
    return manager;
}

std::wstring KWeatherMgrEx::DefaultFolder() { return rz::GetModuleDir(rz::GetCurrentModule()); }

bool KWeatherMgrEx::Init() {
    m_cacheMutex.reset(::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kWeatherCacheMutexName));
    if (!m_cacheMutex) m_cacheMutex.reset(::CreateMutexW(nullptr, FALSE, kWeatherCacheMutexName));
    const bool started = StartThread();
    ReadCache(true);
    SetInterval(QueryIntervalMs());
    return started;
}

void KWeatherMgrEx::Uninit() {
    Stop();
    m_cacheMutex.reset();
}

int KWeatherMgrEx::PostQuery(IKWeatherChangeNotify* sink, int force) {
    auto request = std::make_unique<WeatherQueryInfo>();
    request->sink = sink;
    request->force = force;
    Push(std::move(request));
    return 0;
}

void KWeatherMgrEx::RemoveSink(IKWeatherChangeNotify* sink) {
    if (!sink) return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ForEachRequestLocked([sink](WeatherQueryInfo& request) {
            if (request.sink == sink) request.sink = nullptr;
        });
    }
    // A call already under way ends before we return; from inside it, waiting would never end.
    if (::GetCurrentThreadId() != ThreadId()) std::lock_guard<std::mutex> wait(m_callbackLock);
}

void KWeatherMgrEx::SetNotifyWindow(HWND window) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_notifyWindow = window;
}

bool KWeatherMgrEx::GetWeatherData(int dayOffset, KDayWeather& day, int64_t* updatetime) {
    std::lock_guard<std::mutex> hold(m_lock);
    const int64_t index = int64_t(m_block.data.nTodayIndex) + dayOffset;
    if (index < 0 || index >= int64_t(m_block.data.days.size())) return false;
    day = m_block.data.days[size_t(index)];
    if (updatetime) *updatetime = m_block.updatetime;
    return true;
}

bool KWeatherMgrEx::GetSignalList(std::vector<KWeatherSignal>& signals) {
    std::lock_guard<std::mutex> hold(m_lock);
    signals = m_block.data.signals;
    return true;
}

std::wstring KWeatherMgrEx::GetCurCity() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_block.curcity;
}

std::wstring KWeatherMgrEx::GetCurCityNumber() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_block.curcitynum;
}

int KWeatherMgrEx::GetVpn() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_block.vpn;
}

DWORD KWeatherMgrEx::QueryIntervalMs() const {
    KProfileIni ini;
    ini.SetPath(SettingsPath().c_str(), false);
    return DWORD(ini.GetULong(kTestSection, L"query_weather", kDefaultQueryMs));
}

DWORD KWeatherMgrEx::RetryIntervalMs() const {
    KProfileIni ini;
    ini.SetPath(SettingsPath().c_str(), false);
    return DWORD(ini.GetULong(kTestSection, L"query_weather_retry", kDefaultRetryMs));
}

bool KWeatherMgrEx::IsQueryIntervalElapsed() {
    rz::time::KTime last;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        last = m_lastSuccess;
    }
    const uint64_t elapsedMs = uint64_t((rz::time::KTime::GetCurrentTime() - last).GetSeconds()) * 1000;
    return elapsedMs >= QueryIntervalMs();
}

void KWeatherMgrEx::OnPost() {
    ReadCache(true);
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        window = m_notifyWindow;
    }
    if (window) ::PostMessageW(window, WM_GLIDEPAD_WEATHER_POSTED, 0, 0);
}

bool KWeatherMgrEx::ReadCache(bool withRanking) {
    KWeatherCacheBlock read;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        read = m_block;
    }
    bool loaded = false;
    if (m_cacheMutex) {
        const HANDLE waits[] = {StopEvent().get(), m_cacheMutex.get()};
        const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        // An abandoned mutex is ours all the same; the file is read whole, so it is no worse.
        if (woken != WAIT_OBJECT_0 + 1 && woken != WAIT_ABANDONED_0 + 1) return false;
        loaded = ReadWeatherCache(CachePath(), read, withRanking);
        ::ReleaseMutex(m_cacheMutex.get());
    } else {
        loaded = ReadWeatherCache(CachePath(), read, withRanking);
    }
    if (!loaded) return false;
    std::lock_guard<std::mutex> hold(m_lock);
    // A cache without the current city's weather leaves the last good weather in place.
    if (read.data.IsValid() || !m_block.data.IsValid()) m_block = std::move(read);
    return true;
}
