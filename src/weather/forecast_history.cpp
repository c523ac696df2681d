/*
 * Remembers when forecasts were last offered and which warning was last shown, and uses this to
 * hold back repeats. Read fills the members from the ini file, IsBlocked compares an item with
 * them, and Record updates them and writes the file. Exceptions have a time of their own; the
 * other kinds share m_time.
 */
#include "weather/forecast_history.h"

#include "common/ini/ini_file.h"
#include "common/ini/profile_ini.h"
#include "common/module_path.h"
#include "common/text.h"
#include "weather/severe_warning.h"

#include <cstdlib>

namespace {

constexpr wchar_t kHistory[] = L"history";
constexpr int64_t kSecondsPerHour = 3600;

int64_t ReadInt64(const KIniFile& ini, const wchar_t* key) { return _wtoi64(ini.GetString(kHistory, key)); }

}  // namespace

KForecastHistory::KForecastHistory(std::wstring dataFolder) : m_folder(std::move(dataFolder)) {}

std::wstring KForecastHistory::DefaultFolder() { return rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\"; }

void KForecastHistory::Read() {
    KIniFile ini;
    ini.LoadFile(HistoryPath().c_str(), rz::ini::kIniUtf16);
    m_time.SetTime(ReadInt64(ini, L"time"));
    m_exception.SetTime(ReadInt64(ini, L"exception"));
    m_url = ini.GetString(kHistory, L"url");
    m_warningLevel = ini.GetString(kHistory, L"warning_level");
    m_warningType = ini.GetString(kHistory, L"warning_type");
}

int64_t KForecastHistory::WarningHours() const {
    KProfileIni ini;
    // Read on every call, so a changed interval counts at the next check.
    if (!ini.SetPath(IntervalPath().c_str(), false)) return kDefaultWarningHours;
    return ini.GetInt64(L"interval", L"forecast", kDefaultWarningHours);
}

bool KForecastHistory::IsBlocked(const KForecastItem& item, const rz::time::KTime& now) const {
    switch (item.nType) {
        case KForecastItem::kHoliday:
        case KForecastItem::kWeekend:
            // As m_time is shared, a warning recorded today holds back holiday and weekend
            // forecasts too.
            return m_time.IsSameDay(now);
        case KForecastItem::kException:
            return m_exception.IsSameDay(now);
        case KForecastItem::kWarning: {
            const KWeatherSignal* signal = FindMostSevereWarning(item.signals);
            if (!signal) return false;
            // A new level or type on the same day is not a repeat and goes on to the age test.
            if (m_time.IsSameDay(now) && signal->strSignalLevel == m_warningLevel &&
                signal->strSignalType == m_warningType) {
                return true;
            }
            const int64_t hours =
                std::llabs((now.GetTime() - static_cast<int64_t>(signal->uSignalTime)) / kSecondsPerHour);
            return hours >= WarningHours();
        }
        default:
            return false;
    }
}

bool KForecastHistory::Record(const KForecastItem& item, const rz::time::KTime& now) {
    if (item.nType == KForecastItem::kException) {
        m_exception = now;
    } else {
        m_time = now;
        if (item.nType == KForecastItem::kWarning) {
            // Without a signal the former url, level and type stay.
            if (const KWeatherSignal* signal = FindMostSevereWarning(item.signals)) {
                m_url = signal->strSignalUrl;
                m_warningLevel = signal->strSignalLevel;
                m_warningType = signal->strSignalType;
            }
        }
    }
    KIniFile ini;
    const std::wstring path = HistoryPath();
    // Loaded before the keys are set, so that whatever else the file holds is carried into the
    // save.
    ini.LoadFile(path.c_str(), rz::ini::kIniUtf16);
    ini.SetString(kHistory, L"time", rz::Format(L"%I64d", m_time.GetTime()));
    ini.SetString(kHistory, L"url", m_url);
    ini.SetString(kHistory, L"exception", rz::Format(L"%I64d", m_exception.GetTime()));
    ini.SetString(kHistory, L"warning_level", m_warningLevel);
    ini.SetString(kHistory, L"warning_type", m_warningType);
    return ini.SaveFile(path.c_str(), rz::ini::kIniUtf16);
}
