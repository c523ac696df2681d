/*
 * Answers placement questions with plain rectangle arithmetic and tracks the docked state the page
 * reports. DisplayChangePosition asks the remembered positions first and computes a push only when
 * there is none for the work area. The tests look at the drawn content, the window less its
 * paddings, so a window edge may hang outside without effect.
 */
#include "glidepad/ball_placement.h"

#include "common/text.h"
#include "common/tip_settings.h"

#include <cstdint>

namespace rz {

std::wstring WorkAreaKey(const RECT& workArea) {
    // Left and top are not in the key, so work areas that differ only there share one entry.
    return Format(L"%d:%d", static_cast<int>(workArea.right), static_cast<int>(workArea.bottom));
}

std::optional<RECT> WorkAreaPositions::Find(const RECT& workArea) const {
    const auto found = m_positions.find(WorkAreaKey(workArea));
    if (found == m_positions.end()) return std::nullopt;
    return found->second;
}

POINT DisplayChangePosition(const WorkAreaPositions& positions, const RECT& r, const Paddings& p, const RECT& w) {
    if (const auto stored = positions.Find(w)) return {stored->left, stored->top};

    const RECT c = ContentRect(r, p);
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    POINT at{r.left, r.top};
    if (c.left <= w.left) at.x = w.left - p.left;
    if (c.top <= w.top) at.y = w.top - p.top;
    // With a width of 200, a right padding of 20 and a work area ending at 1920, x becomes 1740:
    // the window ends at 1940, its content at 1920. This runs after the left test, so it wins when
    // both apply.
    if (at.x + width - p.right >= w.right) at.x = w.right - width + p.right;
    if (at.y + height - p.bottom >= w.bottom) at.y = w.bottom - height + p.bottom;
    return at;
}

bool IsInView(const RECT& window, const Paddings& p, const std::vector<RECT>& monitors) {
    // In 64 bits: a damaged position may lie near the ends of the 32-bit range.
    const int64_t left = int64_t(window.left) + p.left;
    const int64_t top = int64_t(window.top) + p.top;
    const int64_t right = int64_t(window.right) - p.right;
    const int64_t bottom = int64_t(window.bottom) - p.bottom;
    if (left >= right || top >= bottom) return false;
    for (const RECT& m : monitors)
        if (left < m.right && m.left < right && top < m.bottom && m.top < bottom) return true;
    return false;
}

bool IsOnDesktop(const RECT& window, const Paddings& content, const RECT& taskbarInflated) {
    const RECT c = ContentRect(window, content);
    RECT overlap;
    return !::IntersectRect(&overlap, &c, &taskbarInflated);
}

bool PageShrunkState::Set(int value) {
    bool report = false;
    if (value != m_shrunk && value != 0) {
        // The start flag is used up by the first change to a non-zero value; a 0 in between leaves
        // it set.
        if (m_startDocked)
            m_startDocked = false;
        else
            report = true;
    }
    m_shrunk = value;
    return report;
}

TipEndAction TipEnded(bool pageShrunk, bool shrunkImageShown) {
    return !pageShrunk && !shrunkImageShown ? TipEndAction::PlayTail : TipEndAction::HideAndForward;
}

bool IsCornerPlacementAsked() { return ReadTipRegistryFlag(L"avoid_xp_protect_dlg", 0) != 0; }

}  // namespace rz
