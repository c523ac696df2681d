/*
 * A polling thread and the served request methods each write their own inputs under one lock, then
 * call Update, which builds the combined state from them and is where events are set and notices
 * sent. Start needs its events before the thread runs, because the first look may already signal
 * them. Stop silences both sources before it clears the inputs, so that its last Update announces
 * a state nobody can change again.
 */
#include "detect/full_screen_detect.h"

#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/thread_stack.h"

#include <optional>
#include <string>
#include <utility>

namespace game_detect {
namespace {

// What the suite's other processes need of the events: wait on them; the module also sets and
// resets the automatic no-interrupt event.
constexpr DWORD kEventAccess = SYNCHRONIZE | EVENT_MODIFY_STATE;

// Manual reset keeps the event signalled for every waiter until Signal resets it. It starts
// unsignalled, and when another process already holds the name, the call opens that event as it
// stands.
rz::UniqueHandle CreateStateEvent(const wchar_t* name) {
    return rz::UniqueHandle(::CreateEventExW(nullptr, name, CREATE_EVENT_MANUAL_RESET, kEventAccess));
}

void Signal(const rz::UniqueHandle& event, bool on) {
    // Stop runs Update even when Start never made the events, so an empty handle has to be
    // accepted.
    if (!event) return;
    if (on) {
        ::SetEvent(event.get());
    } else {
        ::ResetEvent(event.get());
    }
}

// The limited query right is enough to read the image path and is granted for more processes than
// full query access. On failure the path is empty, and the window still counts as full screen,
// only without a name.
std::wstring ProcessPath(DWORD pid) {
    rz::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return {};
    wchar_t path[MAX_PATH] = {};
    // Goes in as the buffer's length and comes back as the number of characters written, without
    // the terminator.
    DWORD size = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
    return std::wstring(path, size);
}

// "C:\Games\play.v2.exe" gives "play.v2": only the last extension goes. A name whose only dot
// comes first, such as ".run", stays whole, and an empty path gives an empty title.
std::wstring FileTitle(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0) name.resize(dot);
    return name;
}

// The shell's background windows can be in the foreground and cover a monitor, so without this
// test a click on the desktop would count as full screen. The class names catch the windows that
// the two handle comparisons miss.
bool IsDesktopWindow(HWND window) {
    if (window == ::GetDesktopWindow() || window == ::GetShellWindow()) return true;
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return std::wstring_view(name) == L"Progman" || std::wstring_view(name) == L"WorkerW";
}

// The foreground window when it covers its monitor.
std::optional<DetectedWindow> FullScreenForeground() {
    const HWND window = ::GetForegroundWindow();
    if (!window) return std::nullopt;
    RECT rect{};
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the structure's size is filled in beforehand.
    monitor.cbSize = sizeof(monitor);
    if (!::GetWindowRect(window, &rect) ||
        !::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return std::nullopt;
    }
    if (!IsFullScreenWindow(rect, monitor.rcMonitor, ::IsWindowVisible(window), ::IsIconic(window),
                            IsDesktopWindow(window))) {
        return std::nullopt;
    }
    DWORD pid = 0;
    const DWORD tid = ::GetWindowThreadProcessId(window, &pid);
    DetectedWindow detected;
    detected.pid = static_cast<int>(pid);
    detected.tid = static_cast<int>(tid);
    detected.path = ProcessPath(pid);
    detected.displayName = FileTitle(detected.path);
    return detected;
}

std::wstring Indexed(const wchar_t* name, size_t index) { return name + std::to_wstring(index); }

void FireState(const DetectState& state) {
    KPellixIpcCall notice(nullptr);
    notice.SetInt(L"noint", state.noInterrupt ? 1 : 0);
    notice.SetInt(L"fullscreen", state.fullScreen ? 1 : 0);
    notice.SetInt(L"playgame", state.game ? 1 : 0);
    WriteWindowList(notice.Input(), state.windows);
    (void)notice.Fire(kNoInterruptNotice);
}

void FireGame(const DetectState& state) {
    KPellixIpcCall game(nullptr);
    game.SetInt(L"game_mode", state.game ? 1 : 0);
    WriteWindowList(game.Input(), state.windows);
    (void)game.Fire(kGameEvent);
}

}  // namespace

// The edges may overhang, since borders can lie outside the screen. On a 1920 by 1080 monitor at
// 0,0 a window from -8,-8 to 1928,1088 passes, while one that ends at 1040 above a taskbar does
// not. An empty monitor rectangle is refused, because nearly any window would cover it.
bool IsFullScreenWindow(const RECT& window, const RECT& monitor, bool visible, bool minimised, bool desktop) {
    if (!visible || minimised || desktop) return false;
    if (monitor.right <= monitor.left || monitor.bottom <= monitor.top) return false;
    return window.left <= monitor.left && window.top <= monitor.top && window.right >= monitor.right &&
           window.bottom >= monitor.bottom;
}

// Numbering follows the vector and no count is written. With a full-screen window and a game, the
// first takes "pid0" and the game "pid1"; with the game alone, it takes "pid0".
void WriteWindowList(pellix::IParamBag* bag, const std::vector<DetectedWindow>& windows) {
    if (!bag) return;
    for (size_t i = 0; i < windows.size(); ++i) {
        const DetectedWindow& w = windows[i];
        bag->SetInt(Indexed(L"pid", i).c_str(), w.pid);
        bag->SetString(Indexed(L"path", i).c_str(), w.path.c_str());
        bag->SetInt(Indexed(L"gid", i).c_str(), w.gid);
        bag->SetInt(Indexed(L"tid", i).c_str(), w.tid);
        bag->SetString(Indexed(L"dispname", i).c_str(), w.displayName.c_str());
        bag->SetInt(Indexed(L"type", i).c_str(), w.type);
        bag->SetInt(Indexed(L"visible", i).c_str(), w.visible);
    }
}

KFullScreenDetect::~KFullScreenDetect() { Stop(); }

bool KFullScreenDetect::Start() {
    // A second call while the watch runs must not replace the handles that the thread is using.
    if (m_thread) return true;
    m_busyEvent = CreateStateEvent(kHostBusyEvent);
    m_noInterruptEvent = CreateStateEvent(kAutoNoInterruptEvent);
    m_gameEvent = CreateStateEvent(kGameEvent);
    if (!m_busyEvent || !m_noInterruptEvent || !m_gameEvent) return false;

    if (pellix::IServer* server = GetIpcInterface()) {
        using Self = KFullScreenDetect;
        server->RegisterMethod(kGameDetectObject, L"EnterGameModeManually",
                               PellixExecWrap<Self>::Create(this, &Self::EnterGameModeManually));
        server->RegisterMethod(kGameDetectObject, L"LeaveGameModeManually",
                               PellixExecWrap<Self>::Create(this, &Self::LeaveGameModeManually));
        server->RegisterMethod(kGameDetectObject, L"SetNoInterrupt",
                               PellixExecWrap<Self>::Create(this, &Self::SetNoInterrupt));
        server->RegisterMethod(kFullScreenObject, L"QueryNoInterruptState",
                               PellixExecWrap<Self>::Create(this, &Self::QueryNoInterruptState));
        server->StartServing(kGameDetectObject);
        server->StartServing(kFullScreenObject);
        m_serving = true;
    }
    // Made before the thread, which waits on it between looks. A fresh unsignalled event also lets
    // the watch start again after a Stop.
    m_stop.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_thread.reset(::CreateThread(nullptr, 0, &KFullScreenDetect::WatchThread, this, 0, nullptr));
    return static_cast<bool>(m_thread);
}

void KFullScreenDetect::Stop() {
    // The thread is joined before the flags are cleared; a look still under way could otherwise
    // set full screen again after the reset.
    if (m_thread) {
        ::SetEvent(m_stop.get());
        ::WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }
    // The registered wrappers call into this object, so they are withdrawn before it can go away.
    // The flag is set in Start even if the thread then fails, and this clean-up does not depend on
    // the thread.
    if (m_serving) {
        pellix::IServer* server = GetIpcInterface();
        server->StopServing(kGameDetectObject);
        server->StopServing(kFullScreenObject);
        server->RemoveObject(kGameDetectObject);
        server->RemoveObject(kFullScreenObject);
        m_serving = false;
    }
    {
        const std::lock_guard lock(m_lock);
        m_fullScreen = false;
        m_fullScreenWindow.clear();
        m_gameRequested = false;
        m_noInterruptRequested = false;
    }
    Update();
}

DetectState KFullScreenDetect::State() const {
    const std::lock_guard lock(m_lock);
    return m_state;
}

DWORD WINAPI KFullScreenDetect::WatchThread(void* parameter) {
    rz::ReleaseUnusedStack();
    static_cast<KFullScreenDetect*>(parameter)->Watch();
    return 0;
}

void KFullScreenDetect::Watch() {
    // The first look comes at once, the next ones 500 ms apart. Any wait result other than a
    // time-out ends the loop, so Stop need not sit out the interval.
    do {
        const auto window = FullScreenForeground();
        {
            const std::lock_guard lock(m_lock);
            m_fullScreen = window.has_value();
            m_fullScreenWindow.clear();
            if (window) m_fullScreenWindow.push_back(*window);
        }
        Update();
    } while (::WaitForSingleObject(m_stop.get(), kPollMs) == WAIT_TIMEOUT);
}

void KFullScreenDetect::Update() {
    // Taken before m_lock and held until the notices are out, while m_lock covers just the
    // comparison and exchange. State can thus answer during an announcement. Taking the two in the
    // opposite order elsewhere could deadlock.
    const std::lock_guard announcing(m_announceLock);
    DetectState before;
    DetectState now;
    {
        const std::lock_guard lock(m_lock);
        now.fullScreen = m_fullScreen;
        now.noInterrupt = m_noInterruptRequested;
        now.game = m_gameRequested;
        now.windows = m_fullScreenWindow;
        if (m_gameRequested) now.windows.push_back(m_game);
        // The window list is part of the comparison. Going from one full-screen program straight
        // to another stores the new list, but with all three flags unchanged no notice follows.
        if (now == m_state) return;
        before = std::exchange(m_state, now);
    }
    // The events change before the notices go out, so that a listener that checks them finds the
    // new state.
    Signal(m_busyEvent, now.fullScreen);
    Signal(m_noInterruptEvent, now.noInterrupt);
    Signal(m_gameEvent, now.game);
    // The notice carries the whole state, not just the flag that changed, so one is enough when
    // several flags change together.
    if (before.fullScreen != now.fullScreen || before.noInterrupt != now.noInterrupt || before.game != now.game) {
        FireState(now);
    }
    if (before.game != now.game) FireGame(now);
}

int32_t KFullScreenDetect::EnterGameModeManually(pellix::IParamBag* in, pellix::IParamBag* /*out*/) {
    const KPellixParams params(in);
    {
        const std::lock_guard lock(m_lock);
        // Entering again while game mode is on keeps the first caller's details, and Update then
        // finds nothing new to announce.
        if (!m_gameRequested) {
            m_gameRequested = true;
            m_game = DetectedWindow{};
            // A game window of its own stands for the game entered by hand; the caller may name it.
            m_game.pid = static_cast<int>(::GetCurrentProcessId());
            m_game.gid = params.GetInt(L"gid", 0);
            m_game.tid = params.GetInt(L"tid", 0);
            m_game.displayName = params.GetString(L"dispname");
            m_game.path = params.GetString(L"path");
            m_game.type = params.GetInt(L"type", 0);
        }
    }
    Update();
    return 0;
}

int32_t KFullScreenDetect::LeaveGameModeManually(pellix::IParamBag* /*in*/, pellix::IParamBag* /*out*/) {
    {
        const std::lock_guard lock(m_lock);
        // m_game keeps its old values; Update reads it only while the request flag is set, and the
        // next entry overwrites it.
        m_gameRequested = false;
    }
    Update();
    return 0;
}

int32_t KFullScreenDetect::SetNoInterrupt(pellix::IParamBag* in, pellix::IParamBag* /*out*/) {
    if (!in) return -1;
    {
        const std::lock_guard lock(m_lock);
        // Any non-zero "on" switches the mode on; a bag without it counts as 0 and switches the
        // mode off.
        m_noInterruptRequested = in->GetInt(L"on", 0) != 0;
    }
    Update();
    return 0;
}

int32_t KFullScreenDetect::QueryNoInterruptState(pellix::IParamBag* /*in*/, pellix::IParamBag* out) {
    if (!out) return -1;
    // Works on a copy, so the lock is not held while the bag is filled. The answer is the last
    // stored state, which can trail the foreground window by about one poll.
    const DetectState state = State();
    out->SetInt(L"noint", state.noInterrupt ? 1 : 0);
    out->SetInt(L"fullscreen", state.fullScreen ? 1 : 0);
    out->SetInt(L"playgame", state.game ? 1 : 0);
    WriteWindowList(out, state.windows);
    return 0;
}

}  // namespace game_detect
