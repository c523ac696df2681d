#include "glidepad/taskbar_metrics.h"

namespace rz {

namespace {

struct PrimaryScreen {
    RECT workArea{};
    int width = 0;
    int height = 0;
};

PrimaryScreen ReadPrimaryScreen() {
    PrimaryScreen screen;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen.workArea, 0);
    screen.width = ::GetSystemMetrics(SM_CXSCREEN);
    screen.height = ::GetSystemMetrics(SM_CYSCREEN);
    return screen;
}

}  // namespace

bool TaskbarMetricsOf(const RECT& workArea, int screenWidth, int screenHeight, TaskbarMetrics& metrics) {
    if (workArea.left != 0) {
        metrics = {workArea.left - workArea.right + screenWidth, screenHeight, kTaskbarLeft};
    } else if (workArea.top != 0) {
        metrics = {screenWidth, workArea.top - workArea.bottom + screenHeight, kTaskbarTop};
    } else if (workArea.right != screenWidth) {
        metrics = {screenWidth - workArea.right, screenHeight, kTaskbarRight};
    } else if (workArea.bottom != screenHeight) {
        metrics = {screenWidth, screenHeight - workArea.bottom, kTaskbarBottom};
    } else {
        return false;
    }
    return true;
}

RECT TaskbarRectInflatedOf(const RECT& workArea, int screenWidth, int screenHeight) {
    const LONG w = screenWidth;
    const LONG h = screenHeight;
    const RECT& a = workArea;
    if (a.left != 0) return {0, 0, 2 * (a.left - a.right + 1 + w), 2 * h};
    if (a.top != 0) return {0, 0, 2 * w, 2 * (a.top - a.bottom + 1 + h)};
    if (a.right != w) return {a.right - 1, 0, a.right - 1 + 2 * (w - a.right), 2 * h};
    if (a.bottom != h) return {0, a.bottom - 1, 2 * w, a.bottom - 1 + 2 * (h - a.bottom)};
    return {0, 0, 0, 0};
}

void GetWorkAreaMetrics(int& width, int& height, int& edge) {
    const PrimaryScreen screen = ReadPrimaryScreen();
    TaskbarMetrics metrics;
    if (!TaskbarMetricsOf(screen.workArea, screen.width, screen.height, metrics)) return;
    width = metrics.width;
    height = metrics.height;
    edge = metrics.edge;
}

void GetDesktopRectInflated(RECT& rect) {
    const PrimaryScreen screen = ReadPrimaryScreen();
    rect = TaskbarRectInflatedOf(screen.workArea, screen.width, screen.height);
}

}  // namespace rz
