// The automatic speed-up's switch, its configuration and schedule, and its usage record. The
// schedule is a function of the memory load, the time and the stored figures; the ball gathers
// them on its one-second tick and acts on the answer.
#pragma once

#include "common/telvo/report_values.h"

#include <cstdint>
#include <string>

struct AutoSpeedUpConfig {
    int32_t memoryThresholdPercent = 60;
    int32_t intervalMinutes = 60;
    int32_t dailyMaximum = 3;
    uint32_t lastTime = 0;        // seconds since 1970 of the last automatic start
    uint32_t firstTimeOfDay = 0;  // seconds since 1970 of the first start of the current "day"
    int32_t runsToday = 0;
};

// The switch in the machine's settings: on only when "IsAutoSpeedUp" reads exactly 1.
[[nodiscard]] bool IsAutoSpeedUpOn();

// Thresholds from the speed-up settings file; the last times and today's count from the pop data
// file. Missing values keep the defaults above.
void LoadAutoSpeedUpConfig(const std::wstring& settingsPath, const std::wstring& popDataPath,
                           AutoSpeedUpConfig& config);

struct AutoSpeedUpDecision {
    bool resetDailyCount = false;  // the "day" of the first start is over: today's count goes to 0
    bool start = false;
};

// What one tick does at memory load `load` (percent) and time `now` (seconds since 1970), with
// `lastTime` the last start this process knows of. A "day" is the 86400 seconds after its first
// start, not a calendar day.
[[nodiscard]] AutoSpeedUpDecision DecideAutoSpeedUp(int load, int64_t now, const AutoSpeedUpConfig& config,
                                                    int64_t lastTime, bool switchOn);

// The pop data file's side of the schedule. A start at `now` after `runsToday` runs makes it the
// first of a new "day" when none ran today, the last start, and one more run today.
bool RecordAutoSpeedUpStart(const std::wstring& popDataPath, int runsToday, int64_t now);
bool ResetAutoSpeedUpDailyCount(const std::wstring& popDataPath);
// The freed size of the last automatic run; the stored figure keeps only its low 32 bits.
bool StoreAutoSpeedUpFreedSize(const std::wstring& popDataPath, uint64_t freedBytes);

// The usage record's table and its values: the loads at the start and now, the freed size in MB
// and today's count.
inline constexpr wchar_t kAutoSpeedUpReportTable[] =
    L"velm_newvip_auto_autoaccelerate:6814 opportunity_1:int opportunity_2:int memory:int frequency:byte ver:byte";
[[nodiscard]] KReportValues AutoSpeedUpReportValues(int loadAtStart, int loadNow, uint64_t freedBytes, int runsToday);
// Writes the record; false without the usage library or when it refused the record.
bool ReportAutoSpeedUp(int loadAtStart, int loadNow, uint64_t freedBytes, int runsToday);
