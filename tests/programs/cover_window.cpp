// A window of another program for the ball's keep-on-top tests: a top-most window at the
// rectangle its command line gives ("left top right bottom"). It prints "ready" once the window
// shows and stays until it is ended.
#include "common/win.h"

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) return 2;
    const int left = _wtoi(argv[1]);
    const int top = _wtoi(argv[2]);
    const int right = _wtoi(argv[3]);
    const int bottom = _wtoi(argv[4]);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"CoverWindow";
    if (!::RegisterClassW(&windowClass)) return 3;
    const HWND window =
        ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"CoverWindow", L"cover", WS_POPUP | WS_VISIBLE, left, top,
                          right - left, bottom - top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
}
