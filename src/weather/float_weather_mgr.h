// The ball's weather side: picks the query path (the weather panel program when it is installed,
// else the in-process query), schedules the queries with two of the ball's window timers, keeps the
// current city's latest weather, tells the ball to redraw its weather and, after each finished
// query, offers the weather warning. Runs on the ball's window thread; the query threads only copy
// their answer under a lock and post a message.
#pragma once

#include "common/handle.h"
#include "common/win.h"
#include "weather/weather_forecast.h"
#include "weather/weather_query_mgr.h"
#include "weather/weather_records.h"

#include <mutex>
#include <string>

class KCityNumber;
class KWeatherMgrEx;

// What the weather side needs of the window it lives in.
class IFloatWeatherOwner {
public:
    [[nodiscard]] virtual HWND WeatherWindow() = 0;
    // 1 once a query has ended with data, 0 when it failed.
    virtual void UpdateAqiNum(int succeeded) = 0;

protected:
    ~IFloatWeatherOwner() = default;
};

inline constexpr UINT WM_FLOATWEATHER_QUERY_END = 0x8003;
inline constexpr UINT WM_FLOATWEATHER_QUERY_FAILED = 0x8032;
inline constexpr UINT_PTR kStartupWeatherTimer = 2;
inline constexpr UINT_PTR kPeriodicWeatherTimer = 8;
inline constexpr wchar_t kFloatWeatherEventName[] = L"Global\\{D0FC4E8B-E93E-488a-BF3C-077C029621E5}";

// The query timers' periods in milliseconds, from section "test" of data\float_test.ini.
struct FloatWeatherElapses {
    UINT startup = 120000;
    UINT afterStartup = 600000;
    UINT periodic = 1800000;
    static FloatWeatherElapses Read(const std::wstring& path);
};

// Whether a process started within five minutes of `now` counts as a system start-up: an image
// path with "explorer.exe" after its first character, started at `createdAt` (seconds since 1970).
[[nodiscard]] bool IsStartupExplorer(const std::wstring& imagePath, int64_t createdAt, int64_t now);

// Which warning request a forecast asks for: none without signals or for the two kinds of warning
// that are not shown.
[[nodiscard]] bool IsShownWarningType(const std::wstring& signalType);

class KFloatWeatherMgr : public IKWeatherChangeNotify, public IWeatherQueryNotify {
public:
    // `folder` holds the query programs and their data and ends in a separator; `cities` null:
    // the module's city table.
    KFloatWeatherMgr(IFloatWeatherOwner* owner, KWeatherMgrEx* weather, std::wstring folder = DefaultFolder(),
                     WeatherForecastFiles files = {}, KCityNumber* cities = nullptr);
    KFloatWeatherMgr(const KFloatWeatherMgr&) = delete;
    KFloatWeatherMgr& operator=(const KFloatWeatherMgr&) = delete;
    ~KFloatWeatherMgr();

    [[nodiscard]] static std::wstring DefaultFolder();

    void Init();
    // Its part of the ball's message map; WM_TIMER is never reported handled.
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Uninit();
    void StartQuery(int force);
    // True when a warning tip was asked for and admitted.
    bool CheckShowForecast(const KWeatherData& data);

    void NotifyCityWeatherChanged(const wchar_t* city, int result, KWeatherData* data) override;
    void NotifyAqiRankChanged(const wchar_t*, int, KAqiRankData*) override {}
    void OnQueryWeatherSucceeded() override;
    void OnQueryWeatherFailed() override;

    [[nodiscard]] static bool IsSystemStartup();
    [[nodiscard]] bool IsStarted() const { return m_started; }
    [[nodiscard]] KWeatherForecast& Forecast() { return m_forecast; }

private:
    void OnTimer(UINT_PTR id);
    void OnMsgQueryWeatherEnd();
    void Post(UINT message);
    void EnsureNamedEvent();
    bool ShowWarningForecast(const std::wstring& city, const KForecastItem& item, const KDayWeather& today,
                             int showTimeSeconds);
    [[nodiscard]] bool UsesWeatherPanel() const;
    void SetWindowTimer(UINT_PTR id, UINT elapse);

    IFloatWeatherOwner* m_owner;
    KWeatherMgrEx* m_weather;
    std::wstring m_folder;
    KWeatherQueryMgr m_query;
    KWeatherForecast m_forecast;
    FloatWeatherElapses m_elapses;
    std::mutex m_cityLock;
    std::wstring m_city;
    bool m_startupPending = false;
    bool m_elapse1Pending = false;
    bool m_firstCheckWarnOnly = false;
    bool m_started = false;
    bool m_queryStarted = false;
    rz::UniqueHandle m_event;
    std::mutex m_dataLock;
    KWeatherData m_latest;
};
