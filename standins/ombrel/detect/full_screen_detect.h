// The suite's full-screen and game detection, as the host runs it: it watches the foreground
// window for one that covers its monitor, and takes game mode and no-interrupt mode on request.
// While a state lasts its named event stays signalled: the host's busy event for full screen, the
// automatic no-interrupt event, the game event. Each change is announced with the no-interrupt
// notice, and a game's start and end with the game event.
//
// Served objects: "KGameDetect" ("EnterGameModeManually", "LeaveGameModeManually",
// "SetNoInterrupt" with the int "on") and "KFullScreenDetectPlugin" ("QueryNoInterruptState").
#pragma once

#include "common/handle.h"
#include "common/win.h"
#include "suite/pellix.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace game_detect {

inline constexpr wchar_t kHostBusyEvent[] = L"ombrel{8ABB6B8B-C08D-4cb4-B289-4626AD20F5C9}";
inline constexpr wchar_t kAutoNoInterruptEvent[] = L"Global\\0CAC304D-8762-42bd-9C9B-A3D6D63EB989-auto";
inline constexpr wchar_t kGameEvent[] = L"Global\\D5B4DE12-FD1E-466c-8C72-BF1F50E2533C";
inline constexpr wchar_t kNoInterruptNotice[] = L"noint{3EEED691-8FDE-44b5-9C00-A6C9FF104D56}";
inline constexpr wchar_t kGameDetectObject[] = L"KGameDetect";
inline constexpr wchar_t kFullScreenObject[] = L"KFullScreenDetectPlugin";

// True when a visible, not minimised window that is not the desktop covers all of its monitor.
[[nodiscard]] bool IsFullScreenWindow(const RECT& window, const RECT& monitor, bool visible, bool minimised,
                                      bool desktop);

// One window of the lists the notices carry.
struct DetectedWindow {
    int pid = 0;
    std::wstring path;
    int gid = 0;
    int tid = 0;
    std::wstring displayName;
    int type = 0;
    int visible = 1;

    bool operator==(const DetectedWindow&) const = default;
};

struct DetectState {
    bool fullScreen = false;
    bool noInterrupt = false;
    bool game = false;
    std::vector<DetectedWindow> windows;  // the full-screen window and the game

    bool operator==(const DetectState&) const = default;
};

// Writes the list as "pid0", "path0", "gid0", "tid0", "dispname0", "type0", "visible0", then 1 ...
void WriteWindowList(pellix::IParamBag* bag, const std::vector<DetectedWindow>& windows);

class KFullScreenDetect {
public:
    static constexpr DWORD kPollMs = 500;

    KFullScreenDetect() = default;
    KFullScreenDetect(const KFullScreenDetect&) = delete;
    KFullScreenDetect& operator=(const KFullScreenDetect&) = delete;
    ~KFullScreenDetect();

    // Creates the events, serves the two objects and starts watching. False when the events cannot
    // be made; without the messaging library it still watches and keeps the events.
    bool Start();
    // Ends the watch, serves nothing more, leaves every state and announces that.
    void Stop();

    [[nodiscard]] DetectState State() const;

    // The served methods.
    int32_t EnterGameModeManually(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t LeaveGameModeManually(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t SetNoInterrupt(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t QueryNoInterruptState(pellix::IParamBag* in, pellix::IParamBag* out);

private:
    static DWORD WINAPI WatchThread(void* parameter);
    void Watch();
    // Takes the foreground window's look and the requests into the state and announces a change.
    void Update();

    mutable std::mutex m_lock;
    DetectState m_state;
    bool m_fullScreen = false;
    std::vector<DetectedWindow> m_fullScreenWindow;
    bool m_gameRequested = false;
    DetectedWindow m_game;
    bool m_noInterruptRequested = false;
    // Announcements go out one at a time, in the order of the changes.
    std::mutex m_announceLock;

    rz::UniqueHandle m_busyEvent;
    rz::UniqueHandle m_noInterruptEvent;
    rz::UniqueHandle m_gameEvent;
    rz::UniqueHandle m_stop;
    rz::UniqueHandle m_thread;
    bool m_serving = false;
};

}  // namespace game_detect
