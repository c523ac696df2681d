// What the news push has shown: the ring of the group ids shown last and the time of the last
// pop, with the waits between requests and the news-habit figures of its configuration. Files
// beside the host executable, read and written through the profile functions.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The history length of a configuration; one below 1 would leave no ring.
[[nodiscard]] int PushHistoryLimit(int configured);
// The ring slot a stored index names; one outside the ring starts it again at 0.
[[nodiscard]] int PushRingIndex(int64_t stored, int limit);

class PushMsgHistory {
public:
    // Loads the files of `folder` (ending in a backslash).
    explicit PushMsgHistory(const std::wstring& folder);
    PushMsgHistory(const PushMsgHistory&) = delete;
    PushMsgHistory& operator=(const PushMsgHistory&) = delete;

    // The host executable's record, loaded on first use.
    static PushMsgHistory& Instance();

    // Puts the group into the ring, stamps the pop with now and writes the history back. Called
    // by the push tip on the tip manager's thread.
    void RecordPop(int32_t groupId);

    [[nodiscard]] bool IsPopped(int32_t groupId) const;
    [[nodiscard]] std::vector<int32_t> Ring() const;
    // Seconds since 1970 of the last pop; 0 when nothing popped.
    [[nodiscard]] int32_t PopTime() const;
    [[nodiscard]] uint32_t RequestPeriod() const { return m_requestPeriod; }
    [[nodiscard]] uint32_t FirstPeriod() const { return m_firstPeriod; }
    [[nodiscard]] uint32_t DaysWatch() const { return m_daysWatch; }
    [[nodiscard]] uint32_t ClickCount() const { return m_clickCount; }

private:
    std::wstring m_configPath;
    std::wstring m_historyPath;
    uint32_t m_requestPeriod = 300000;
    uint32_t m_firstPeriod = 600000;
    uint32_t m_daysWatch = 7;
    uint32_t m_clickCount = 2;
    int m_limit = 10;

    mutable std::mutex m_lock;
    int32_t m_popTime = 0;
    int m_lastIndex = 0;
    std::vector<int32_t> m_ring;
};
