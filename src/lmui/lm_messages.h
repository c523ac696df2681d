// The library's private window messages and notification records.
#pragma once

#include "common/win.h"

#include <cstdint>

namespace lm {
// The size query: lParam points to a SIZE that holds the parent's size and receives the window's.
constexpr UINT kMsgQuerySize = WM_NCCALCSIZE;
constexpr UINT kMsgSetToolTip = 0x81F5;
constexpr UINT kMsgScrollBy = 0x81F6;
constexpr UINT kMsgGetHostWindow = 0x81F7;
constexpr UINT kMsgIsLayered = 0x81F8;
constexpr UINT kMsgIndexOfItem = 0x81FA;
constexpr UINT kMsgScrollDrag = 0x81FB;
constexpr UINT kMsgRepaintRect = 0x8D2;

// Notification codes of the record that the host sends to its own window with wParam -1.
constexpr UINT kNotifyClick = 1;
constexpr UINT kNotifyHover = 3;
constexpr UINT kNotifyLeave = 4;
constexpr UINT kNotifyWindow = 6;
constexpr UINT kNotifyPress = 7;
constexpr UINT kNotifyDoubleClick = 8;
constexpr UINT kNotifyRightPress = 9;
constexpr UINT kNotifyRightRelease = 13;
constexpr UINT kNotifyList = 14;
constexpr UINT kNotifyInvalidate = 1000;
constexpr UINT_PTR kLibraryNotifyId = UINT_PTR(-1);

// The point of a mouse message, and the packing of one into lParam.
[[nodiscard]] inline POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
[[nodiscard]] inline LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
}  // namespace lm

// The record of every library notification; the class tag is set for clicks and double clicks,
// and the text and sub-code for the notifications that a control sends itself.
struct LmNotify {
    NMHDR header;
    uint32_t id;
    const char* tag;
    uint32_t subCode;
};

// A control asks its host to repaint a rectangle.
struct LmInvalidateNotify {
    NMHDR header;
    uint32_t handle;
    RECT rect;
};

// A list event; rows add the fields of the child that the event is about.
struct LmListNotify {
    NMHDR header;
    uint32_t listId;
    uint32_t event;
    int index;
    const char* listClass;
    uint32_t rowId;
    const char* rowClass;
    const char* childClass;
    uint32_t childId;
    uint32_t checked;
    uint32_t uniqueId;
};

// The item messages that pass a point (lParam, y << 16 | x) down through lists and rows.
UINT LmItemHoverMessage();
UINT LmItemLeaveMessage();
UINT LmItemClickMessage();
