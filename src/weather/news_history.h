// The last 16 news links that the user opened from a tip, as a ring in the forecast history file,
// whose "history" section belongs to KForecastHistory and stays as it is. Any thread may add.
#pragma once

#include <array>
#include <mutex>
#include <string>

class KNewsHistory {
public:
    static constexpr int kSlots = 16;

    // Reads the file at `path`; by default the module's data\forecast_history.ini.
    explicit KNewsHistory(std::wstring path = DefaultPath());
    KNewsHistory(const KNewsHistory&) = delete;
    KNewsHistory& operator=(const KNewsHistory&) = delete;

    // The module's ring.
    static KNewsHistory& Instance();
    [[nodiscard]] static std::wstring DefaultPath();

    // Puts the id into the next slot and writes the file.
    bool Add(const std::wstring& id);
    [[nodiscard]] std::array<std::wstring, kSlots> Ids();
    [[nodiscard]] int CurrentIndex();

private:
    void Read();
    bool Write();

    std::wstring m_path;
    std::mutex m_lock;
    std::array<std::wstring, kSlots> m_ids;
    // Another ring that the file holds, written back as it was read.
    std::array<std::wstring, kSlots> m_showed;
    int m_index = 0;
};
