// The weather through the suite's weather panel program: one process-wide manager whose worker
// runs the program with a command line, waits for it, and reads the weather cache that the
// program wrote. It queues the ball's requests, updates periodically, retries a failed update
// three times and holds the current city's latest good weather for the ball and the guide.
#pragma once

#include "common/event.h"
#include "common/handle.h"
#include "common/time/time.h"
#include "common/win.h"
#include "weather/pusher_thread_ex.h"
#include "weather/weather_cache.h"
#include "weather/weather_records.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Posted to the notify window when the cache was re-read after a change made elsewhere.
inline constexpr UINT WM_GLIDEPAD_WEATHER_POSTED = 0x83E8;

// The weather panel program's exit code: low half the weather result, high half the ranking's;
// 1 means updated.
inline constexpr uint32_t kWeatherUpdated = 1;
inline constexpr uint32_t kWeatherResultMask = 0xFFFF;
inline constexpr int kWeatherResultShift = 16;

// The result of one run of the weather panel program: its exit code, or 0 when it could not be
// started, its code could not be read, or it ended by an exception (a crash is no answer).
[[nodiscard]] uint32_t WeatherPanelResult(bool exitCodeRead, DWORD exitCode);

// The program's command line for a query.
[[nodiscard]] std::wstring WeatherPanelCommandLine(bool force, bool locate, bool aqirank);

class KWeatherMgrEx : public KPusherThreadEx<WeatherQueryInfo> {
public:
    static constexpr DWORD kDefaultQueryMs = 1800000;
    static constexpr DWORD kDefaultRetryMs = 5000;
    static constexpr int kRetries = 3;

    // `folder` holds the program, its data and ressrc folders and ends in a separator.
    explicit KWeatherMgrEx(std::wstring folder = DefaultFolder());
    ~KWeatherMgrEx() override;

    // The module's manager.
    static KWeatherMgrEx& Instance();
    [[nodiscard]] static std::wstring DefaultFolder();

    // Opens the cache mutex, starts the worker, reads the cache and sets the query interval.
    bool Init();
    // Stops the worker (a program still running is left to end on its own) and closes the mutex.
    void Uninit();

    // Queues an update whose answer goes to `sink` (may be null). 0.
    int PostQuery(IKWeatherChangeNotify* sink, int force);
    // After this returns, `sink` is called by no queued or running request, and no call to it
    // is in progress (unless this runs inside that call).
    void RemoveSink(IKWeatherChangeNotify* sink);

    void SetNotifyWindow(HWND window);

    // The cached day at today + `dayOffset`; false when there is none.
    bool GetWeatherData(int dayOffset, KDayWeather& day, int64_t* updatetime = nullptr);
    bool GetSignalList(std::vector<KWeatherSignal>& signals);
    [[nodiscard]] std::wstring GetCurCity();
    [[nodiscard]] std::wstring GetCurCityNumber();
    // The panel program's flag that the weather must be queried again at start-up.
    [[nodiscard]] int GetVpn();

    [[nodiscard]] std::wstring ProgramPath() const { return m_folder + L"sepolin.exe"; }
    [[nodiscard]] std::wstring CachePath() const { return m_folder + L"ressrc\\chs\\weathercache.ini"; }
    [[nodiscard]] std::wstring SettingsPath() const { return m_folder + L"data\\float_test.ini"; }

protected:
    void Process(WeatherQueryInfo* request) override;
    void OnPost() override;

private:
    // The program's result; none when stopped while it ran.
    std::optional<uint32_t> UpdateWeather(int force, int locate, int aqirank);
    // Runs the program hidden and waits for it or for the stop event; none when stopped.
    std::optional<uint32_t> RunProcessAndWait(const std::wstring& arguments);
    // Reads the cache under the file mutex; the block keeps its weather when the file holds none.
    bool ReadCache(bool withRanking);
    void NotifyRequester(WeatherQueryInfo* request, uint32_t result);
    [[nodiscard]] bool IsQueryIntervalElapsed();
    [[nodiscard]] DWORD QueryIntervalMs() const;
    [[nodiscard]] DWORD RetryIntervalMs() const;

    const std::wstring m_folder;
    // Held while a requester is called, so that RemoveSink can wait for the call to end.
    std::mutex m_callbackLock;
    HWND m_notifyWindow = nullptr;  // guarded by m_lock
    rz::time::KTime m_lastSuccess;  // guarded by m_lock
    KWeatherCacheBlock m_block;     // guarded by m_lock
    int m_retry = 0;                // guarded by m_lock
    int m_needLocate = 1;           // guarded by m_lock
    rz::UniqueHandle m_cacheMutex;
    rz::KEvent m_updateCityEvent;
};
