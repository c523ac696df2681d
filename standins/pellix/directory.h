// The user's list of processes that listen to events, in shared memory: a firer reads it to know
// whom to tell. Each entry carries a small filter of the event names its process listens to, so a
// process is only woken for events it may want. Entries of processes that died are dropped by
// whoever finds them dead.
#pragma once

#include "common/handle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pellix {

using EventFilter = std::array<uint32_t, 8>;

// The filter bits of one event name; a filter "may hold" a name when all of its bits are set.
void AddToFilter(EventFilter& filter, std::wstring_view event);
[[nodiscard]] bool MayHold(const EventFilter& filter, std::wstring_view event);

struct Listener {
    uint32_t processId = 0;
    uint64_t started = 0;  // the process's creation time: tells a reused id from the listener
    EventFilter filter = {};
};

// The creation time of a process as one number; nothing when it cannot be opened.
[[nodiscard]] std::optional<uint64_t> ProcessStarted(uint32_t processId);

class Directory {
public:
    // Opens or creates the user's list; an unusable list leaves every operation doing nothing.
    Directory();

    [[nodiscard]] bool Usable() const { return m_view.valid(); }
    // Adds or updates this listener's entry. False when the list is full of live processes.
    bool Publish(const Listener& listener);
    void Remove(uint32_t processId, uint64_t started);
    [[nodiscard]] std::vector<Listener> Snapshot();

private:
    rz::UniqueHandle m_lock;
    rz::UniqueHandle m_mapping;
    rz::UniqueMapView m_view;
};

}  // namespace pellix
