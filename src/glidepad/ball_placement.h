// Where the ball stands: its window rectangle remembered for each work-area size and put back
// after a display change, whether it is clear of the taskbar, and what its docked state and an
// ended tip ask of it. Window code gathers the rectangles and flags and acts on the answer.
#pragma once

#include "common/win.h"
#include "glidepad/ball_docking.h"

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rz {

// The key of a work-area size: its right and bottom edges.
[[nodiscard]] std::wstring WorkAreaKey(const RECT& workArea);

// The ball's window rectangle for each work-area size it stood in.
class WorkAreaPositions {
public:
    void Store(const RECT& workArea, const RECT& window) { m_positions[WorkAreaKey(workArea)] = window; }
    [[nodiscard]] std::optional<RECT> Find(const RECT& workArea) const;

private:
    std::map<std::wstring, RECT> m_positions;
};

// The window's new top-left after the work area became `workArea`: the position stored for that
// size, or else the current one with the drawn content pushed back into the work area. An axis
// that needs no push keeps the window's own left or top.
[[nodiscard]] POINT DisplayChangePosition(const WorkAreaPositions& positions, const RECT& window,
                                          const Paddings& content, const RECT& workArea);

// Whether any of the ball's drawn content lies on one of `monitors`; a window rectangle far
// beyond any screen, as a damaged saved position gives, is out of view.
[[nodiscard]] bool IsInView(const RECT& window, const Paddings& content, const std::vector<RECT>& monitors);

// Whether the ball's drawn content stays clear of the rectangle around the taskbar
// (GetDesktopRectInflated); always true without a taskbar. A drag passes unchanged while it is.
[[nodiscard]] bool IsOnDesktop(const RECT& window, const Paddings& content, const RECT& taskbarInflated);

// The docked state the page reports, and the one report it owes for each docking.
class PageShrunkState {
public:
    // Takes the page's value; true when the docking report is to be written: a change to docked,
    // except the first one after the ball was found docked at start.
    bool Set(int value);
    // The ball was docked at page start; its first docked report is no new docking.
    void MarkStartDocked() { m_startDocked = true; }
    // Read from the messaging library's threads too.
    [[nodiscard]] bool Shrunk() const { return m_shrunk.load() != 0; }

private:
    std::atomic<int> m_shrunk{0};
    bool m_startDocked = false;
};

// What the ball does when a tip beside it has ended; it restores from its edge in both cases.
enum class TipEndAction {
    // The ball is out: its tail animation plays again.
    PlayTail,
    // The ball is docked or draws its docked look: it hides and passes the end on to the tip now
    // showing.
    HideAndForward,
};

[[nodiscard]] TipEndAction TipEnded(bool pageShrunk, bool shrunkImageShown);

// Whether the tip flag "avoid_xp_protect_dlg" asks the ball to start at its default corner; page
// ready resets the flag once it has placed the ball.
[[nodiscard]] bool IsCornerPlacementAsked();

}  // namespace rz
