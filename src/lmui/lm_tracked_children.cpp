#include "lmui/lm_tracked_children.h"

void LmSetCursorOver(CLmWindow* hovered) {
    if (hovered && !hovered->IsDisabled(true))
        hovered->OnSetCursor();
    else
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}
