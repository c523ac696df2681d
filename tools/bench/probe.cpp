// bench_probe.exe: what the bench asks of a running program, found by its executable's name.
//   first-frame NAME       milliseconds from the program's start until a window of it is on screen
//   fps NAME SECONDS       how often the content of that window changes, in changes a second
//   hide-setting NAME      switches the ball off by its show setting and waits until it is hidden
//   hide-window NAME       hides the window itself and waits until it is hidden
//   show-tip NAME TIP      asks the tip manager of that program for the tip: milliseconds from the
//                          call until a new window of the program is visible, and until the
//                          screen under it first changes
// Each prints one number (or "hidden") and exits 0; 1 when the program or its window is not found.
#include "common/ball_commands.h"
#include "common/handle.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/win.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr ULONGLONG kFindMs = 60000;

DWORD FindProcess(const wchar_t* name) {
    const ULONGLONG deadline = ::GetTickCount64() + kFindMs;
    do {
        rz::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32W entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
             more = ::Process32NextW(snapshot.get(), &entry))
            if (::lstrcmpiW(entry.szExeFile, name) == 0) return entry.th32ProcessID;
        ::Sleep(2);
    } while (::GetTickCount64() < deadline);
    return 0;
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK StopAtVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !::IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND VisibleWindowOf(DWORD processId) {
    WindowSearch search{processId, nullptr};
    ::EnumWindows(&StopAtVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindow(DWORD processId, ULONGLONG limitMs) {
    const ULONGLONG deadline = ::GetTickCount64() + limitMs;
    do {
        if (const HWND window = VisibleWindowOf(processId)) return window;
        ::Sleep(1);
    } while (::GetTickCount64() < deadline);
    return nullptr;
}

ULONGLONG FileTimeMs(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 10000;
}

int FirstFrame(DWORD processId) {
    rz::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    FILETIME created, ended, kernel, user;
    if (!process || !::GetProcessTimes(process.get(), &created, &ended, &kernel, &user)) return 1;
    if (!WaitForWindow(processId, kFindMs)) return 1;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    std::printf("%llu\n", FileTimeMs(now) - FileTimeMs(created));
    return 0;
}

// A checksum of what the screen shows where the window is.
uint64_t ScreenSum(HDC screen, HDC memory, const RECT& rect, const uint32_t* bits, size_t count) {
    ::BitBlt(memory, 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left, rect.top, SRCCOPY);
    uint64_t sum = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i) sum = (sum ^ bits[i]) * 1099511628211ull;
    return sum;
}

int ChangesPerSecond(DWORD processId, int seconds) {
    const HWND window = WaitForWindow(processId, kFindMs);
    RECT rect = {};
    if (!window || !::GetWindowRect(window, &rect)) return 1;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC screen = ::GetDC(nullptr);
    rz::UniqueDc memory(::CreateCompatibleDC(screen));
    rz::UniqueBitmap bitmap(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HGDIOBJ old = ::SelectObject(memory.get(), bitmap.get());
    const auto* pixels = static_cast<const uint32_t*>(bits);
    const size_t count = static_cast<size_t>(width) * height;
    int changes = 0;
    uint64_t last = ScreenSum(screen, memory.get(), rect, pixels, count);
    const ULONGLONG start = ::GetTickCount64(), end = start + seconds * 1000ull;
    while (::GetTickCount64() < end) {
        const uint64_t sum = ScreenSum(screen, memory.get(), rect, pixels, count);
        if (sum != last) ++changes;
        last = sum;
        ::Sleep(2);
    }
    ::SelectObject(memory.get(), old);
    ::ReleaseDC(nullptr, screen);
    std::printf("%.1f\n", changes * 1000.0 / static_cast<double>(::GetTickCount64() - start));
    return 0;
}

int Hide(DWORD processId, bool bySetting) {
    const HWND window = WaitForWindow(processId, kFindMs);
    if (!window) return 1;
    if (bySetting)
        rz::WriteBallShowSetting(0);
    else
        ::ShowWindowAsync(window, SW_HIDE);
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    while (::IsWindowVisible(window)) {
        if (::GetTickCount64() > deadline) return 1;
        ::Sleep(5);
    }
    std::printf("hidden\n");
    return 0;
}

BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->first && ::IsWindowVisible(window)) search->second.push_back(window);
    return TRUE;
}

std::vector<HWND> VisibleWindowsOf(DWORD processId) {
    std::pair<DWORD, std::vector<HWND>> search{processId, {}};
    ::EnumWindows(&CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

int ShowTip(DWORD processId, const wchar_t* tipName) {
    if (!WaitForWindow(processId, kFindMs)) return 1;
    const std::vector<HWND> before = VisibleWindowsOf(processId);
    KPellixIpcCall call(L"KFloatTipMgr");
    call.SetString(L"tipname", tipName);
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    const auto elapsedMs = [&] {
        ::QueryPerformanceCounter(&now);
        return double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    };
    if (call.Call(L"ShowTip") != 0) return 1;
    HWND tip = nullptr;
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    while (!tip) {
        for (HWND window : VisibleWindowsOf(processId))
            if (std::find(before.begin(), before.end(), window) == before.end()) tip = window;
        if (!tip && ::GetTickCount64() > deadline) return 1;
        if (!tip) ::Sleep(1);
    }
    const double visibleMs = elapsedMs();
    // The screen under the window, until the card on it first shows.
    RECT rect{};
    ::GetWindowRect(tip, &rect);
    const HDC screen = ::GetDC(nullptr);
    const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const COLORREF under = ::GetPixel(screen, middle.x, middle.y);
    double drawnMs = -1;
    while (::GetTickCount64() < deadline) {
        if (::GetPixel(screen, middle.x, middle.y) != under) {
            drawnMs = elapsedMs();
            break;
        }
        ::Sleep(1);
    }
    ::ReleaseDC(nullptr, screen);
    std::printf("%.1f %.1f\n", visibleMs, drawnMs);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_probe first-frame|fps|hide-setting|hide-window|show-tip NAME [SECONDS|TIP]\n");
        return 2;
    }
    const std::wstring what = argv[1];
    const DWORD processId = FindProcess(argv[2]);
    if (!processId) return 1;
    if (what == L"first-frame") return FirstFrame(processId);
    if (what == L"fps") return ChangesPerSecond(processId, argc > 3 ? std::wcstol(argv[3], nullptr, 10) : 5);
    if (what == L"hide-setting") return Hide(processId, true);
    if (what == L"hide-window") return Hide(processId, false);
    if (what == L"show-tip" && argc > 3) return ShowTip(processId, argv[3]);
    return 2;
}
