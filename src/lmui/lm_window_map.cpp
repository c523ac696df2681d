#include "lmui/lm_window_map.h"

#include "lmui/lm_window.h"

#include <algorithm>

CLmWindowMap& CLmWindowMap::Instance() {
    static CLmWindowMap* const instance = new CLmWindowMap;
    return *instance;
}

uint32_t CLmWindowMap::Register(CLmWindow* window) {
    std::lock_guard guard(m_lock);
    do ++m_counter;
    while (m_counter == 0 || m_windows.count(m_counter));
    m_windows[m_counter] = window;
    return m_counter;
}

void CLmWindowMap::Unregister(uint32_t handle) {
    std::lock_guard guard(m_lock);
    m_windows.erase(handle);
}

CLmWindow* CLmWindowMap::Find(uint32_t handle) {
    if (!handle) return nullptr;
    std::lock_guard guard(m_lock);
    auto found = m_windows.find(handle);
    return found == m_windows.end() ? nullptr : found->second;
}

size_t CLmWindowMap::Count() {
    std::lock_guard guard(m_lock);
    return m_windows.size();
}

void CLmWindowMap::JoinGroup(const std::string& group, uint32_t handle) {
    std::lock_guard guard(m_lock);
    auto& members = m_groups[group];
    if (std::find(members.begin(), members.end(), handle) == members.end()) members.push_back(handle);
}

void CLmWindowMap::LeaveGroup(const std::string& group, uint32_t handle) {
    std::lock_guard guard(m_lock);
    auto found = m_groups.find(group);
    if (found == m_groups.end()) return;
    std::erase(found->second, handle);
    if (found->second.empty()) m_groups.erase(found);
}

std::vector<uint32_t> CLmWindowMap::GroupMembers(const std::string& group) {
    std::lock_guard guard(m_lock);
    auto found = m_groups.find(group);
    return found == m_groups.end() ? std::vector<uint32_t>{} : found->second;
}

bool CLmWindowMap::IsAnyChecked(const std::string& group) {
    std::lock_guard guard(m_lock);
    auto found = m_groups.find(group);
    if (found == m_groups.end()) return false;
    for (uint32_t handle : found->second)
        if (CLmWindow* w = Find(handle); w && (w->GetState() & LMS_CHECKED)) return true;
    return false;
}

void CLmWindowMap::Select(uint32_t handle, const std::string& group) {
    std::lock_guard guard(m_lock);
    if (CLmWindow* chosen = Find(handle)) chosen->ModifyState(LMS_CHECKED, 0);
    auto found = m_groups.find(group);
    if (found == m_groups.end()) return;
    for (uint32_t other : found->second) {
        if (other == handle) continue;
        CLmWindow* w = Find(other);
        if (!w || !(w->GetState() & LMS_CHECKED)) continue;
        w->ModifyState(0, LMS_CHECKED);
        w->NotifyInvalidate();
    }
}
