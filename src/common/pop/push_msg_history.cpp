#include "common/pop/push_msg_history.h"

#include "common/ini/profile_ini.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/time/time.h"

#include <algorithm>

namespace {

constexpr int kDefaultLimit = 10;

std::wstring RingKey(int slot) { return rz::Format(L"popgroup%d", slot); }

}  // namespace

int PushHistoryLimit(int configured) { return configured < 1 ? kDefaultLimit : configured; }

int PushRingIndex(int64_t stored, int limit) { return stored >= 0 && stored < limit ? int(stored) : 0; }

PushMsgHistory::PushMsgHistory(const std::wstring& folder)
    : m_configPath(folder + L"ressrc\\chs\\push_msg_cfg.ini"),
      m_historyPath(folder + L"ressrc\\chs\\push_msg_history.ini") {
    // A file that is not there holds nothing but the defaults; it is not asked key by key (the
    // history is written only once a pushed message has shown).
    const bool historyThere = rz::FileExists(m_historyPath);
    const bool configThere = rz::FileExists(m_configPath);
    KProfileIni history;
    KProfileIni config;
    history.SetPath(m_historyPath.c_str(), false);
    config.SetPath(m_configPath.c_str(), false);
    const auto historyInt = [&](const wchar_t* section, const wchar_t* key, int64_t fallback) {
        return historyThere ? history.GetInt64(section, key, fallback) : fallback;
    };
    const auto configInt = [&](const wchar_t* section, const wchar_t* key, int64_t fallback) {
        return configThere ? config.GetInt64(section, key, fallback) : fallback;
    };
    m_popTime = int32_t(historyInt(L"history", L"pop_time", 0));
    const int64_t lastIndex = historyInt(L"history_list", L"last_index", 0);
    m_requestPeriod = uint32_t(configInt(L"debug", L"request_period", m_requestPeriod));
    m_firstPeriod = uint32_t(configInt(L"debug", L"first_period", m_firstPeriod));
    m_daysWatch = uint32_t(configInt(L"condition", L"days_watch", m_daysWatch));
    m_clickCount = uint32_t(configInt(L"condition", L"click_count", m_clickCount));
    m_limit = PushHistoryLimit(int(configInt(L"history", L"limit", kDefaultLimit)));
    m_lastIndex = PushRingIndex(lastIndex, m_limit);
    m_ring.resize(size_t(m_limit));
    for (int slot = 0; slot < m_limit; ++slot) {
        m_ring[size_t(slot)] = int32_t(historyInt(L"history_list", RingKey(slot).c_str(), 0));
    }
}

PushMsgHistory& PushMsgHistory::Instance() {
    static PushMsgHistory instance(rz::GetModuleDir(nullptr));
    return instance;
}

void PushMsgHistory::RecordPop(int32_t groupId) {
    const std::lock_guard guard(m_lock);
    m_ring[size_t(m_lastIndex)] = groupId;
    m_lastIndex = (m_lastIndex + 1) % m_limit;
    m_popTime = int32_t(rz::time::KTime::GetCurrentTime().GetTime());
    KProfileIni history;
    // The history lies beside the shipped configuration; make sure of its folder all the same.
    history.SetPath(m_historyPath.c_str(), true);
    history.SetInt(L"history", L"pop_time", m_popTime);
    history.SetInt(L"history_list", L"last_index", m_lastIndex);
    for (int slot = 0; slot < m_limit; ++slot)
        history.SetInt(L"history_list", RingKey(slot).c_str(), m_ring[size_t(slot)]);
}

bool PushMsgHistory::IsPopped(int32_t groupId) const {
    const std::lock_guard guard(m_lock);
    return std::find(m_ring.begin(), m_ring.end(), groupId) != m_ring.end();
}

std::vector<int32_t> PushMsgHistory::Ring() const {
    const std::lock_guard guard(m_lock);
    return m_ring;
}

int32_t PushMsgHistory::PopTime() const {
    const std::lock_guard guard(m_lock);
    return m_popTime;
}
