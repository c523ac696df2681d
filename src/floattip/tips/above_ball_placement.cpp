/*
 * Computes the card's rectangle and its tail from plain rectangles, flipping the card below the
 * ball when its top would leave the work area.
 */
#include "floattip/tips/above_ball_placement.h"

#include <algorithm>

namespace {

// The tail sits this far into the ball from its left.
constexpr int kTailInset = 22;

}  // namespace

AboveBallPlacement PlaceAboveBall(const RECT& ball, int width, int height, int lift, const RECT& workArea) {
    AboveBallPlacement p;
    const int centre = (ball.left + ball.right) / 2;
    // The left bound is applied last, so a card wider than the work area starts at its left edge.
    const int x = std::max(std::min(centre - width / 2, int(workArea.right) - width), int(workArea.left));
    int y = ball.top - height - lift;
    if (y < workArea.top) {
        y = ball.bottom;
        p.tailUp = true;
    }
    p.rect = {x, y, x + width, y + height};
    p.tailX = ball.left - x + kTailInset;
    return p;
}
