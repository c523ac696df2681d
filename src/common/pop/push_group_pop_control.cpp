#include "common/pop/push_group_pop_control.h"

#include "common/module_path.h"
#include "common/pop/push_msg_history.h"
#include "common/text.h"
#include "common/time/time.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

std::wstring RingKey(int slot) { return rz::Format(L"popgroup%d", slot); }

}  // namespace

PushGroupPopControl::PushGroupPopControl(const std::wstring& folder, int sceneId)
    : m_sceneId(sceneId), m_historyPath(folder + rz::Format(L"data\\rcmdv2sp01\\push_msg_%d_history.ini", sceneId)) {
    rz::ini::KIniWrapper config;
    config.LoadFile((folder + rz::Format(L"ressrc\\chs\\push_msg_%d_cfg.ini", sceneId)).c_str());
    m_history.LoadFile(m_historyPath.c_str());
    m_popTime = m_history.GetInt64(L"history", L"pop_time", 0);
    const int lastIndex = m_history.GetInt(L"history_list", L"last_index", 0);
    m_firstPeriod = uint32_t(config.GetInt(L"period", L"first_period", int(m_firstPeriod)));
    m_requestPeriod = uint32_t(config.GetInt(L"period", L"request_period", int(m_requestPeriod)));
    m_limit = PushHistoryLimit(config.GetInt(L"history", L"limit", m_limit));
    m_lastIndex = PushRingIndex(lastIndex % m_limit, m_limit);
    m_ring.resize(size_t(m_limit));
    for (int slot = 0; slot < m_limit; ++slot) {
        m_ring[size_t(slot)] = m_history.GetInt(L"history_list", RingKey(slot), 0);
    }
}

PushGroupPopControl& PushGroupPopControl::Get(int sceneId) {
    // Kept until the module unloads: the controllers and tips hold on to their scene's control.
    static std::mutex mapLock;
    static std::map<int, std::unique_ptr<PushGroupPopControl>> controls;
    const std::lock_guard guard(mapLock);
    auto& control = controls[sceneId];
    if (!control) control = std::make_unique<PushGroupPopControl>(rz::GetModuleDir(nullptr), sceneId);
    return *control;
}

void PushGroupPopControl::RecordPop(int32_t groupId) {
    const std::lock_guard guard(m_lock);
    m_ring[size_t(m_lastIndex)] = groupId;
    m_lastIndex = (m_lastIndex + 1) % m_limit;
    m_popTime = rz::time::KTime::GetCurrentTime().GetTime();
    m_history.SetInt64(L"history", L"pop_time", m_popTime);
    m_history.SetInt64(L"history_list", L"last_index", m_lastIndex);
    for (int slot = 0; slot < m_limit; ++slot) m_history.SetInt64(L"history_list", RingKey(slot), m_ring[size_t(slot)]);
    // Nothing else makes the history's folder, and without it the scene forgets its pops at restart.
    rz::CreateDirectoryTree(rz::GetDirOfPath(m_historyPath));
    m_history.SaveFile(m_historyPath.c_str());
}

bool PushGroupPopControl::IsPopped(int32_t groupId) const {
    const std::lock_guard guard(m_lock);
    return std::find(m_ring.begin(), m_ring.end(), groupId) != m_ring.end();
}

std::vector<int32_t> PushGroupPopControl::Ring() const {
    const std::lock_guard guard(m_lock);
    return m_ring;
}

int64_t PushGroupPopControl::PopTime() const {
    const std::lock_guard guard(m_lock);
    return m_popTime;
}
