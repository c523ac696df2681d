/*
 * Decides when an automatic speed-up is due, keeps its schedule in an ini file and reports its
 * results. LoadAutoSpeedUpConfig reads the limits and past runs, and DecideAutoSpeedUp weighs them
 * against the load and the clock without writing anything. Its answer takes effect only when the
 * caller acts on it, storing a reset or a start through ResetAutoSpeedUpDailyCount and
 * RecordAutoSpeedUpStart, which write the keys that the loader reads.
 */
#include "glidepad/auto_speed_up.h"

#include "common/ini/profile_ini.h"
#include "common/reg_key.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/win.h"

#include <algorithm>
#include <climits>

namespace {
constexpr wchar_t kSwitchKey[] = L"Software\\Halvora\\Antivirus\\KAutoSpeedUp";
constexpr wchar_t kSwitchValue[] = L"IsAutoSpeedUp";
constexpr DWORD kSwitchOn = 1;
constexpr wchar_t kSection[] = L"AutoSpeedUp";
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kDaySeconds = 86400;
constexpr int kBytesToMegabytesShift = 20;
constexpr int kReportVersion = 1;
}  // namespace

bool IsAutoSpeedUpOn() {
    rz::KRegKey key;
    // A missing or unreadable key counts as off, and so does a missing value below.
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, kSwitchKey, KEY_QUERY_VALUE)) return false;
    DWORD value = 0;
    return key.QueryDWORD(kSwitchValue, value) && value == kSwitchOn;
}

void LoadAutoSpeedUpConfig(const std::wstring& settingsPath, const std::wstring& popDataPath,
                           AutoSpeedUpConfig& config) {
    // A fresh object supplies the defaults, so a key that has gone from the file returns to its
    // default instead of keeping what `config` held.
    const AutoSpeedUpConfig defaults;
    config.memoryThresholdPercent = static_cast<int32_t>(::GetPrivateProfileIntW(
        kSection, L"memory_threshold_percent", defaults.memoryThresholdPercent, settingsPath.c_str()));
    config.intervalMinutes = static_cast<int32_t>(
        ::GetPrivateProfileIntW(kSection, L"interval_time_minute", defaults.intervalMinutes, settingsPath.c_str()));
    config.dailyMaximum = static_cast<int32_t>(
        ::GetPrivateProfileIntW(kSection, L"oneday_max_times", defaults.dailyMaximum, settingsPath.c_str()));
    KProfileIni popData;
    // When the path is refused, both times stay as the caller passed them in.
    if (popData.SetPath(popDataPath.c_str(), false)) {
        config.lastTime = popData.GetULong(kSection, L"last_time", defaults.lastTime);
        config.firstTimeOfDay = popData.GetULong(kSection, L"first_time_one_day", defaults.firstTimeOfDay);
    }
    config.runsToday = static_cast<int32_t>(
        ::GetPrivateProfileIntW(kSection, L"oneday_current_times", defaults.runsToday, popDataPath.c_str()));
}

// The interval runs from the `lastTime` argument, not from config.lastTime. A load equal to the
// threshold is high enough.
AutoSpeedUpDecision DecideAutoSpeedUp(int load, int64_t now, const AutoSpeedUpConfig& config, int64_t lastTime,
                                      bool switchOn) {
    AutoSpeedUpDecision decision;
    if (load < config.memoryThresholdPercent) return decision;
    // In 64 bits, so that a huge interval cannot wrap into "due".
    if (now < lastTime + int64_t(config.intervalMinutes) * kSecondsPerMinute) return decision;
    int runsToday = config.runsToday;
    // Reached only once the load and the interval allow a run. With 3 runs of at most 3 and the
    // first one 86400 seconds ago, the count restarts at 0, so one tick can ask for both a reset
    // and a start.
    if (runsToday > 0 && now >= int64_t(config.firstTimeOfDay) + kDaySeconds) {
        decision.resetDailyCount = true;
        runsToday = 0;
    }
    // The switch holds back only the start; a due reset is still reported while it is off.
    decision.start = runsToday < config.dailyMaximum && switchOn;
    return decision;
}

namespace {
bool OpenPopData(const std::wstring& path, KProfileIni& popData) { return popData.SetPath(path.c_str(), true); }
}  // namespace

bool RecordAutoSpeedUpStart(const std::wstring& popDataPath, int runsToday, int64_t now) {
    KProfileIni popData;
    if (!OpenPopData(popDataPath, popData)) return false;
    // The stored times are 32-bit seconds, as the other readers of this file expect.
    const auto seconds = static_cast<unsigned long>(static_cast<uint32_t>(now));
    bool stored = true;
    // Only the first run of a "day" moves its beginning, so after a reset the caller must pass 0
    // here, not the old count.
    if (runsToday == 0) stored = popData.SetULong(kSection, L"first_time_one_day", seconds);
    // The write stands before `stored` so that it is still tried when the previous one failed; the
    // next line does the same.
    stored = popData.SetULong(kSection, L"last_time", seconds) && stored;
    return popData.SetInt(kSection, L"oneday_current_times", runsToday + 1) && stored;
}

bool ResetAutoSpeedUpDailyCount(const std::wstring& popDataPath) {
    KProfileIni popData;
    // The beginning of the "day" is left alone, because the next recorded start with 0 runs
    // overwrites it.
    return OpenPopData(popDataPath, popData) && popData.SetInt(kSection, L"oneday_current_times", 0);
}

bool StoreAutoSpeedUpFreedSize(const std::wstring& popDataPath, uint64_t freedBytes) {
    KProfileIni popData;
    // For example, 5 GiB is stored as 1073741824, which is 1 GiB.
    return OpenPopData(popDataPath, popData) &&
           popData.SetULong(kSection, L"free_size", static_cast<unsigned long>(static_cast<uint32_t>(freedBytes)));
}

KReportValues AutoSpeedUpReportValues(int loadAtStart, int loadNow, uint64_t freedBytes, int runsToday) {
    // Capped while still 64 bits wide, so that the later cast to int cannot overflow. Part
    // megabytes are dropped.
    const uint64_t megabytes = std::min<uint64_t>(freedBytes >> kBytesToMegabytesShift, INT_MAX);
    return KReportValues()
        .Add(L"opportunity_1", loadAtStart)
        .Add(L"opportunity_2", loadNow)
        .Add(L"memory", static_cast<int>(megabytes))
        .Add(L"frequency", runsToday)
        .Add(L"ver", kReportVersion);
}

bool ReportAutoSpeedUp(int loadAtStart, int loadNow, uint64_t freedBytes, int runsToday) {
    KTelvoNoQarnFileWrap record;
    if (!record.SetTable(kAutoSpeedUpReportTable)) return false;
    telvo::ITypedRecord* values = record.Interface();
    if (!values) return false;
    const KReportValues pairs = AutoSpeedUpReportValues(loadAtStart, loadNow, freedBytes, runsToday);
    // Nothing is written unless the library accepted the values with the answer 1.
    return values->SetValues(pairs.Text().c_str()) == 1 && values->Write(0) == 1;
}
