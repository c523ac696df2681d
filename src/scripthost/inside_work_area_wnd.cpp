#include "scripthost/inside_work_area_wnd.h"

std::optional<POINT> TakeOverWindowMove(WINDOWPOS& pos) {
    if (pos.y == 0) pos.flags |= SWP_NOMOVE;
    if (pos.flags & SWP_NOMOVE) return std::nullopt;
    pos.flags |= SWP_NOMOVE;
    return POINT{pos.x, pos.y};
}
