#include "glidepad/menu/menu_placement.h"

#include "common/text.h"

#include <algorithm>

namespace menu {

namespace {

// The background's bottom edge and the middle's end lie 6 pixels above the menu's bottom.
constexpr int kBottomEdge = 6;

std::string Narrow(const std::wstring& text) { return rz::WideToUtf8(text); }

}  // namespace

int MenuHeight(int rows) { return rows * kRowHeight + 13; }

int RowTop(int index) { return index * kRowHeight + kListTop; }

POINT MenuOrigin(int height, POINT cursor, const RECT& work) {
    int y = cursor.y - height;
    if (y < work.top) y = cursor.y;
    int x = cursor.x;
    if (x + kMenuWidth > work.right) x = work.right - kMenuWidth;
    if (y + height > work.bottom) y = std::max<int>(work.top, work.bottom - height);
    return {x, y};
}

MenuFrame MenuFrameFor(int rows, int closeRow) {
    const int h = MenuHeight(rows);
    MenuFrame frame;
    frame.middle = Narrow(rz::Format(L"0,7,185,%d", h - kBottomEdge));
    frame.bottom = Narrow(rz::Format(L"0,%d", h - kBottomEdge));
    if (closeRow != 0) {
        const int top = closeRow * kRowHeight;
        frame.separator = Narrow(rz::Format(L"5,%d,-10,%d", top + 6, top + 7));
        frame.arrow = Narrow(rz::Format(L"%d,%d,-10,%d", -37, top + 7, top + 34));
    }
    return frame;
}

RECT SubMenuRect(int type, const RECT& menu, int offset, const RECT& work) {
    int width = 159, height = 98;
    if (type == kOpacityMenu) width = 120, height = 180;
    if (type == kCloseMenu) width = 120, height = 150;
    int x = menu.right - 9;
    if (x + width > work.right) x = menu.left - width + 14;
    int y = (type == kOpacityMenu || type == kCloseMenu) ? menu.top + offset : 0;
    // A menu opened low on the screen has its last row near the bottom: lift the sub-menu so
    // that every choice stays reachable.
    if (y + height > work.bottom) y = std::max(int(work.bottom) - height, int(work.top));
    return {x, y, x + width, y + height};
}

POINT CloseConfirmPoint(const RECT& r, const RECT& work) {
    int x = (r.left + r.right) / 2 - 175, y = r.top - 343;
    if (x + 350 > work.right) x = work.right - 353;
    if (x < work.left) x = work.left + 3;
    if (y < work.top) y = r.bottom + 3;
    return {x, y};
}

}  // namespace menu
