// The worker's side of the weather manager: running the weather panel program, retrying and
// answering the requesters.
#include "common/log_queue.h"
#include "common/process_util.h"
#include "weather/weather_mgr_ex.h"

#include <memory>

namespace {

constexpr wchar_t kUpdateCityEventName[] = L"Global\\UpdateCityIDExecute{69B77EE1-6A0A-4888-9DB5-DC93DAF74C95}";
// Exit codes at or above this are exception statuses: the program crashed.
constexpr DWORD kExceptionStatus = 0xC0000000;

}  // namespace

uint32_t WeatherPanelResult(bool exitCodeRead, DWORD exitCode) {
    if (!exitCodeRead || exitCode == STILL_ACTIVE || exitCode >= kExceptionStatus) return 0;
    return exitCode;
}

std::wstring WeatherPanelCommandLine(bool force, bool locate, bool aqirank) {
    std::wstring line = L"/queryweather:";
    if (force) line += L"force";
    if (locate) line += L" /locate";
    if (aqirank) line += L" /aqirank";
    return line;
}

void KWeatherMgrEx::Process(WeatherQueryInfo* request) {
    std::optional<uint32_t> result;
    if (request)
        result = UpdateWeather(request->force, request->locate, request->aqirank);
    else
        result = IsQueryIntervalElapsed() ? UpdateWeather(0, 0, 0) : std::optional<uint32_t>(kWeatherUpdated);
    if (!result) return;  // stopped while the program ran: nobody is answered

    if (*result & kWeatherResultMask) {
        if (request) NotifyRequester(request, *result);
        return;
    }
    int counter = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_retry == 0) {
            m_retry = kRetries;
            SetIntervalLocked(RetryIntervalMs());
        }
        if (request) RequeueLocked(std::make_unique<WeatherQueryInfo>(*request));
        counter = m_retry--;
    }
    if (counter != 1) return;

    const std::vector<WeatherQueryInfo*> failed = TakeQueue();
    for (WeatherQueryInfo* waiting : failed) {
        if (IsStopping()) break;
        NotifyRequester(waiting, *result);
    }
    FreeRequests(failed);
    SetInterval(QueryIntervalMs());
}

std::optional<uint32_t> KWeatherMgrEx::UpdateWeather(int force, int locate, int aqirank) {
    bool needLocate = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        needLocate = m_needLocate != 0;
    }
    const std::wstring arguments = WeatherPanelCommandLine(force != 0, locate != 0 || needLocate, aqirank != 0);
    rz::KLogQueue::Instance().Write(L"KWeatherMgrEx::UpdateWeather::begin param:%s", arguments.c_str());
    const std::optional<uint32_t> result = RunProcessAndWait(arguments);
    if (!result) {
        rz::KLogQueue::Instance().Write(L"KWeatherMgrEx::UpdateWeather stopped while the program runs");
        return result;
    }

    if (!m_updateCityEvent.valid()) m_updateCityEvent.Create(kUpdateCityEventName, true);
    m_updateCityEvent.Set();
    ReadCache(aqirank != 0);
    std::wstring city;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (*result != 0) {
            m_lastSuccess = rz::time::KTime::GetCurrentTime();
            m_needLocate = 0;
        }
        city = m_block.curcity;
    }
    rz::KLogQueue::Instance().Write(L"KWeatherMgrEx::UpdateWeather::end city:%s ret:%d", city.c_str(), int(*result));
    return result;
}

std::optional<uint32_t> KWeatherMgrEx::RunProcessAndWait(const std::wstring& arguments) {
    std::wstring line = rz::BuildRunCommandLine(ProgramPath(), arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return WeatherPanelResult(false, 0);
    rz::UniqueHandle process(started.hProcess);
    rz::UniqueHandle thread(started.hThread);
    // A program that hangs must not hold up the module's stop: it is left to end on its own.
    const HANDLE waits[] = {StopEvent().get(), process.get()};
    const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0) return std::nullopt;
    DWORD exitCode = 0;
    const bool read = woken == WAIT_OBJECT_0 + 1 && ::GetExitCodeProcess(process.get(), &exitCode);
    return WeatherPanelResult(read, exitCode);
}

void KWeatherMgrEx::NotifyRequester(WeatherQueryInfo* request, uint32_t result) {
    std::lock_guard<std::mutex> calling(m_callbackLock);
    IKWeatherChangeNotify* sink = nullptr;
    KWeatherData data;
    KAqiRankData ranking;
    std::wstring curcity;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        sink = request->sink;
        if (!sink) return;
        data = m_block.data;
        ranking = m_block.ranking;
        curcity = m_block.curcity;
    }
    const uint32_t weather = result & kWeatherResultMask;
    const bool updated = data.IsValid() && weather == kWeatherUpdated;
    const std::wstring city = updated ? data.days[size_t(data.nTodayIndex)].strCity : curcity;
    if (IsStopping()) return;
    sink->NotifyCityWeatherChanged(city.c_str(), updated ? 0 : -1, &data);
    rz::KLogQueue::Instance().Write(L"NotifyCityWeatherChanged:%s %d", city.c_str(), updated ? 1 : 0);
    if (request->aqirank) {
        sink->NotifyAqiRankChanged(city.c_str(), (result >> kWeatherResultShift) == kWeatherUpdated ? 0 : -1, &ranking);
    }
}
