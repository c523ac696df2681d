// What forecasts were shown last, so that none shows twice on one day and a weather warning not
// again for the same signal or once it is old. Kept in the "history" section of the forecast
// history file, whose other sections belong to KNewsHistory and stay as they are. Used on the
// ball's window thread only.
#pragma once

#include "common/time/time.h"
#include "weather/weather_records.h"

#include <string>

class KForecastHistory {
public:
    static constexpr int64_t kDefaultWarningHours = 12;

    // `dataFolder` holds the history and interval files and ends in a separator; by default the
    // module's data\ folder.
    explicit KForecastHistory(std::wstring dataFolder = DefaultFolder());

    [[nodiscard]] static std::wstring DefaultFolder();
    [[nodiscard]] std::wstring HistoryPath() const { return m_folder + L"forecast_history.ini"; }
    [[nodiscard]] std::wstring IntervalPath() const { return m_folder + L"kforecastinterval.ini"; }

    // Loads the "history" section; a missing file reads as nothing shown.
    void Read();
    // True when the item may not be shown at `now`.
    [[nodiscard]] bool IsBlocked(const KForecastItem& item,
                                 const rz::time::KTime& now = rz::time::KTime::GetCurrentTime()) const;
    // Remembers the item as shown at `now` and writes the file.
    bool Record(const KForecastItem& item, const rz::time::KTime& now = rz::time::KTime::GetCurrentTime());

private:
    // How many hours old a warning signal may be and still be shown, read at every check.
    [[nodiscard]] int64_t WarningHours() const;

    std::wstring m_folder;
    rz::time::KTime m_time;       // the last warning, holiday or weekend forecast
    rz::time::KTime m_exception;  // the last exception forecast
    std::wstring m_url;
    std::wstring m_warningLevel;
    std::wstring m_warningType;
};
