#include "common/wnd_combo_mgr.h"

#include <algorithm>

namespace {
constexpr UINT kGroupMoveFlags = SWP_NOACTIVATE | SWP_NOSENDCHANGING;

std::optional<RECT> ReadWorkArea() {
    RECT area{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return std::nullopt;
    return area;
}
}  // namespace

RECT ComboContentRect(const RECT& window, const ComboInsets& insets) {
    return {window.left + insets.left, window.top + insets.top, window.right - insets.right,
            window.bottom - insets.bottom};
}

std::optional<RECT> ComboGroupBounds(const std::vector<std::pair<RECT, ComboInsets>>& members) {
    if (members.empty()) return std::nullopt;
    RECT bounds = ComboContentRect(members.front().first, members.front().second);
    for (const auto& [window, insets] : members) {
        const RECT content = ComboContentRect(window, insets);
        bounds.left = std::min(bounds.left, content.left);
        bounds.top = std::min(bounds.top, content.top);
        bounds.right = std::max(bounds.right, content.right);
        bounds.bottom = std::max(bounds.bottom, content.bottom);
    }
    return bounds;
}

POINT ComboClampShift(const RECT& bounds, const RECT& workArea) {
    POINT shift{};
    if (bounds.left < workArea.left)
        shift.x = workArea.left - bounds.left;
    else if (bounds.right > workArea.right)
        shift.x = workArea.right - bounds.right;
    if (bounds.top < workArea.top)
        shift.y = workArea.top - bounds.top;
    else if (bounds.bottom > workArea.bottom)
        shift.y = workArea.bottom - bounds.bottom;
    return shift;
}

POINT ComboGroupOffset(const RECT& bounds, POINT offset, const std::optional<RECT>& workArea) {
    if (!workArea) return offset;
    const RECT moved{bounds.left + offset.x, bounds.top + offset.y, bounds.right + offset.x, bounds.bottom + offset.y};
    const POINT shift = ComboClampShift(moved, *workArea);
    return {offset.x + shift.x, offset.y + shift.y};
}

// Marks one window's group move as in progress, so that the move's own WM_WINDOWPOSCHANGING,
// which asks for the same move again, is refused. A move for another window while one is in
// progress goes ahead unmarked.
class KWndComboMgr::BusyGuard {
public:
    BusyGuard(KWndComboMgr& owner, HWND window) : m_owner(owner) {
        std::lock_guard lock(m_owner.m_busyLock);
        if (m_owner.m_busy == window) {
            m_refused = true;
        } else if (!m_owner.m_busy) {
            m_owner.m_busy = window;
            m_marked = true;
        }
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    ~BusyGuard() {
        std::lock_guard lock(m_owner.m_busyLock);
        if (m_marked) m_owner.m_busy = nullptr;
    }
    [[nodiscard]] bool refused() const { return m_refused; }

private:
    KWndComboMgr& m_owner;
    bool m_refused = false;
    bool m_marked = false;
};

void KWndComboMgr::AddWindow(HWND window, int left, int top, int right, int bottom) {
    if (!::IsWindow(window)) return;
    std::lock_guard lock(m_memberLock);
    m_members[window] = {left, top, right, bottom};
}

bool KWndComboMgr::RemoveWindow(HWND window) {
    std::lock_guard lock(m_memberLock);
    return m_members.erase(window) != 0;
}

KWndComboMgr::Snapshot KWndComboMgr::TakeSnapshot() {
    std::lock_guard lock(m_memberLock);
    Snapshot snapshot;
    for (const auto& [window, insets] : m_members) {
        RECT rect{};
        if (::IsWindowVisible(window) && ::GetWindowRect(window, &rect)) snapshot[window] = rect;
    }
    return snapshot;
}

std::optional<RECT> KWndComboMgr::Bounds(const Snapshot& snapshot) {
    std::vector<std::pair<RECT, ComboInsets>> members;
    {
        std::lock_guard lock(m_memberLock);
        for (const auto& [window, rect] : snapshot) members.emplace_back(rect, m_members[window]);
    }
    return ComboGroupBounds(members);
}

void KWndComboMgr::MoveGroup(const Snapshot& snapshot, const RECT& bounds, POINT offset) {
    const POINT moved = ComboGroupOffset(bounds, offset, ReadWorkArea());
    // Outside the locks: for a window of another thread SetWindowPos waits for that thread.
    for (const auto& [window, rect] : snapshot)
        ::SetWindowPos(window, HWND_TOP, rect.left + moved.x, rect.top + moved.y, rect.right - rect.left,
                       rect.bottom - rect.top, kGroupMoveFlags);
}

bool KWndComboMgr::OffsetGroup(HWND window, int dx, int dy) {
    if (!::IsWindow(window) || !::IsWindowVisible(window)) return false;
    const Snapshot snapshot = TakeSnapshot();
    if (!snapshot.count(window)) return false;
    const auto bounds = Bounds(snapshot);
    if (!bounds) return false;
    MoveGroup(snapshot, *bounds, {dx, dy});
    return true;
}

bool KWndComboMgr::MoveTo(HWND window, POINT point, Snapshot& snapshot) {
    const auto found = snapshot.find(window);
    if (found == snapshot.end()) return false;
    const auto bounds = Bounds(snapshot);
    if (!bounds) return false;
    MoveGroup(snapshot, *bounds, {point.x - found->second.left, point.y - found->second.top});
    return true;
}

bool KWndComboMgr::ArrangeGroup(HWND window, POINT point) {
    BusyGuard busy(*this, window);
    if (busy.refused()) return false;
    if (!::IsWindow(window) || !::IsWindowVisible(window)) return false;
    Snapshot snapshot = TakeSnapshot();
    return MoveTo(window, point, snapshot);
}

bool KWndComboMgr::SetAnchor(HWND window, POINT point) {
    BusyGuard busy(*this, window);
    if (busy.refused()) return false;
    if (!::IsWindow(window)) return false;
    Snapshot snapshot = TakeSnapshot();
    if (!snapshot.count(window)) {
        RECT rect{};
        if (!::GetWindowRect(window, &rect)) return false;
        snapshot[window] = rect;
    }
    return MoveTo(window, point, snapshot);
}
