// Where the right-click menu, its frame and its sub-menus go: functions of the row count, the
// cursor, the menu's rectangle and the work area.
#pragma once

#include "common/win.h"

#include <optional>
#include <string>

namespace menu {

inline constexpr int kMenuWidth = 190;
inline constexpr int kRowHeight = 27;
// The list's top inside the menu.
inline constexpr int kListTop = 7;

// The menu's height for `rows` rows.
[[nodiscard]] int MenuHeight(int rows);
// The vertical offset of a row's top inside the menu.
[[nodiscard]] int RowTop(int index);

// The menu's top-left corner: above the cursor, or below it where above would leave the work
// area's top; right-aligned to the work area where it would pass its right edge; and moved up so
// that its bottom stays inside the work area, though never above the work area's top.
[[nodiscard]] POINT MenuOrigin(int height, POINT cursor, const RECT& workArea);

// The positions of the frame's parts for a menu of `rows` rows whose close row is `closeRow`
// (0 when there is none, which leaves the separator and the arrow where they are).
struct MenuFrame {
    std::string middle;                    // the stretched middle of the background
    std::string bottom;                    // the bottom edge
    std::optional<std::string> separator;  // the line above the close row
    std::optional<std::string> arrow;      // the arrow button at the close row's right end
};
[[nodiscard]] MenuFrame MenuFrameFor(int rows, int closeRow);

// The sub-menu kinds.
enum SubMenuType : int { kOpacityMenu = 1, kCloseMenu = 2 };

// The sub-menu's rectangle beside the menu: to its right, overlapping it by 9 pixels, or to its
// left where the right would pass the work area; `offset` below the menu's top for the two
// known kinds, at the top of the screen for any other; lifted to end at the work area's bottom
// where it would pass it.
[[nodiscard]] RECT SubMenuRect(int type, const RECT& menu, int offset, const RECT& workArea);

// Where the close confirmation opens for a ball whose drawn content is `content`: centred above
// it, kept inside the work area, below the ball when there is no room above.
[[nodiscard]] POINT CloseConfirmPoint(const RECT& content, const RECT& workArea);

}  // namespace menu
