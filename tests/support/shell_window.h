// Under Wine a desktop may have no shell window, and programs are started as the desktop user
// through it; the test process then offers a window of its own as the shell's.
#pragma once

#include "common/lazy_library.h"
#include "common/win.h"

#include <gtest/gtest.h>

namespace rz::test {

inline void EnsureShellWindow() {
    if (::GetShellWindow()) return;
    static HWND window = ::CreateWindowExW(0, L"STATIC", L"shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                           ::GetModuleHandleW(nullptr), nullptr);
    const auto setShellWindow = LoadedModuleProc<BOOL(WINAPI*)(HWND)>(L"user32.dll", "SetShellWindow");
    ASSERT_NE(setShellWindow, nullptr);
    ASSERT_TRUE(setShellWindow(window));
    ASSERT_EQ(::GetShellWindow(), window);
}

}  // namespace rz::test
