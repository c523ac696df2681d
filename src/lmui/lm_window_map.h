// The process-wide map from control handle to control, and the control groups. Containers and the
// host refer to controls only by handle and look them up at each use, so a destroyed control is
// never reached through a stale pointer.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CLmWindow;

class CLmWindowMap {
public:
    static CLmWindowMap& Instance();

    [[nodiscard]] uint32_t Register(CLmWindow* window);
    void Unregister(uint32_t handle);
    [[nodiscard]] CLmWindow* Find(uint32_t handle);
    [[nodiscard]] size_t Count();

    void JoinGroup(const std::string& group, uint32_t handle);
    void LeaveGroup(const std::string& group, uint32_t handle);
    // True when some control of the group is checked.
    [[nodiscard]] bool IsAnyChecked(const std::string& group);
    // The control becomes the checked one of its group; the others lose the checked state.
    void Select(uint32_t handle, const std::string& group);
    [[nodiscard]] std::vector<uint32_t> GroupMembers(const std::string& group);

private:
    CLmWindowMap() = default;

    std::recursive_mutex m_lock;
    std::unordered_map<uint32_t, CLmWindow*> m_windows;
    uint32_t m_counter = 0;
    std::map<std::string, std::vector<uint32_t>> m_groups;
};
