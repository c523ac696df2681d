// What one recommendation scene has shown: the ring of the group ids shown last and the time of
// the last pop, with the scene's waits between requests. One per scene for the process.
#pragma once

#include "common/ini/ini_wrapper.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class PushGroupPopControl {
public:
    // Loads the scene's files below `folder` (ending in a backslash).
    PushGroupPopControl(const std::wstring& folder, int sceneId);
    PushGroupPopControl(const PushGroupPopControl&) = delete;
    PushGroupPopControl& operator=(const PushGroupPopControl&) = delete;

    // The scene's control beside the host executable, built on first request and kept until the
    // module unloads.
    static PushGroupPopControl& Get(int sceneId);

    // Puts the group into the ring, stamps the pop with now and rewrites the history file. Called
    // by the recommendation tips on the tip manager's thread.
    void RecordPop(int32_t groupId);

    [[nodiscard]] bool IsPopped(int32_t groupId) const;
    [[nodiscard]] std::vector<int32_t> Ring() const;
    // Seconds since 1970 of the last pop; 0 when nothing popped.
    [[nodiscard]] int64_t PopTime() const;
    [[nodiscard]] uint32_t RequestPeriod() const { return m_requestPeriod; }
    [[nodiscard]] uint32_t FirstPeriod() const { return m_firstPeriod; }
    [[nodiscard]] int SceneId() const { return m_sceneId; }
    [[nodiscard]] const std::wstring& HistoryPath() const { return m_historyPath; }

private:
    const int m_sceneId;
    std::wstring m_historyPath;
    uint32_t m_requestPeriod = 1800000;
    uint32_t m_firstPeriod = 900000;
    int m_limit = 10;

    mutable std::mutex m_lock;
    rz::ini::KIniWrapper m_history;
    int64_t m_popTime = 0;
    int m_lastIndex = 0;
    std::vector<int32_t> m_ring;
};
