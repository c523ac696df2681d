// The news items the user clicked in pushed-content tips, kept in data\newsclickdata.xml, so that
// the push-message controller can tell whether the user reads news. Records older than the
// configured number of days are dropped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct NewsClickRecord {
    int id = 0;
    int time = 0;  // seconds since 1970
    std::wstring source;
};

class KNewsClickData {
public:
    // `moduleFolder` is the host executable's folder, ending in a separator. Loads the file and
    // drops the old records from memory.
    explicit KNewsClickData(std::wstring moduleFolder);

    // Replaces the list with the file's; items missing an attribute are skipped. False when the
    // file cannot be parsed.
    bool Load();
    // Appends a record under the next id and saves, reloading and purging first so that the
    // records other threads added stay. 1 on success, 0 when the file could not be written.
    int Add(int time, const wchar_t* source);
    bool Save() const;
    // Drops the records for which `now` − time exceeds the days.
    void PurgeOlderThan(int64_t days, int64_t now);

    // "auto_delete_days" of the push-message settings, 20 when absent.
    [[nodiscard]] int64_t AutoDeleteDays() const;
    [[nodiscard]] const std::vector<NewsClickRecord>& records() const { return m_records; }
    [[nodiscard]] std::wstring FilePath() const;

private:
    std::wstring m_moduleFolder;
    std::vector<NewsClickRecord> m_records;
};
