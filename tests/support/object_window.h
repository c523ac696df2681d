// A plain top-level window whose messages go to an object of the test: the object's address is the
// window's user data, where its window procedure finds it again with ObjectOfWindow.
#pragma once

#include "common/win.h"

namespace rz::test {

// Registers `className` with `proc` (a second registration of the name is harmless) and creates the
// window at `rect` (left, top, width, height) with `object` as its user data.
inline HWND CreateObjectWindow(const wchar_t* className, WNDPROC proc, void* object, DWORD style = WS_POPUP,
                               DWORD exStyle = 0, RECT rect = {0, 0, 10, 10}) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    ::RegisterClassW(&windowClass);
    const HWND window = ::CreateWindowExW(exStyle, className, L"", style, rect.left, rect.top, rect.right, rect.bottom,
                                          nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window) ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    return window;
}

// The object CreateObjectWindow gave `window`; null before it was set.
template <typename T>
[[nodiscard]] T* ObjectOfWindow(HWND window) {
    return reinterpret_cast<T*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace rz::test
