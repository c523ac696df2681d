// The tip manager's table: every tip from its admission until it is destroyed, the sources that
// switch tips off or hold them back, and what admission remembers between requests. It has no
// window and reads no clock: the manager passes the tick count in.
//
// Only the manager's thread changes the table, and it takes the lock whenever it does; readers on
// other threads take it too. Under the lock the table calls nothing on a tip but its getters and
// RequestClose, which only marks the tip. Create, Show, Close and Destroy run outside it, because
// a tip may wait there and the ball takes the lock whenever it moves.
#pragma once

#include "common/win.h"
#include "floattip/ik_float_tip.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct TipEntry {
    IKFloatTip* tip = nullptr;
    DWORD showTick = 0;
    int timeout = 0;  // seconds; 0 or less never times out
    bool pending = true;
    bool closing = false;
    bool forced = false;
    bool closed = false;
    POINT cursor{};
    std::vector<int> keys;
    std::set<IKFloatTip*> children;
};

// What the close event of a tip carries besides the tip's own close information.
struct TipCloseEvent {
    std::wstring tipName;
    int timeoutQuit = 0;
    std::vector<int> keys;
};

// A tip's name as the table keys it.
[[nodiscard]] std::wstring TipNameOf(IKFloatTip* tip);

class KTipTable {
public:
    using Entries = std::multimap<std::wstring, TipEntry>;
    using Lock = std::unique_lock<std::recursive_mutex>;

    [[nodiscard]] Lock Hold() { return Lock(m_lock); }

    // The manager's thread only, under the lock.
    void Insert(const std::wstring& name, TipEntry entry);
    [[nodiscard]] TipEntry* FindEntryByTip(IKFloatTip* tip);
    // The first entry of `name` neither forced nor closed.
    [[nodiscard]] TipEntry* FindLive(const std::wstring& name);
    [[nodiscard]] const Entries& EntriesView() const { return m_entries; }

    // Key 0: every entry of the name is forced closed; else the entries holding the key and not yet
    // forced. True when any entry of the name exists (key 0) or was asked (key non-zero).
    bool CloseByNameKey(const std::wstring& name, int key, int reason);
    // Forces closed every other live tip whose tree priority is below `priority` (unsigned), or
    // every one when `priority` is -1. True when any was asked.
    bool CloseLowerPriority(IKFloatTip* except, int priority, int reason);
    // The tip's priority raised to its children's tree priorities; 0 without an entry.
    [[nodiscard]] uint32_t GetTreePriority(IKFloatTip* tip) const;
    // The highest priority of the tips neither forced nor closed, and the base priority.
    [[nodiscard]] uint32_t GetMinAdmitPriority() const;

    // Erases the entries that are done and returns their tips for the caller to destroy outside the
    // lock; asks the expired ones to close. `emptied` tells that this pass left the table empty.
    [[nodiscard]] std::vector<IKFloatTip*> TimeoutPass(DWORD now, bool& emptied);
    // The tips of the close pass, in table order; each is recorded as the last close at `now`.
    [[nodiscard]] std::vector<IKFloatTip*> TakeDueCloses(DWORD now);
    // The pending tips to show now, marked shown at `now`; none while a delay-show source is set.
    [[nodiscard]] std::vector<IKFloatTip*> TakePending(DWORD now);
    // A tip that could not be created: forced closed with reason 0 so that it cannot stay.
    void ForceClose(IKFloatTip* tip);
    // Marks the tip's entry closed and asks its open children to close; nothing when it has no
    // entry or is closed already.
    [[nodiscard]] std::optional<TipCloseEvent> OnTipClose(IKFloatTip* tip);
    // Empties the table for the manager's stop; the tips are the caller's.
    [[nodiscard]] std::vector<IKFloatTip*> TakeAll();

    // Readers, under the lock.
    [[nodiscard]] size_t GetTipCount() const { return m_entries.size(); }
    [[nodiscard]] bool IsTipShowing(const std::wstring& name) const;
    // The first tip in name order that is shown, else null.
    [[nodiscard]] IKFloatTip* ShowingTip() const;
    // The tip closed last when that was less than 1000 ms before `now`, then the shown tip's name.
    [[nodiscard]] std::wstring GetCurrentTipName(DWORD now) const;

    // The sources.
    void SetEnabled(int source, int enable, int reason);
    void SetDelayShow(int source, int delay);
    [[nodiscard]] bool CheckShowTip(int ignoredSource) const;
    [[nodiscard]] int DisabledReason() const { return m_disabledReason; }

    // Admission's memory.
    void SetBasePriority(uint32_t priority) { m_basePriority = priority; }
    [[nodiscard]] uint32_t BasePriority() const { return m_basePriority; }
    // The repeat rule: true when `name` was admitted less than 10 s before `now` and the user did
    // not ask for it (the stored tick stays); otherwise `now` becomes its tick.
    [[nodiscard]] bool RepeatedTooSoon(const std::wstring& name, DWORD now, bool activeTrigger);
    int64_t& LastPushRefusal() { return m_lastPushRefusal; }

private:
    uint32_t TreePriority(IKFloatTip* tip, int depth) const;

    std::recursive_mutex m_lock;
    Entries m_entries;
    std::set<int> m_disabled;
    int m_disabledReason = 0;
    std::set<int> m_delayShow;
    uint32_t m_basePriority = 0;
    std::wstring m_lastClosedName;
    DWORD m_lastCloseTick = 0;
    bool m_anyClosed = false;
    std::map<std::wstring, DWORD> m_admitTicks;
    int64_t m_lastPushRefusal = 0;
};
