// What the containers that track their children under the mouse (the list, its rows, the dialog
// view) do alike. Each keeps its hovered, pressed and item-message targets as handles, so a child
// destroyed meanwhile is simply not found.
#pragma once

#include "lmui/lm_messages.h"
#include "lmui/lm_window.h"
#include "lmui/lm_window_map.h"

#include <cstdint>

// A mouse message's point in the coordinates of a container placed at `rect`.
[[nodiscard]] inline POINT LmPointInside(const RECT& rect, LPARAM lParam) {
    POINT point = lm::PointOf(lParam);
    point.x -= rect.left;
    point.y -= rect.top;
    return point;
}

// The hovered child's cursor while it is enabled, else the arrow.
void LmSetCursorOver(CLmWindow* hovered);

// Hands an item message to its child and answers the new target. A hover goes to the child that
// `hitTest()` finds, and the former target hears a leave first; a leave or a click goes to the
// current target and ends it. `packed` goes on as the message's point.
template <typename HitTest>
[[nodiscard]] uint32_t LmRouteItemMessage(UINT message, WPARAM wParam, LPARAM packed, uint32_t target,
                                          HitTest hitTest) {
    auto& windows = CLmWindowMap::Instance();
    if (message == LmItemHoverMessage()) {
        const uint32_t hit = hitTest();
        if (hit != target)
            if (CLmWindow* old = windows.Find(target)) old->Send(LmItemLeaveMessage(), wParam, packed);
        if (CLmWindow* child = windows.Find(hit)) child->Send(message, wParam, packed);
        return hit;
    }
    if (CLmWindow* child = windows.Find(target)) child->Send(message, wParam, packed);
    return 0;
}

// A point in a container's own coordinates, packed as y << 16 | x the way item messages carry it
// from the list down to its rows.
[[nodiscard]] inline LPARAM LmPackItemPoint(POINT point) { return (LPARAM(point.y) << 16) | (point.x & 0xFFFF); }

// The mouse left the container: the hovered child loses its hover and hears the leave, the pressed
// one loses its press, and `report` hears of the one left, the pressed one first.
// `setState(child, bit, on)` is the container's own way of changing a child's state.
template <typename SetState, typename Report>
void LmLeaveTracked(CLmWindow* hovered, CLmWindow* pressed, SetState setState, Report report) {
    if (hovered) {
        setState(hovered, LMS_HOVER, false);
        hovered->Send(WM_MOUSELEAVE);
    }
    if (pressed) setState(pressed, LMS_PUSHED, false);
    if (CLmWindow* left = pressed ? pressed : hovered) report(left);
}
