/*
 * Computes window positions from a work area and a window size with plain arithmetic, touching no
 * window, so callers apply the results themselves.
 */
#include "glidepad/setting_center_placement.h"

namespace rz {

namespace {

constexpr LONG kPageLeft = 139;
constexpr LONG kPageBody = 350;
constexpr LONG kPageTop = -85;
constexpr LONG kMenuShiftX = -60;
constexpr LONG kMenuShiftY = 50;
constexpr LONG kRightSlack = 12;
constexpr LONG kBottomSlack = 8;

}  // namespace

POINT SettingPagePosition(const RECT& workArea) {
    // Only the right edge is tested: 139 + 350 = 489, so a work area ending at 400 gives a left of
    // 50.
    const LONG left = kPageLeft + kPageBody > workArea.right ? workArea.right - kPageBody : kPageLeft;
    return {left, kPageTop};
}

POINT ConfirmMenuPosition(POINT menu, SIZE window, const RECT& workArea) {
    POINT at{menu.x + kMenuShiftX, menu.y + kMenuShiftY};
    if (at.x < workArea.left)
        at.x = workArea.left;
    else if (at.x - kRightSlack + window.cx > workArea.right)
        at.x = workArea.right - window.cx + kRightSlack;
    if (at.y < workArea.top)
        at.y = workArea.top;
    else if (at.y + window.cy > workArea.bottom)
        at.y = workArea.bottom - window.cy;
    return at;
}

POINT ClampDraggedCenter(POINT wanted, SIZE window, const RECT& workArea) {
    POINT at = wanted;
    if (at.x < workArea.left)
        at.x = workArea.left;
    else if (at.x - kRightSlack + window.cx > workArea.right)
        at.x = workArea.right - window.cx + kRightSlack;
    // Unlike ConfirmMenuPosition, this leaves slack at the bottom as well as at the right.
    if (at.y < workArea.top)
        at.y = workArea.top;
    else if (at.y - kBottomSlack + window.cy > workArea.bottom)
        at.y = workArea.bottom - window.cy + kBottomSlack;
    return at;
}

RECT OffsetBy(const RECT& rect, POINT origin) {
    return {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}

}  // namespace rz
