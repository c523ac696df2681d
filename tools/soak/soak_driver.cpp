// soak_driver.exe: the soak's host. It loads kglidepad.dll from a suite folder as the tray host does
// (its export, its tray plug-in, Start, Stop, Release, unload) and works it hard, the same way for
// the same seed:
//   soak_driver lifecycle SUITE SEED ROUNDS   rounds of load, start, stop, release and unload, each
//                                             stopped at a moment the seed picks: at once, during
//                                             a tip, a download, a query or a drag
//   soak_driver opens SUITE SEED COUNT [KIND] tips, the right-click menu, the settings centre and
//                                             the skin centre opened and closed COUNT times; the
//                                             handles, GDI objects and private memory on the way
//                                             (KIND 0 to 3: tips, menus, settings or skin centres alone)
//   soak_driver bare SUITE                    one start, a tip, the menu and both centres, and a
//                                             stop, for a suite with pieces missing: the ball and
//                                             the windows may stay away, the stop must be clean
// SUITE ends in a backslash. Each round has a time limit; a round over it, a crash, a thread left
// behind or a window that does not come ends the program with a line that says so and exit code 1.
#include "common/handle.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/thread_wait.h"
#include "plugin_module.h"

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the ball's window answers to, as its message map has them.
constexpr UINT kOpenPanelMessage = 0x801C;  // lParam 0: the settings centre
constexpr UINT_PTR kWeatherPackageTimer = 47;
// The right-click menu's skin centre row: five rows of 27 pixels lie below it whatever rows the
// machine has above, and a 6-pixel margin below them.
constexpr int kSkinCentreRowAboveBottom = 6 * 27 + 6 - 13;

constexpr DWORD kRoundLimitMs = 60000;
constexpr DWORD kWindowLimitMs = 20000;
constexpr DWORD kThreadsGoneMs = 10000;

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}
void Print(const std::wstring& line) { Print(rz::WideToUtf8(line)); }

[[noreturn]] void Fail(const std::wstring& why) {
    Print(L"FAILED: " + why);
    std::fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), 1);
    std::abort();
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    Print(rz::Format(L"FAILED: crash, exception %08x at %p", info->ExceptionRecord->ExceptionCode,
                     info->ExceptionRecord->ExceptionAddress));
    ::TerminateProcess(::GetCurrentProcess(), 2);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Ends the program when a round runs past its limit: a hang is reported, never waited out.
class Watchdog {
public:
    Watchdog() {
        m_thread = std::thread([this] {
            for (;;) {
                const DWORD wait = ::WaitForSingleObject(m_changed.get(), 200);
                if (m_quit) return;
                if (wait == WAIT_TIMEOUT && m_deadline && ::GetTickCount64() > m_deadline)
                    Fail(L"no end within " + std::to_wstring(kRoundLimitMs / 1000) + L" s: " + m_label);
            }
        });
    }
    ~Watchdog() {
        m_quit = true;
        ::SetEvent(m_changed.get());
        m_thread.join();
    }
    void Arm(const std::wstring& label) {
        m_label = label;
        m_deadline = ::GetTickCount64() + kRoundLimitMs;
    }
    void Disarm() { m_deadline = 0; }

private:
    rz::UniqueHandle m_changed{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::atomic<ULONGLONG> m_deadline{0};
    std::atomic<bool> m_quit{false};
    std::wstring m_label;
    std::thread m_thread;
};

template <typename Condition>
bool WaitUntil(Condition condition, DWORD limitMs) {
    const ULONGLONG deadline = ::GetTickCount64() + limitMs;
    while (!condition()) {
        if (::GetTickCount64() > deadline) return false;
        // Served while waiting: calls into this thread's windows must not stall.
        (void)rz::WaitServingMessages(::GetCurrentThread(), 10);
    }
    return true;
}

// ---- What the process holds ----------------------------------------------------------------

// The soak's own window that a closing click goes to (see Elsewhere below); not the module's.
HWND g_elsewhere = nullptr;

BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->first && window != g_elsewhere && ::IsWindowVisible(window)) search->second.push_back(window);
    return TRUE;
}

std::vector<HWND> VisibleWindows() {
    std::pair<DWORD, std::vector<HWND>> search{::GetCurrentProcessId(), {}};
    ::EnumWindows(&CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// A visible window of this process that is not among `before`.
HWND NewWindow(const std::vector<HWND>& before) {
    for (HWND window : VisibleWindows())
        if (std::find(before.begin(), before.end(), window) == before.end()) return window;
    return nullptr;
}

// A window's class and place, for the log.
std::wstring Describe(HWND window) {
    wchar_t name[128] = {};
    ::GetClassNameW(window, name, 128);
    RECT r{};
    ::GetWindowRect(window, &r);
    return rz::Format(L"%s at %d,%d %dx%d", name, static_cast<int>(r.left), static_cast<int>(r.top),
                      static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

// The private resident memory of this process in MB, as the system below Wine counts it: the soak
// script answers a request file in the folder SOAK_SAMPLES names. -1 when nobody answers.
double PrivateMbFromOutside() {
    const wchar_t* folder = _wgetenv(L"SOAK_SAMPLES");
    if (!folder || !*folder) return -1;
    const std::wstring request = std::wstring(folder) + L"sample.want";
    const std::wstring answer = std::wstring(folder) + L"sample.mb";
    ::DeleteFileW(answer.c_str());
    if (!rz::UniqueFile(::CreateFileW(request.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)))
        return -1;
    double mb = -1;
    (void)WaitUntil(
        [&] {
            rz::UniqueFile file(
                ::CreateFileW(answer.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            if (!file) return false;
            char text[64] = {};
            DWORD read = 0;
            if (!::ReadFile(file.get(), text, sizeof text - 1, &read, nullptr) || read == 0) return false;
            mb = std::atof(text);
            return true;
        },
        10000);
    ::DeleteFileW(answer.c_str());
    return mb;
}

struct Holdings {
    int handles = 0;
    int gdiObjects = 0;
    double privateMb = -1;
    int threads = 0;
};

// Counted by what answers: the system's own counts are not to be trusted everywhere.
Holdings Count() {
    Holdings h;
    DWORD flags = 0;
    for (uintptr_t value = 4; value < 65536; value += 4)
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++h.handles;
    for (uintptr_t value = 1; value < 65536; ++value)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0) ++h.gdiObjects;
    h.threads = ombrel::CountProcessThreads();
    h.privateMb = PrivateMbFromOutside();
    return h;
}

// Two counts that show nothing still on its way out.
constexpr double kSettledMb = 0.3;
constexpr int kMostCounts = 20;
bool Agree(const Holdings& a, const Holdings& b) {
    if (a.handles != b.handles || a.gdiObjects != b.gdiObjects || a.threads != b.threads) return false;
    return a.privateMb < 0 || b.privateMb < 0 || std::abs(a.privateMb - b.privateMb) <= kSettledMb;
}

// The holdings once the last closing has run its course. A window is hidden before the module's
// threads release its page and pictures, and a count taken at that moment can hold megabytes that
// are gone a few milliseconds later: counted again until two counts in a row agree, each count
// taking long enough that the next comes after a pause.
Holdings SettledCount() {
    Holdings last = Count();
    for (int more = 0; more < kMostCounts; ++more) {
        const Holdings next = Count();
        if (Agree(last, next)) return next;
        last = next;
    }
    return last;
}

// ---- Input, as the user gives it -------------------------------------------------------------

void MouseAt(int x, int y) { ::SetCursorPos(x, y); }
void MouseButton(DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof input);
}
void Click(int x, int y, DWORD down, DWORD up) {
    MouseAt(x, y);
    MouseButton(down);
    MouseButton(up);
}
POINT MiddleOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The middle of the ball itself, which its window holds with room for the tail, as the ball
// answers once it serves its calls; the window's middle when it does not answer in time.
POINT BallMiddle(HWND ball) {
    RECT content{};
    const bool answered = WaitUntil(
        [&] {
            KPellixIpcCall call(L"KSmallGlidePad");
            call.SetInt(L"soak", 1);
            if (call.Call(L"GetSmallGlidePadRealRect") != 0) return false;
            content = {call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
            return content.right > content.left && content.bottom > content.top;
        },
        kWindowLimitMs);
    if (!answered) return MiddleOf(ball);
    return {(content.left + content.right) / 2, (content.top + content.bottom) / 2};
}

// ---- The module --------------------------------------------------------------------------

std::wstring g_suite;

void RegisterSuite() {
    rz::KRegKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, false)) Fail(L"the suite's key cannot be written");
    const auto bytes = static_cast<DWORD>((g_suite.size() + 1) * sizeof(wchar_t));
    if (::RegSetValueExW(key.Get(), L"ProgramPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(g_suite.c_str()), bytes) !=
        ERROR_SUCCESS)
        Fail(L"the suite's folder cannot be registered");
}

struct NoEvents {
    int32_t OnEvent(const wchar_t*, pellix::IParamBag*, int32_t) { return 0; }
};

// What a host that uses the messaging library has running before it loads the module: the
// library's event endpoint lives as long as the process once anything listened.
void WarmUpMessaging() {
    NoEvents listener;
    if (SubscribeIpcEvent(L"SoakWarmUp", &listener, &NoEvents::OnEvent))
        UnsubscribeIpcEvent(L"SoakWarmUp", &listener, &NoEvents::OnEvent);
    KPellixIpcCall nobody(L"SoakNobody");
    (void)nobody.Call(L"Nothing");
}

void Load(ombrel::PluginModule& module) {
    std::wstring failure;
    if (!module.Load(g_suite + L"kglidepad.dll", failure)) Fail(failure);
}

HWND WaitForBall(DWORD limitMs) {
    HWND ball = nullptr;
    (void)WaitUntil([&] { return (ball = NewWindow({})) != nullptr; }, limitMs);
    return ball;
}

int ShowTip(int softId) {
    KPellixIpcCall call(L"KFloatTipMgr");
    call.SetString(L"tipname", L"high_cpu_process_tip");
    KPellixParams param;
    if (param.Bag()) {
        param.Bag()->SetInt(L"softid", softId);
        param.Bag()->SetString(L"softname", L"soak");
        param.Bag()->SetInt(L"cpuusage", 87);
        // As the user asks for it: no wait between two of the same tip.
        param.Bag()->SetInt(L"activetrigger", 1);
        call.SetString(L"param", param.Bag()->ToText());
    }
    return call.Call(L"ShowTip");
}

void CloseTip() {
    KPellixIpcCall call(L"KFloatTipMgr");
    call.SetString(L"tipname", L"high_cpu_process_tip");
    (void)call.Call(L"CloseTip");
}

// Leaves the process with the threads it had before the module; the count it came down to.
int ThreadsAfterUnload(int before) {
    int now = 0;
    (void)WaitUntil([&] { return (now = ombrel::CountProcessThreads()) <= before; }, kThreadsGoneMs);
    return now;
}

// ---- Lifecycle rounds ----------------------------------------------------------------------

enum class Moment { AtOnce, Tip, Download, Query, Drag };
constexpr const wchar_t* kMomentNames[] = {L"at-once", L"tip", L"download", L"query", L"drag"};

int Lifecycle(unsigned seed, int rounds) {
    std::mt19937 random(seed);
    Watchdog watchdog;
    WarmUpMessaging();
    const int threadsBefore = ombrel::CountProcessThreads();
    int worstStopMs = 0;
    int counts[5] = {};
    for (int round = 1; round <= rounds; ++round) {
        const auto moment = static_cast<Moment>(random() % 5);
        const DWORD delayMs = random() % 400;
        const std::wstring label =
            rz::Format(L"round %d (%s, %u ms)", round, kMomentNames[int(moment)], static_cast<unsigned>(delayMs));
        watchdog.Arm(label);
        ++counts[int(moment)];
        ombrel::PluginModule module;
        Load(module);
        std::atomic<bool> querying{false};
        std::atomic<int> answered{0};
        std::thread query;
        bool dragging = false;
        // What the moment shows of itself: the tip's answer, the queries answered, the ball moved.
        std::wstring seen;
        if (moment != Moment::AtOnce) {
            const HWND ball = WaitForBall(kWindowLimitMs);
            if (!ball) Fail(label + L": the ball did not show");
            switch (moment) {
                case Moment::Tip:
                    seen = rz::Format(L", ShowTip answered %d", ShowTip(1000 + round));
                    break;
                case Moment::Download:
                    // The weather package's download starts when its timer fires.
                    ::PostMessageW(ball, WM_TIMER, kWeatherPackageTimer, 0);
                    break;
                case Moment::Query:
                    querying = true;
                    query = std::thread([&] {
                        while (querying) {
                            KPellixIpcCall call(L"KSmallGlidePad");
                            call.SetInt(L"soak", 1);
                            if (call.Call(L"GetGlidePadStatus") == 0)
                                ++answered;
                            else
                                ::Sleep(1);
                        }
                    });
                    // The ball serves its calls a little after it shows.
                    if (!WaitUntil([&] { return answered > 0; }, kWindowLimitMs))
                        Fail(label + L": the ball answered no query");
                    break;
                case Moment::Drag: {
                    const POINT middle = BallMiddle(ball);
                    RECT start{};
                    ::GetWindowRect(ball, &start);
                    MouseAt(middle.x, middle.y);
                    MouseButton(MOUSEEVENTF_LEFTDOWN);
                    dragging = true;
                    for (int step = 1; step <= 8; ++step) {
                        MouseAt(middle.x - step * 6, middle.y + step * 4);
                        (void)WaitUntil([] { return false; }, 5);
                    }
                    // The button stays down: the stop comes during the drag.
                    const bool moved = WaitUntil(
                        [&] {
                            RECT now{};
                            ::GetWindowRect(ball, &now);
                            return now.left != start.left || now.top != start.top;
                        },
                        2000);
                    seen = moved ? L", the ball moved" : L", the ball stayed";
                    break;
                }
                case Moment::AtOnce:
                    break;
            }
            (void)WaitUntil([] { return false; }, delayMs);
        }
        const DWORD stopMs = module.Unload();
        querying = false;
        if (query.joinable()) query.join();
        if (dragging) MouseButton(MOUSEEVENTF_LEFTUP);
        if (moment == Moment::Query) seen = rz::Format(L", %d queries answered", answered.load());
        worstStopMs = std::max<int>(worstStopMs, int(stopMs));
        const int threadsAfter = ThreadsAfterUnload(threadsBefore);
        Print(rz::Format(L"%s%s: Stop %u ms, threads %d before, %d after", label.c_str(), seen.c_str(), stopMs,
                         threadsBefore, threadsAfter));
        if (threadsAfter > threadsBefore) Fail(label + L": threads left behind");
        if (!VisibleWindows().empty()) Fail(label + L": a window stayed");
        watchdog.Disarm();
    }
    Print(
        rz::Format(L"lifecycle: %d rounds (at once %d, tip %d, download %d, query %d, drag %d), worst Stop %d ms, "
                   L"no crash, no hang, no thread left",
                   rounds, counts[0], counts[1], counts[2], counts[3], counts[4], worstStopMs));
    return 0;
}

// ---- Openings and closings -----------------------------------------------------------------

// A click elsewhere closes the menu as it takes the activation away. It goes to a plain window of
// the soak's own thread in the top left corner, away from every window the module shows, which
// takes the foreground when it is pressed, as another program's window would. Not to the desktop:
// under Wine the desktop's thread can be left naming its own window the active one while a window
// of the module holds the foreground (seen in long runs, after a desktop click that closed a menu
// and the next window that the module showed); a click on the desktop then moves the activation
// nowhere, for the rest of the session, and every menu after it stays open.
constexpr RECT kElsewhereRect{0, 0, 48, 48};
constexpr POINT kElsewhere{(kElsewhereRect.left + kElsewhereRect.right) / 2,
                           (kElsewhereRect.top + kElsewhereRect.bottom) / 2};
constexpr DWORD kAnswerLimitMs = 1000;

LRESULT CALLBACK ElsewhereProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) ::SetForegroundWindow(window);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// On a thread of its own, with its own message loop: the soak's main thread serves only sent
// messages while it waits, and a pressed window must see its press.
class Elsewhere {
public:
    Elsewhere() {
        rz::UniqueHandle ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!ready) Fail(L"the window for clicks elsewhere could not be made");
        m_thread = std::thread([this, event = ready.get()] {
            WNDCLASSEXW type{};
            type.cbSize = sizeof type;
            type.lpfnWndProc = &ElsewhereProc;
            type.hInstance = ::GetModuleHandleW(nullptr);
            type.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
            type.lpszClassName = L"SoakElsewhere";
            ::RegisterClassExW(&type);
            const HWND window = ::CreateWindowExW(
                WS_EX_TOOLWINDOW, type.lpszClassName, L"", WS_POPUP | WS_VISIBLE, kElsewhereRect.left,
                kElsewhereRect.top, kElsewhereRect.right - kElsewhereRect.left,
                kElsewhereRect.bottom - kElsewhereRect.top, nullptr, nullptr, type.hInstance, nullptr);
            m_threadId = ::GetCurrentThreadId();
            g_elsewhere = window;
            ::SetEvent(event);
            if (!window) return;
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
            ::DestroyWindow(window);
        });
        (void)::WaitForSingleObject(ready.get(), INFINITE);
        if (!g_elsewhere) {
            m_thread.join();
            Fail(L"the window for clicks elsewhere could not be made");
        }
    }
    ~Elsewhere() {
        ::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
        g_elsewhere = nullptr;
    }
    Elsewhere(const Elsewhere&) = delete;
    Elsewhere& operator=(const Elsewhere&) = delete;

private:
    std::thread m_thread;
    DWORD m_threadId = 0;
};

// What a click at `at` meets, whose window it is and whether its thread answers, and which window
// has the foreground: what decides whether a click elsewhere takes the activation.
std::wstring DescribeActivation(POINT at) {
    auto whose = [](HWND window) {
        if (!window) return std::wstring(L"none");
        DWORD process = 0;
        const DWORD thread = ::GetWindowThreadProcessId(window, &process);
        DWORD_PTR answer = 0;
        const bool answers =
            ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &answer) != 0;
        GUITHREADINFO state{};
        state.cbSize = sizeof state;
        const bool known = ::GetGUIThreadInfo(thread, &state) != 0;
        return rz::Format(L"%s%s of process %lu, %s, its thread's active window %s", Describe(window).c_str(),
                          ::IsWindowVisible(window) ? L"" : L" (hidden)", static_cast<unsigned long>(process),
                          answers ? L"answering" : L"not answering",
                          !known              ? L"unknown"
                          : !state.hwndActive ? L"none"
                                              : Describe(state.hwndActive).c_str());
    };
    return L"; under the click elsewhere: " + whose(::WindowFromPoint(at)) + L"; foreground: " +
           whose(::GetForegroundWindow());
}

enum class Opening { Tip, Menu, SettingsCentre, SkinCentre };
constexpr const wchar_t* kOpeningNames[] = {L"tip", L"menu", L"settings centre", L"skin centre"};

// Waits for a window of this process that `before` does not hold; null when none comes.
HWND WaitNewWindow(const std::vector<HWND>& before) {
    HWND found = nullptr;
    (void)WaitUntil([&] { return (found = NewWindow(before)) != nullptr; }, kWindowLimitMs);
    return found;
}

bool WaitOnlyBall(HWND ball) {
    return WaitUntil(
        [&] {
            const auto windows = VisibleWindows();
            return windows.size() == 1 && windows[0] == ball;
        },
        kWindowLimitMs);
}

// The menu, once it has the activation: it closes when it loses it, so a click elsewhere before
// then would leave it open, for a user as for the soak.
HWND OpenMenu(HWND ball, const std::vector<HWND>& before) {
    const POINT middle = BallMiddle(ball);
    Click(middle.x, middle.y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    const HWND menu = WaitNewWindow(before);
    if (menu) (void)WaitUntil([&] { return ::GetForegroundWindow() == menu; }, kWindowLimitMs);
    return menu;
}

// After a failed opening, back to the ball alone as a user would get there, so that one failure
// is counted once: the ball clicked into the foreground (an open menu closes when it loses the
// activation), the tip asked to close, every other window closed.
void Recover(HWND ball) {
    ::SetForegroundWindow(ball);
    CloseTip();
    if (WaitOnlyBall(ball)) return;
    for (HWND window : VisibleWindows())
        if (window != ball) ::PostMessageW(window, WM_CLOSE, 0, 0);
    (void)WaitOnlyBall(ball);
}

// One opening and closing; false, with what went wrong, when the window did not come or go.
bool OpenAndClose(Opening what, HWND ball, int index, std::wstring& trouble) {
    const std::vector<HWND> before = VisibleWindows();
    HWND opened = nullptr;
    switch (what) {
        case Opening::Tip: {
            const int answer = ShowTip(5000 + index);
            if (answer != 0) {
                trouble = rz::Format(L"ShowTip answered %d", answer);
                return false;
            }
            opened = WaitNewWindow(before);
            if (opened) CloseTip();
            break;
        }
        case Opening::Menu:
            opened = OpenMenu(ball, before);
            // A click elsewhere takes the activation, which closes the menu.
            if (opened) Click(kElsewhere.x, kElsewhere.y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
            break;
        case Opening::SettingsCentre:
            ::PostMessageW(ball, kOpenPanelMessage, 0, 0);
            opened = WaitNewWindow(before);
            if (opened) ::PostMessageW(opened, WM_CLOSE, 0, 0);
            break;
        case Opening::SkinCentre: {
            const HWND menu = OpenMenu(ball, before);
            if (!menu) break;
            RECT r{};
            ::GetWindowRect(menu, &r);
            std::vector<HWND> withMenu = before;
            withMenu.push_back(menu);
            // Its sub-menus may show beside it; the centre is the window that outlives the menu.
            Click(r.left + 60, r.bottom - kSkinCentreRowAboveBottom, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
            (void)WaitUntil(
                [&] {
                    const HWND candidate = NewWindow(withMenu);
                    if (candidate && !::IsWindowVisible(menu)) opened = candidate;
                    return opened != nullptr;
                },
                kWindowLimitMs);
            if (opened) ::PostMessageW(opened, WM_CLOSE, 0, 0);
            if (!opened && ::IsWindowVisible(menu))
                Click(kElsewhere.x, kElsewhere.y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
            break;
        }
    }
    if (!opened) {
        trouble = L"no window came; shown:";
        for (HWND window : VisibleWindows()) trouble += L" " + Describe(window);
        Recover(ball);
        return false;
    }
    if (!WaitOnlyBall(ball)) {
        trouble = L"its window did not go; shown:";
        for (HWND window : VisibleWindows()) trouble += L" " + Describe(window);
        trouble += DescribeActivation(kElsewhere);
        Recover(ball);
        return false;
    }
    return true;
}

std::wstring Row(int done, const Holdings& h) {
    return rz::Format(L"after %5d: handles %5d, GDI objects %5d, private %s MB, threads %d", done, h.handles,
                      h.gdiObjects, h.privateMb < 0 ? L"n/a" : rz::Format(L"%.1f", h.privateMb).c_str(), h.threads);
}

// `only`, when 0 to 3, opens that kind alone.
int Opens(unsigned seed, int count, int only) {
    std::mt19937 random(seed);
    Watchdog watchdog;
    WarmUpMessaging();
    const Elsewhere elsewhere;
    ombrel::PluginModule module;
    Load(module);
    const HWND ball = WaitForBall(kWindowLimitMs);
    if (!ball) Fail(L"the ball did not show");
    Print(L"the ball: " + Describe(ball));
    // Samples at each tenth; the first sample is taken once every kind has been opened once.
    const int step = std::max(1, count / 10);
    std::vector<Holdings> samples;
    int done[4] = {}, failed[4] = {};
    for (int index = 1; index <= count; ++index) {
        auto what = static_cast<Opening>(index <= 4 ? index - 1 : random() % 4);
        if (only >= 0 && only < 4) what = static_cast<Opening>(only);
        watchdog.Arm(rz::Format(L"opening %d (%s)", index, kOpeningNames[int(what)]));
        std::wstring trouble;
        if (OpenAndClose(what, ball, index, trouble)) {
            ++done[int(what)];
        } else {
            ++failed[int(what)];
            Print(rz::Format(L"opening %d (%s): %s", index, kOpeningNames[int(what)], trouble.c_str()));
        }
        watchdog.Disarm();
        if (index == 4 || index % step == 0 || index == count) {
            samples.push_back(SettledCount());
            Print(Row(index, samples.back()));
        }
    }
    watchdog.Arm(L"the stop after the openings");
    const DWORD stopMs = module.Unload();
    watchdog.Disarm();
    const int failures = failed[0] + failed[1] + failed[2] + failed[3];
    Print(rz::Format(L"opens: %d (tips %d, menus %d, settings centres %d, skin centres %d), %d failed; Stop %u ms",
                     count, done[0], done[1], done[2], done[3], failures, stopMs));
    // Levelled off: over the second half the holdings grow by no more than a few.
    const Holdings& middle = samples[samples.size() / 2];
    const Holdings& last = samples.back();
    const int handleGrowth = last.handles - middle.handles;
    const int gdiGrowth = last.gdiObjects - middle.gdiObjects;
    const double memoryGrowth = last.privateMb - middle.privateMb;
    Print(rz::Format(L"second half: handles %+d, GDI objects %+d, private %+.1f MB", handleGrowth, gdiGrowth,
                     memoryGrowth));
    bool level = handleGrowth <= 16 && gdiGrowth <= 16 && memoryGrowth <= 4.0;
    if (!level) Print(L"FAILED: the holdings do not level off");
    if (failures * 20 > count) {
        Print(L"FAILED: more than one opening in twenty failed");
        level = false;
    }
    return level ? 0 : 1;
}

// ---- A suite with a piece missing -------------------------------------------------------------

int Bare() {
    Watchdog watchdog;
    WarmUpMessaging();
    // Made before the threads are counted: it stays until the count after the stop.
    const Elsewhere elsewhere;
    const int threadsBefore = ombrel::CountProcessThreads();
    watchdog.Arm(L"the start and stop");
    ombrel::PluginModule module;
    Load(module);
    const HWND ball = WaitForBall(kWindowLimitMs);
    // With a piece missing, what needs it may be refused; it must not crash, hang or leave
    // anything behind.
    std::wstring opened;
    for (int kind = 0; ball && kind < 4; ++kind) {
        watchdog.Arm(rz::Format(L"the %s", kOpeningNames[kind]));
        std::wstring trouble;
        opened += rz::Format(L"%s %s, ", kOpeningNames[kind],
                             OpenAndClose(static_cast<Opening>(kind), ball, kind, trouble) ? L"opened" : L"refused");
    }
    watchdog.Arm(L"the stop");
    const DWORD stopMs = module.Unload();
    const int threadsAfter = ThreadsAfterUnload(threadsBefore);
    watchdog.Disarm();
    Print(rz::Format(L"bare: ball %s, %sStop %u ms, threads %d before, %d after", ball ? L"shown" : L"not shown",
                     opened.c_str(), stopMs, threadsBefore, threadsAfter));
    if (threadsAfter > threadsBefore) Fail(L"threads left behind");
    if (!VisibleWindows().empty()) Fail(L"a window stayed");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ::SetUnhandledExceptionFilter(&ReportCrash);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const std::wstring mode = argc > 2 ? argv[1] : L"";
    if (argc < 3 || (mode != L"bare" && argc < 5)) {
        std::fputs("usage: soak_driver lifecycle|opens SUITE SEED COUNT | soak_driver bare SUITE\n", stderr);
        return 2;
    }
    g_suite = argv[2];
    if (g_suite.back() != L'\\') g_suite += L'\\';
    RegisterSuite();
    if (mode == L"bare") return Bare();
    const auto seed = static_cast<unsigned>(std::wcstoul(argv[3], nullptr, 10));
    const int count = std::max(1, _wtoi(argv[4]));
    if (mode == L"lifecycle") return Lifecycle(seed, count);
    if (mode == L"opens") return Opens(seed, count, argc > 5 ? _wtoi(argv[5]) : -1);
    std::fputs("soak_driver: unknown mode\n", stderr);
    return 2;
}
