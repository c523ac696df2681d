// Keeps the ball and the small windows beside it glued together: moving one member moves every
// visible member by the same offset, and the group's visible content is kept inside the work area.
// One process-wide object, built when the module loads; any thread may call it.
#pragma once

#include "common/win.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

// How far a member's visible content lies inside its window rectangle.
struct ComboInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The group as other parts of the module see it, in this slot order.
class IWndComboMgr {
public:
    virtual void AddWindow(HWND window, int left, int top, int right, int bottom) = 0;
    // Moves the group of `window` by (dx, dy), kept inside the work area; false when `window` is
    // not a visible member.
    virtual bool OffsetGroup(HWND window, int dx, int dy) = 0;
    // Moves the group so that `window`'s top-left lands on `point`, kept inside the work area.
    virtual bool ArrangeGroup(HWND window, POINT point) = 0;
    virtual bool RemoveWindow(HWND window) = 0;

protected:
    ~IWndComboMgr() = default;
};

// The window rectangle less the insets.
[[nodiscard]] RECT ComboContentRect(const RECT& window, const ComboInsets& insets);
// The union of the members' content rectangles; nothing for no member.
[[nodiscard]] std::optional<RECT> ComboGroupBounds(const std::vector<std::pair<RECT, ComboInsets>>& members);
// The shift that brings `bounds` inside `workArea`: left and top win when the group is larger than
// the work area. (0, 0) when it is inside already.
[[nodiscard]] POINT ComboClampShift(const RECT& bounds, const RECT& workArea);
// The offset by which the group really moves when asked to move by `offset`; without a work area
// the group moves as asked.
[[nodiscard]] POINT ComboGroupOffset(const RECT& bounds, POINT offset, const std::optional<RECT>& workArea);

class KWndComboMgr final : public IWndComboMgr {
public:
    // The one object of the module, built when it loads.
    static KWndComboMgr& Instance();

    KWndComboMgr() = default;
    KWndComboMgr(const KWndComboMgr&) = delete;
    KWndComboMgr& operator=(const KWndComboMgr&) = delete;

    // Joins `window` with its insets, or gives a member new ones; nothing for a window that does
    // not exist.
    void AddWindow(HWND window, int left, int top, int right, int bottom) override;
    bool OffsetGroup(HWND window, int dx, int dy) override;
    // False at once when it is called again for `window` from inside its own move.
    bool ArrangeGroup(HWND window, POINT point) override;
    bool RemoveWindow(HWND window) override;
    // As ArrangeGroup, but `window` may be hidden or not a member: it is moved with the group and
    // joins it with zero insets. Used to put the ball back after a display change.
    bool SetAnchor(HWND window, POINT point);

private:
    using Snapshot = std::map<HWND, RECT>;
    class BusyGuard;

    [[nodiscard]] Snapshot TakeSnapshot();
    // Members missing from the map join it with zero insets, as the anchor needs.
    [[nodiscard]] std::optional<RECT> Bounds(const Snapshot& snapshot);
    static void MoveGroup(const Snapshot& snapshot, const RECT& bounds, POINT offset);
    bool MoveTo(HWND window, POINT point, Snapshot& snapshot);

    std::map<HWND, ComboInsets> m_members;
    std::mutex m_memberLock;
    std::mutex m_busyLock;
    HWND m_busy = nullptr;
};
