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
//   soak_driver bare SUITE                    one start and stop, for a suite with pieces missing:
//                                             the ball may stay away, the stop must be clean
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

BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->first && ::IsWindowVisible(window)) search->second.push_back(window);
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
    // The private resident memory as the operating system below counts it, where it can be read.
    rz::UniqueFile rollup(::CreateFileW(L"Z:\\proc\\self\\smaps_rollup", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    if (rollup) {
        std::string text;
        char buffer[4096];
        DWORD read = 0;
        while (::ReadFile(rollup.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
        double kb = 0;
        for (const char* field : {"Private_Clean:", "Private_Dirty:"}) {
            const size_t at = text.find(field);
            if (at != std::string::npos) kb += std::atof(text.c_str() + at + std::char_traits<char>::length(field));
        }
        if (!text.empty()) h.privateMb = kb / 1024.0;
    }
    return h;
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
                    const POINT middle = MiddleOf(ball);
                    RECT start{};
                    ::GetWindowRect(ball, &start);
                    MouseAt(middle.x, middle.y);
                    MouseButton(MOUSEEVENTF_LEFTDOWN);
                    dragging = true;
                    for (int step = 1; step <= 8; ++step) {
                        MouseAt(middle.x - step * 6, middle.y + step * 4);
                        (void)WaitUntil([] { return false; }, 5);
                    }
                    RECT now{};
                    ::GetWindowRect(ball, &now);
                    seen =
                        (now.left != start.left || now.top != start.top) ? L", the ball moved" : L", the ball stayed";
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
    const POINT middle = MiddleOf(ball);
    Click(middle.x, middle.y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    const HWND menu = WaitNewWindow(before);
    if (menu) (void)WaitUntil([&] { return ::GetForegroundWindow() == menu; }, kWindowLimitMs);
    return menu;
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
            if (opened) Click(4, 4, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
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
            if (!opened && ::IsWindowVisible(menu)) Click(4, 4, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
            break;
        }
    }
    if (!opened) {
        trouble = L"no window came; shown:";
        for (HWND window : VisibleWindows()) trouble += L" " + Describe(window);
        (void)WaitOnlyBall(ball);
        return false;
    }
    if (!WaitOnlyBall(ball)) {
        trouble = L"its window did not go";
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
            samples.push_back(Count());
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
    const int threadsBefore = ombrel::CountProcessThreads();
    watchdog.Arm(L"the start and stop");
    ombrel::PluginModule module;
    Load(module);
    const bool shown = WaitForBall(kWindowLimitMs) != nullptr;
    const DWORD stopMs = module.Unload();
    const int threadsAfter = ThreadsAfterUnload(threadsBefore);
    watchdog.Disarm();
    Print(rz::Format(L"bare: ball %s, Stop %u ms, threads %d before, %d after", shown ? L"shown" : L"not shown", stopMs,
                     threadsBefore, threadsAfter));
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
