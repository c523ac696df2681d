// Installs the weather band: starts the weather panel program in install mode, unless the band
// crashed today or an installation is already running.
#pragma once

#include "common/handle.h"
#include "common/time/time.h"

#include <optional>
#include <string>

// The band module whose crash date the suite's dump recorder keeps.
inline constexpr wchar_t kWeatherBandModule[] = L"trismere.dll";
// Under HKEY_LOCAL_MACHINE: one text value a watched module, its last crash day as "YYYYMMDD".
inline constexpr wchar_t kDumpRecordKey[] = L"software\\HalvoraDumpRecord";
// Exists while a weather panel installation runs.
inline constexpr wchar_t kWeatherPanelInstallEvent[] = L"Global\\7DC74959-B9E0-4a88-A86C-48078E8E73DE";

// Whether the crash record `record` (none when it could not be read) names the day of `today`.
// Only a 32-bit system (bitness 1) consults it.
[[nodiscard]] bool IsBandCrashDay(int systemBitness, const std::optional<std::wstring>& record,
                                  const rz::time::KTime& today);
// The same for this system, its record and the current local date.
[[nodiscard]] bool IsWeatherBandCrashedToday();
[[nodiscard]] bool IsWeatherPanelInstallRunning();

// Starts `moduleFolder` + sepolin.exe with "/weatherpanel:install /src:<src>"; false when the
// program is missing or does not start.
bool LaunchWeatherPanelInstall(int src, const std::wstring& moduleFolder);
bool LaunchWeatherPanelInstall(int src);
void InstallWeatherBandThreadProc(int src);
// Runs InstallWeatherBandThreadProc on a thread of its own; the caller owns the handle.
[[nodiscard]] rz::UniqueHandle StartInstallWeatherBand(int src);
