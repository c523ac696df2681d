// Where the settings centre opens and how far a drag may take it.
#pragma once

#include "common/win.h"

namespace rz {

// The settings page: 139 from the left, or its 350-wide body flush with the work area's right
// edge when that would pass it; 85 above the screen, where the page draws nothing.
[[nodiscard]] POINT SettingPagePosition(const RECT& workArea);
// The close confirmation for a menu point: 60 left of it and 50 below, kept on the work area
// (12 pixels of the window's shadow may pass the right edge).
[[nodiscard]] POINT ConfirmMenuPosition(POINT menu, SIZE window, const RECT& workArea);
// A dragged window at `wanted`: kept on the work area, but for 12 pixels right and 8 below.
[[nodiscard]] POINT ClampDraggedCenter(POINT wanted, SIZE window, const RECT& workArea);
// `rect` moved by the window's top-left corner.
[[nodiscard]] RECT OffsetBy(const RECT& rect, POINT origin);

}  // namespace rz
