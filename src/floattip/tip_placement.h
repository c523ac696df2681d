// Where a tip window goes beside the ball, as free functions of the ball's rectangle, its
// margins, the card's size and the work area.
#pragma once

#include "common/win.h"

#include <optional>

// Where a tip's show animation starts.
struct TipAnimationOrigin {
    int kind = 0;
    POINT point{};
};

struct TipPlacement {
    RECT rect{};                   // the card's place on the screen
    std::optional<POINT> pagePos;  // "SvgSetTipPos" for the page, when the edge needs one
    RECT keeperMargins{};          // the transparent parts of the 400 x 120 frame around the card
    TipAnimationOrigin origin;
};

// The placement for the ball docked at `edge` (0 to 3, another value when it is free), with the
// ball window `ball`, its margins (left, top, right, bottom), the card of `width` x `height`,
// held inside `workArea`.
[[nodiscard]] TipPlacement PlaceTipByEdge(int edge, const RECT& ball, const RECT& margins, int width, int height,
                                          const RECT& workArea);

// `window` moved so that its left is at least 15 and its top at least 10, ending at least 20 px
// before the work area's right and 28 px before its bottom.
[[nodiscard]] RECT FitRectToWorkArea(const RECT& window, const RECT& workArea);

// The ball rectangle a tail tip is placed from: `current`, with each axis on which the first ball
// rectangle `first` comes closer than 10 px to the work area's edge taken from `first` moved to
// 10 px inside it.
[[nodiscard]] RECT TailBallRect(const RECT& current, const RECT& first, const RECT& workArea);
