// Makes a window class T a member of the module's glued-window group: it moves with the ball and
// the windows beside it, and the group stays inside the work area. Runs on the window's thread.
#pragma once

#include "common/win.h"
#include "common/wnd_combo_mgr.h"

#include <optional>

// The WINDOWPOS change that the group takes over: a y of 0 counts as no move, and a move is
// turned into no move because the group places the window itself. The point to move the group
// to, or nothing when the window is not moving.
[[nodiscard]] std::optional<POINT> TakeOverWindowMove(WINDOWPOS& pos);

template <typename T>
class KInsideWorkAreaWnd {
public:
    explicit KInsideWorkAreaWnd(KWndComboMgr& group = KWndComboMgr::Instance()) : m_group(group) {}
    KInsideWorkAreaWnd(const KInsideWorkAreaWnd&) = delete;
    KInsideWorkAreaWnd& operator=(const KInsideWorkAreaWnd&) = delete;

    // Joins, or renews the insets of the window's visible content.
    void JoinCombo(int left, int top, int right, int bottom) { m_group.AddWindow(Window(), left, top, right, bottom); }
    int OffsetCombo(int dx, int dy) {
        m_group.OffsetGroup(Window(), dx, dy);
        return 0;
    }
    // Pulls the group back inside the work area where it stands.
    int RefreshCombo() { return OffsetCombo(0, 0); }
    int MoveComboTo(POINT point) {
        m_group.ArrangeGroup(Window(), point);
        return 0;
    }
    // Puts the window's top-left at `point` with its group, even while it is hidden.
    int AnchorCombo(POINT point) {
        m_group.SetAnchor(Window(), point);
        return 0;
    }
    void LeaveCombo() { m_group.RemoveWindow(Window()); }

    // For WM_WINDOWPOSCHANGING, which goes on to the window afterwards: a move of the window
    // becomes a move of its group. True when the group was moved. A window that the group cannot
    // move (hidden, or not joined yet) keeps its own move, which would otherwise be lost.
    bool OnComboWindowPosChanging(LPARAM lParam) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return false;
        WINDOWPOS taken = *pos;
        const auto target = TakeOverWindowMove(taken);
        if (!target) {
            *pos = taken;
            return false;
        }
        if (!m_group.ArrangeGroup(Window(), *target)) return false;
        *pos = taken;
        return true;
    }

private:
    HWND Window() {
        if (!m_window) m_window = static_cast<T*>(this)->GetHwnd();
        return m_window;
    }

    KWndComboMgr& m_group;
    HWND m_window = nullptr;
};
