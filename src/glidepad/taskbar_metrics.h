// Where the taskbar is: its size and edge, found by comparing the work area with the primary
// screen, and the rectangle that the ball tests to know whether it touches the taskbar.
#pragma once

#include "common/win.h"

namespace rz {

// Edges of the screen that the taskbar can sit at.
enum TaskbarEdge : int {
    kTaskbarLeft = 0,
    kTaskbarTop = 1,
    kTaskbarRight = 2,
    kTaskbarBottom = 3,
};

struct TaskbarMetrics {
    int width = 0;
    int height = 0;
    int edge = kTaskbarBottom;
};

// The taskbar beside `workArea` on a `screenWidth` x `screenHeight` primary screen; false when the
// work area fills the screen (no taskbar, or one that hides itself). The left edge is tested
// first, then the top, the right and the bottom.
[[nodiscard]] bool TaskbarMetricsOf(const RECT& workArea, int screenWidth, int screenHeight, TaskbarMetrics& metrics);

// A rectangle around the taskbar, twice its size and reaching one pixel past its inner edge; the
// empty rectangle without a taskbar.
[[nodiscard]] RECT TaskbarRectInflatedOf(const RECT& workArea, int screenWidth, int screenHeight);

// The same for this machine's work area and primary screen. Without a taskbar nothing is
// written, so callers set the edge to -1 beforehand.
void GetWorkAreaMetrics(int& width, int& height, int& edge);
void GetDesktopRectInflated(RECT& rect);

}  // namespace rz
