// bench_floor.exe FPS: the floor against which the ball is measured. One bare layered window of the
// ball's size, at the ball's place, whose content changes and is handed to UpdateLayeredWindow FPS
// times a second while it is shown; hidden, it draws nothing. It runs until it is closed.
#include "common/handle.h"
#include "common/win.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr UINT_PTR kFrameTimer = 1;

struct Floor {
    HWND window = nullptr;
    rz::UniqueDc dc;
    rz::UniqueBitmap bitmap;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    UINT frameMs = 40;
    int frame = 0;
    bool timing = false;
};
Floor g_floor;

// A band that moves down one line a frame: every frame differs from the last.
void DrawFrame() {
    const int band = g_floor.frame++ % kHeight;
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t pixel = std::abs(y - band) < 8 ? 0xFF3BA0F2u : 0x80202020u;
        for (int x = 0; x < kWidth; ++x) g_floor.bits[y * kWidth + x] = pixel;
    }
    POINT origin = {};
    SIZE size = {kWidth, kHeight};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(g_floor.window, nullptr, nullptr, &size, g_floor.dc.get(), &origin, 0, &blend, ULW_ALPHA);
}

void SetTiming(bool on) {
    if (on == g_floor.timing) return;
    g_floor.timing = on;
    if (on)
        ::SetTimer(g_floor.window, kFrameTimer, g_floor.frameMs, nullptr);
    else
        ::KillTimer(g_floor.window, kFrameTimer);
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kFrameTimer) DrawFrame();
            return 0;
        case WM_WINDOWPOSCHANGED: {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (position->flags & SWP_HIDEWINDOW) SetTiming(false);
            if (position->flags & SWP_SHOWWINDOW) SetTiming(true);
            return 0;
        }
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int fps = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 25;
    g_floor.frameMs = fps > 0 ? static_cast<UINT>(1000 / fps) : 40;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &FloorProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BenchFloor";
    ::RegisterClassW(&windowClass);
    RECT workArea = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    g_floor.window = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"BenchFloor", L"", WS_POPUP,
                                       workArea.right - 350, workArea.bottom - 295, kWidth, kHeight, nullptr, nullptr,
                                       windowClass.hInstance, nullptr);
    if (!g_floor.window) return 1;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    g_floor.dc.reset(::CreateCompatibleDC(nullptr));
    g_floor.bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!g_floor.dc || !g_floor.bitmap) return 1;
    g_floor.bits = static_cast<uint32_t*>(bits);
    g_floor.old = ::SelectObject(g_floor.dc.get(), g_floor.bitmap.get());

    DrawFrame();
    ::ShowWindow(g_floor.window, SW_SHOWNOACTIVATE);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    ::SelectObject(g_floor.dc.get(), g_floor.old);
    return 0;
}
