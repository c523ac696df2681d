#include "glidepad/drag_glide_pad.h"

bool IsPastDragBox(POINT press, POINT point) {
    const RECT box{press.x - 1, press.y - 1, press.x + 1, press.y + 1};
    return !::PtInRect(&box, point);
}

POINT DragWindowOrigin(POINT cursorOnScreen, POINT press) {
    return {cursorOnScreen.x - press.x, cursorOnScreen.y - press.y};
}
