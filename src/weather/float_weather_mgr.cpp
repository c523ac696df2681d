/*
 * Drives the weather queries from window timers and turns their answers into ball updates and
 * warning tips. Init uses weather that is already there or starts a query, then arms one timer;
 * OnTimer repeats the queries. An answer is copied to m_latest under m_dataLock and announced by a
 * posted message, so that OnMsgQueryWeatherEnd works on the window's thread. From there
 * CheckShowForecast chooses a forecast and ShowWarningForecast asks for the tip. Uninit takes down
 * the timers, the sink and the in-process query.
 */
#include "weather/float_weather_mgr.h"

#include "common/ball_clients.h"
#include "common/glidepad_settings.h"
#include "common/log_queue.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/registered_messages.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/weather_observers.h"
#include "suite/pellix.h"
#include "weather/severe_warning.h"
#include "weather/warning_auto_hide_tip_clt.h"
#include "weather/weather_mgr_ex.h"
#include "weather/weather_tip_settings.h"

#include <tlhelp32.h>

#include <utility>

namespace {

void ModuleLogLine(const std::wstring& line) { rz::WriteModuleLogLine(line.c_str()); }

// A FILETIME counts steps of 100 ns since 1601: ten million make a second, and 11644473600 seconds
// lie between 1601 and 1970.
int64_t FileTimeToUnix(const FILETIME& time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return int64_t(value.QuadPart / 10000000ULL) - 11644473600LL;
}

}  // namespace

FloatWeatherElapses FloatWeatherElapses::Read(const std::wstring& path) {
    FloatWeatherElapses elapses;
    // The member's present value is passed as the default, so a missing file or key keeps the
    // built-in period.
    elapses.startup = ::GetPrivateProfileIntW(L"test", L"forecast_elapse", int(elapses.startup), path.c_str());
    elapses.afterStartup =
        ::GetPrivateProfileIntW(L"test", L"forecast_elapse1", int(elapses.afterStartup), path.c_str());
    elapses.periodic = ::GetPrivateProfileIntW(L"test", L"forecast_elapse2", int(elapses.periodic), path.c_str());
    return elapses;
}

bool IsStartupExplorer(const std::wstring& imagePath, int64_t createdAt, int64_t now) {
    const size_t at = rz::LowerCase(imagePath).find(L"explorer.exe");
    // "C:\Windows\explorer.exe" matches at 11; a bare "explorer.exe" matches at 0 and is refused.
    if (at == std::wstring::npos || at == 0) return false;
    // Whole minutes: 299 seconds give 4 and pass, 300 give 5 and do not.
    return (now - createdAt) / 60 < 5;
}

// Forest fire danger and dry hot wind are the two kinds left out. The text must match exactly; any
// other, even an empty one, counts as shown.
bool IsShownWarningType(const std::wstring& signalType) { return signalType != L"森林火险" && signalType != L"干热风"; }

std::wstring KFloatWeatherMgr::DefaultFolder() { return rz::GetModuleDir(rz::GetCurrentModule()); }

// m_folder is declared before m_query and m_elapses and so is initialized first; their
// initializers must use the member, since the parameter has been moved from.
KFloatWeatherMgr::KFloatWeatherMgr(IFloatWeatherOwner* owner, KWeatherMgrEx* weather, std::wstring folder,
                                   WeatherForecastFiles files, KCityNumber* cities)
    : m_owner(owner),
      m_weather(weather),
      m_folder(std::move(folder)),
      m_query(m_folder, cities),
      m_forecast(std::move(files)),
      m_elapses(FloatWeatherElapses::Read(m_folder + L"data\\float_test.ini")) {}

KFloatWeatherMgr::~KFloatWeatherMgr() {
    // Also covers an object destroyed without Uninit: the weather manager must not keep a sink
    // that is gone.
    if (m_weather) m_weather->RemoveSink(this);
}

bool KFloatWeatherMgr::UsesWeatherPanel() const {
    // Looked up on each call, so installing or removing the panel program changes the path of the
    // next query.
    return m_weather && ::GetFileAttributesW((m_folder + L"sepolin.exe").c_str()) != INVALID_FILE_ATTRIBUTES;
}

void KFloatWeatherMgr::StartQuery(int force) {
    if (UsesWeatherPanel()) {
        m_weather->PostQuery(this, force);
        return;
    }
    // Start stands left of the || so that it runs on every call; one success keeps m_queryStarted
    // true.
    m_queryStarted = m_query.Start(this) || m_queryStarted;
    m_query.PostQuery(force);
}

bool KFloatWeatherMgr::IsSystemStartup() {
    rz::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid() || snapshot.get() == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    FILETIME nowFile;
    ::GetSystemTimeAsFileTime(&nowFile);
    const int64_t now = FileTimeToUnix(nowFile);
    // The first process with "explorer.exe" after the start of its path decides the answer, even
    // if a later one is younger. Processes that cannot be opened or asked for their path or times
    // are passed over.
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        rz::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (!process.valid()) continue;
        wchar_t image[MAX_PATH * 2] = {};
        // In: the room in characters; out: the length of the path. It has to be set afresh for
        // each process.
        DWORD length = DWORD(std::size(image));
        if (!::QueryFullProcessImageNameW(process.get(), 0, image, &length)) continue;
        if (rz::LowerCase(image).find(L"explorer.exe") == std::wstring::npos) continue;
        FILETIME created, exited, kernel, user;
        if (!::GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) continue;
        const int64_t createdAt = FileTimeToUnix(created);
        if (rz::LowerCase(image).find(L"explorer.exe") > 0) return IsStartupExplorer(image, createdAt, now);
    }
    return false;
}

void KFloatWeatherMgr::SetWindowTimer(UINT_PTR id, UINT elapse) {
    if (const HWND window = m_owner ? m_owner->WeatherWindow() : nullptr) ::SetTimer(window, id, elapse, nullptr);
}

void KFloatWeatherMgr::Init() {
    KDayWeather today;
    // With weather at hand no query is needed and m_started is set at once. Otherwise it stays
    // false until the first timer tick, and NotifyCityWeatherChanged only stores a good answer
    // until then.
    if (m_weather && m_weather->GetWeatherData(0, today) && m_weather->GetVpn() == 0) {
        m_started = true;
        EnsureNamedEvent();
    } else {
        StartQuery(1);
    }
    // Only one of the two timers is armed here; after a system start OnTimer later goes over to
    // the periodic one.
    if (IsSystemStartup()) {
        m_startupPending = true;
        SetWindowTimer(kStartupWeatherTimer, m_elapses.startup);
    } else {
        ModuleLogLine(L"KFloatWeatherMgr::Init() Not StartUP");
        SetWindowTimer(kPeriodicWeatherTimer, m_elapses.periodic);
    }
    if (m_weather && m_owner) m_weather->SetNotifyWindow(m_owner->WeatherWindow());
}

void KFloatWeatherMgr::EnsureNamedEvent() {
    // Auto-reset and not signaled at first. The handle is kept in m_event, so the name exists as
    // long as this object does.
    if (!m_event.valid()) m_event.reset(::CreateEventW(nullptr, FALSE, FALSE, kFloatWeatherEventName));
}

void KFloatWeatherMgr::Post(UINT message) {
    // An answer may come when the window is already gone. Posting does not wait, so a query thread
    // never runs the window's code.
    if (const HWND window = m_owner ? m_owner->WeatherWindow() : nullptr; window && ::IsWindow(window)) {
        ::PostMessageW(window, message, 0, 0);
    }
}

void KFloatWeatherMgr::NotifyCityWeatherChanged(const wchar_t* city, int result, KWeatherData* data) {
    rz::KLogQueue::Instance().Write(L"KFloatWeatherMgr::NotifyCityWeatherChanged()");
    // Stored before any message is posted, so that the handler finds the new weather; data that
    // comes with a failing result is kept too.
    if (data) {
        std::lock_guard lock(m_dataLock);
        m_latest = *data;
    }
    if (result != 0) {
        Post(WM_FLOATWEATHER_QUERY_FAILED);
        return;
    }
    {
        std::lock_guard lock(m_cityLock);
        m_city = city ? city : L"";
    }
    if (m_started) Post(WM_FLOATWEATHER_QUERY_END);
}

void KFloatWeatherMgr::OnQueryWeatherSucceeded() {
    // The in-process query only writes its cache: take the current city's weather from it.
    if (KWeatherQuery* query = m_query.Query()) {
        const std::wstring city = query->GetCurrentCity();
        for (const auto& cached : query->Cache().Cities()) {
            if (cached.city != city) continue;
            std::lock_guard lock(m_dataLock);
            // Reset first, so that nothing from an earlier answer mixes with this one. If no
            // cached city has the current name, m_latest stays as it was and the end is posted all
            // the same.
            m_latest.Reset();
            m_latest.nTodayIndex = cached.nTodayIndex;
            m_latest.days = cached.days;
            m_latest.signals = cached.signals;
            m_latest.news = cached.news;
            break;
        }
    }
    Post(WM_FLOATWEATHER_QUERY_END);
}

void KFloatWeatherMgr::OnQueryWeatherFailed() { Post(WM_FLOATWEATHER_QUERY_FAILED); }

BOOL KFloatWeatherMgr::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
        case WM_FLOATWEATHER_QUERY_END:
            OnMsgQueryWeatherEnd();
            result = 0;
            return TRUE;
        case WM_FLOATWEATHER_QUERY_FAILED:
            if (m_owner) m_owner->UpdateAqiNum(0);
            result = 0;
            return TRUE;
        case WM_TIMER:
            OnTimer(wParam);
            result = 0;
            // FALSE lets the ball's own handlers see the timer message too.
            return FALSE;
        case WM_GLIDEPAD_WEATHER_POSTED:
            rz::NotifyWeatherObservers();
            result = 0;
            return TRUE;
        default:
            break;
    }
    // A run-time value cannot be a case label; while it is 0 it must not match message 0.
    if (message != 0 && message == g_uMsgFloatWeather) {
        if (m_weather) m_weather->SignalPost();
        result = 0;
        return TRUE;
    }
    return FALSE;
}

// With the default periods after a system start: the startup timer fires at 2 minutes, queries and
// sets the periodic timer to 10; the tick at 12 minutes queries and sets it to 30. Setting a timer
// with the same id replaces it, so there is one periodic timer throughout.
void KFloatWeatherMgr::OnTimer(UINT_PTR id) {
    if (id != kStartupWeatherTimer && id != kPeriodicWeatherTimer) return;
    ModuleLogLine(rz::Format(L"KFloatWeatherMgr::OnTimer Event:%d", int(id)));
    m_forecast.LoadOnce();
    bool queried = false;
    // Must come before the startup branch, which sets this flag: the other way round, one tick
    // would set it and use it up, and the 10 minute step would be lost.
    if (m_elapse1Pending) {
        ModuleLogLine(L"KFloatWeatherMgr::OnTimer m_bForecastElapse1");
        SetWindowTimer(kPeriodicWeatherTimer, m_elapses.periodic);
        m_elapse1Pending = false;
        StartQuery(1);
        queried = true;
    }
    if (id == kStartupWeatherTimer) {
        ModuleLogLine(L"KFloatWeatherMgr::OnTimer IDTIMER_QUERYWEATHER");
        if (const HWND window = m_owner ? m_owner->WeatherWindow() : nullptr) ::KillTimer(window, kStartupWeatherTimer);
        SetWindowTimer(kPeriodicWeatherTimer, m_elapses.afterStartup);
        m_elapse1Pending = true;
        m_firstCheckWarnOnly = true;
        StartQuery(1);
        queried = true;
    }
    if (!m_started) {
        m_started = true;
        bool valid = false;
        {
            // Only the test runs under the lock. OnMsgQueryWeatherEnd takes m_dataLock itself, and
            // a std::mutex locked twice by one thread would hang.
            std::lock_guard lock(m_dataLock);
            valid = m_latest.IsValid();
        }
        // Weather that came before the first tick was stored without a message, so it is handled
        // now, and the plain query below is skipped.
        if (valid) {
            ModuleLogLine(L"KFloatWeatherMgr::OnTimer !m_bWeatherValid");
            OnMsgQueryWeatherEnd();
            return;
        }
    }
    // At most one query a tick; this ordinary one is made only while the ball is set to be shown.
    if (!queried && rz::IsBallShowSetting()) StartQuery(0);
}

void KFloatWeatherMgr::OnMsgQueryWeatherEnd() {
    KWeatherData data;
    {
        std::lock_guard lock(m_dataLock);
        // Works on a copy, so the query threads need not wait while the rules are matched and the
        // tip is asked for.
        data = m_latest;
    }
    EnsureNamedEvent();
    if (m_owner) m_owner->UpdateAqiNum(1);
    if (m_startupPending) {
        m_startupPending = false;
        rz::KLogQueue::Instance().Write(L"KFloatWeatherMgr::KFloatWeatherMgr::ShowStartupPop return:%d", 0);
    } else {
        ModuleLogLine(L"KFloatWeatherMgr::OnMsgQueryWeatherEnd() Query Not Startup");
    }
    CheckShowForecast(data);
}

bool KFloatWeatherMgr::CheckShowForecast(const KWeatherData& data) {
    ModuleLogLine(L"KFloatWeatherMgr::CheckShowForecast()");
    if (data.days.empty()) return false;
    KForecastItem item;
    if (!m_forecast.GetForecastItem(data, item)) {
        ModuleLogLine(L"KFloatWeatherMgr::CheckShowForecast() !m_weatherForecast.GetForecastItem");
        return false;
    }
    ModuleLogLine(rz::Format(L"KFloatWeatherMgr::CheckShowForecast() Type:%d", item.nType));
    // Set by the startup tick and used up by the first forecast found, whatever its type; anything
    // but a warning is dropped that once. A check that finds no forecast leaves it set.
    if (m_firstCheckWarnOnly) {
        m_firstCheckWarnOnly = false;
        if (item.nType != KForecastItem::kWarning) return false;
    }
    KDayWeather today;
    // The tip's temperature and air quality come from m_weather, so without it no tip is shown,
    // even when the in-process query has brought the weather.
    if (!m_weather || !m_weather->GetWeatherData(0, today)) {
        ModuleLogLine(L"KFloatWeatherMgr::CheckShowForecast() !m_weatherMgr.GetWeatherData");
        return false;
    }
    bool shown = false;
    if (item.nType == KForecastItem::kWarning && rz::GetRemindWeather(2) == 0) {
        // IsValid guards the index; with invalid data the city's name stays empty.
        const KDayWeather record = data.IsValid() ? data.days[size_t(data.nTodayIndex)] : KDayWeather{};
        shown = ShowWarningForecast(record.strCity, item, today, GetWarningAutoHideShowTime());
        // Recorded only once shown, so a tip that was turned down does not count as offered.
        if (shown) m_forecast.History().Record(item);
    }
    ModuleLogLine(rz::Format(L"KFloatWeatherMgr::CheckShowForecast() Show:%d", shown ? 1 : 0));
    return shown;
}

bool KFloatWeatherMgr::ShowWarningForecast(const std::wstring& city, const KForecastItem& item,
                                           const KDayWeather& today, int showTimeSeconds) {
    KWeatherSignal signal;
    if (!GetMostSevereWarning(item.signals, signal)) return false;
    std::vector<KWeatherNews> news;
    // Keeps the news that belongs to the chosen signal; the tip carries only that one warning,
    // however many the item has.
    KWeatherNews::FilterByType(item.news, signal, news);
    pellix::IParamBag* bag = BuildWarningNewsBag(news);
    bool shown = false;
    if (IsShownWarningType(signal.strSignalType)) {
        WarningTipRequest request;
        request.city = city;
        request.publishTime = signal.uSignalTime;
        request.warn = signal.strSignalType;
        request.warnLevel = signal.strSignalLevel;
        request.warnTip = item.notice;
        request.warnUrl = signal.strSignalUrl;
        request.temp = today.strTemp;
        request.aqi = today.airQuality.aqi;
        request.tipType = rz::GetBallHideStatus() ? 0x20 : 2;
        request.showTimeSeconds = showTimeSeconds;
        request.news = bag;
        shown = KWarningAutoHideTipClt::ShowAlarmWeatherTip(request);
    }
    // The bag belongs to this method and is released on both ways, with or without a tip; it may
    // be null.
    if (bag) bag->Release();
    return shown;
}

void KFloatWeatherMgr::Uninit() {
    // The timers go first, since a tick could load the rules and start a query again while the
    // rest is being taken down.
    if (const HWND window = m_owner ? m_owner->WeatherWindow() : nullptr) {
        ::KillTimer(window, kStartupWeatherTimer);
        ::KillTimer(window, kPeriodicWeatherTimer);
    }
    m_forecast.Clear();
    if (m_weather) m_weather->RemoveSink(this);
    m_query.Stop();
}
