/*
 * Keeps the tips in a multimap keyed by name and moves each entry along by flags. Close requests
 * only mark an entry and call its tip's RequestClose; TakeDueCloses and TakePending then hand out
 * the tips to close or show, OnTipClose marks an entry closed, and TimeoutPass erases the finished
 * ones. The source sets, the last closed name and the admission ticks lie beside the entries and
 * answer what may show. Ages are unsigned tick differences, so they stay right when the tick count
 * wraps.
 */
#include "floattip/tip_table.h"

#include <algorithm>

namespace {

constexpr DWORD kRepeatWindowMs = 10000;
constexpr DWORD kLastCloseNameMs = 1000;
// Parent links come from requests; a loop among them must not recurse without end.
constexpr int kMaxTreeDepth = 16;

// `forced` is only raised here, so an unforced request that follows a forced one does not weaken
// it.
void AskToClose(TipEntry& entry, bool forced, int reason) {
    entry.closing = true;
    if (forced) entry.forced = true;
    entry.tip->RequestClose(reason);
}

}  // namespace

std::wstring TipNameOf(IKFloatTip* tip) {
    const wchar_t* name = tip ? tip->GetNameW() : nullptr;
    return name ? name : L"";
}

// Entries of equal name keep their insertion order, so FindLive meets the oldest first.
void KTipTable::Insert(const std::wstring& name, TipEntry entry) { m_entries.emplace(name, std::move(entry)); }

TipEntry* KTipTable::FindEntryByTip(IKFloatTip* tip) {
    for (auto& [name, entry] : m_entries)
        if (entry.tip == tip) return &entry;
    return nullptr;
}

TipEntry* KTipTable::FindLive(const std::wstring& name) {
    const auto [first, last] = m_entries.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (!it->second.forced && !it->second.closed) return &it->second;
    return nullptr;
}

// An entry with keys {3, 5} is asked once for key 5; a second call with 5 finds it forced and
// skips it. Key 0 asks it again and answers true for as long as the entry is in the table.
bool KTipTable::CloseByNameKey(const std::wstring& name, int key, int reason) {
    bool any = false;
    const auto [first, last] = m_entries.equal_range(name);
    for (auto it = first; it != last; ++it) {
        TipEntry& entry = it->second;
        if (key == 0) {
            any = true;
            AskToClose(entry, true, reason);
        } else if (!entry.forced && std::find(entry.keys.begin(), entry.keys.end(), key) != entry.keys.end()) {
            any = true;
            AskToClose(entry, true, reason);
        }
    }
    return any;
}

bool KTipTable::CloseLowerPriority(IKFloatTip* except, int priority, int reason) {
    bool any = false;
    for (auto& [name, entry] : m_entries) {
        if (entry.tip == except || entry.closed || entry.forced) continue;
        // A child can protect its parent: a tip of priority 40 with a child of 70 survives a call
        // with 63. Other negative values than -1 turn into huge unsigned ones, so almost any tip
        // is below them.
        if (priority != -1 && GetTreePriority(entry.tip) >= static_cast<uint32_t>(priority)) continue;
        AskToClose(entry, true, reason);
        any = true;
    }
    return any;
}

uint32_t KTipTable::TreePriority(IKFloatTip* tip, int depth) const {
    const TipEntry* entry = nullptr;
    for (const auto& [name, candidate] : m_entries)
        if (candidate.tip == tip) entry = &candidate;
    // The entry is looked up before the tip is called, so a child pointer without an entry is not
    // followed and counts as 0.
    if (!entry) return 0;
    uint32_t highest = static_cast<uint32_t>(tip->GetPriority());
    // At depth 16 the children are left out, so a loop of links ends with the highest priority
    // found so far.
    if (depth < kMaxTreeDepth)
        for (IKFloatTip* child : entry->children) highest = std::max(highest, TreePriority(child, depth + 1));
    return highest;
}

uint32_t KTipTable::GetTreePriority(IKFloatTip* tip) const { return TreePriority(tip, 0); }

uint32_t KTipTable::GetMinAdmitPriority() const {
    uint32_t highest = m_basePriority;
    for (const auto& [name, entry] : m_entries)
        if (!entry.forced && !entry.closed)
            highest = std::max(highest, static_cast<uint32_t>(entry.tip->GetPriority()));
    return highest;
}

std::vector<IKFloatTip*> KTipTable::TimeoutPass(DWORD now, bool& emptied) {
    std::vector<IKFloatTip*> removed;
    emptied = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        TipEntry& entry = it->second;
        // A tip that reports the closed state without a close event also goes, but only when it
        // has no children left and its tag is set.
        const bool done =
            entry.closed || (entry.tip->GetState() == kTipClosed && entry.children.empty() && entry.tip->GetTag() != 0);
        if (done) {
            // The link must go with the entry, or the parent would keep a pointer to a tip the
            // caller destroys and its set would not become empty. The search stops at the first
            // hit, so it counts on one parent per tip.
            for (auto& [name, other] : m_entries)
                if (other.children.erase(entry.tip)) break;
            removed.push_back(entry.tip);
            it = m_entries.erase(it);
            continue;
        }
        // With a timeout of 5 and a showTick of 1000, the tip is asked from tick 6000 on. A
        // pending tip has no running time yet, and `closing` keeps later passes from asking again.
        if (entry.timeout > 0 && !entry.closing && !entry.pending &&
            now - entry.showTick >= static_cast<DWORD>(entry.timeout) * 1000u)
            AskToClose(entry, false, kCloseReasonTimeout);
        ++it;
    }
    // A table that was empty before the pass does not count as emptied.
    emptied = !removed.empty() && m_entries.empty();
    return removed;
}

std::vector<IKFloatTip*> KTipTable::TakeDueCloses(DWORD now) {
    std::vector<IKFloatTip*> due;
    for (auto& [name, entry] : m_entries) {
        if (!entry.closing || entry.closed) continue;
        // A forced entry does not wait for its tip's consent. Nothing marks the entry as taken, so
        // it is returned again by later passes until OnTipClose marks it closed.
        if (!entry.forced && !entry.tip->IsCloseDue()) continue;
        m_lastClosedName = name;
        m_lastCloseTick = now;
        m_anyClosed = true;
        due.push_back(entry.tip);
    }
    return due;
}

std::vector<IKFloatTip*> KTipTable::TakePending(DWORD now) {
    std::vector<IKFloatTip*> shown;
    // One delaying source holds back all pending tips; they stay pending and are taken once the
    // set is empty.
    if (!m_delayShow.empty()) return shown;
    for (auto& [name, entry] : m_entries) {
        if (!entry.pending || entry.closing || entry.closed) continue;
        entry.pending = false;
        // The timeout counts from here, not from admission.
        entry.showTick = now;
        shown.push_back(entry.tip);
    }
    return shown;
}

void KTipTable::ForceClose(IKFloatTip* tip) {
    if (TipEntry* entry = FindEntryByTip(tip); entry && !entry->closed) AskToClose(*entry, true, kCloseReasonOther);
}

std::optional<TipCloseEvent> KTipTable::OnTipClose(IKFloatTip* tip) {
    TipEntry* entry = FindEntryByTip(tip);
    if (!entry || entry->closed) return std::nullopt;
    // Marked before anything else, so a second close event for the same tip yields nothing.
    entry->closed = true;
    // The flag comes from `closing`, so a close by key or by priority gives 1 just as a timeout
    // does.
    TipCloseEvent event{TipNameOf(tip), entry->closing ? 1 : 0, entry->keys};
    for (IKFloatTip* child : entry->children) {
        TipEntry* childEntry = FindEntryByTip(child);
        // Children are asked without force, so TakeDueCloses still waits for their IsCloseDue.
        if (childEntry && !childEntry->closed && !childEntry->closing)
            AskToClose(*childEntry, false, kCloseReasonOther);
    }
    return event;
}

std::vector<IKFloatTip*> KTipTable::TakeAll() {
    std::vector<IKFloatTip*> tips;
    for (auto& [name, entry] : m_entries) tips.push_back(entry.tip);
    m_entries.clear();
    return tips;
}

bool KTipTable::IsTipShowing(const std::wstring& name) const {
    const auto [first, last] = m_entries.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (!it->second.closed && !it->second.forced && !it->second.closing) return true;
    return false;
}

IKFloatTip* KTipTable::ShowingTip() const {
    for (const auto& [name, entry] : m_entries)
        if (entry.tip->GetState() == kTipShown) return entry.tip;
    return nullptr;
}

std::wstring KTipTable::GetCurrentTipName(DWORD now) const {
    std::wstring name;
    // After a close at tick 5000 the name is given up to 5999, and from 6000 on it is empty. A tip
    // that is shown takes precedence in the loop below.
    if (m_anyClosed && now - m_lastCloseTick < kLastCloseNameMs) name = m_lastClosedName;
    for (const auto& [shownName, entry] : m_entries)
        if (entry.tip->GetState() == kTipShown) return shownName;
    return name;
}

// Sources form a set, so disabling one twice is undone by enabling it once. The reason is replaced
// by either kind of call.
void KTipTable::SetEnabled(int source, int enable, int reason) {
    if (enable == 0)
        m_disabled.insert(source);
    else
        m_disabled.erase(source);
    m_disabledReason = reason;
}

void KTipTable::SetDelayShow(int source, int delay) {
    if (delay != 0)
        m_delayShow.insert(source);
    else
        m_delayShow.erase(source);
}

bool KTipTable::CheckShowTip(int ignoredSource) const {
    if (m_disabled.empty()) return true;
    if (ignoredSource == -1) return false;
    // The ignored source helps only when it is the sole one: with {2}, ignoring 2 allows the tip,
    // with {2, 3} it does not.
    return m_disabled.size() == 1 && *m_disabled.begin() == ignoredSource;
}

bool KTipTable::RepeatedTooSoon(const std::wstring& name, DWORD now, bool activeTrigger) {
    const auto found = m_admitTicks.find(name);
    // Admitted at 1000, a name is refused at 9000 and admitted again at 11000, because the refusal
    // does not move the tick.
    if (found != m_admitTicks.end() && !activeTrigger && now - found->second < kRepeatWindowMs) return true;
    m_admitTicks[name] = now;
    return false;
}
