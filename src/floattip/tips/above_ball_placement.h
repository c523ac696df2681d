// Where a plain tip goes above the ball, as a free function of the ball's drawn rectangle, the
// card's size and the work area.
#pragma once

#include "common/win.h"

struct AboveBallPlacement {
    RECT rect{};
    // The card stands below the ball, so its tail points up.
    bool tailUp = false;
    // The tail's distance from the card's left.
    int tailX = 0;
};

// Centred on the ball and `lift` pixels above it, kept inside the work area across; below the
// ball when there is no room above it.
[[nodiscard]] AboveBallPlacement PlaceAboveBall(const RECT& ball, int width, int height, int lift,
                                                const RECT& workArea);
