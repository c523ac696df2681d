// What the ball decides when it is shown, hidden, kept on top or locked in view: the answers to a
// show request, to the full-screen and no-interrupt notices and to the hide lock, and the few
// window facts those rules ask about. The ball gathers the inputs on its UI thread and acts.
#pragma once

#include "common/tip_settings.h"
#include "common/win.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace rz {

// While a window of this title exists the ball is never raised or kept top-most.
inline constexpr wchar_t kLockScreenWindowTitle[] = L"{4044CBB9-7C93-4095-9FCE-400297879571}_keyelockscreen";
// The game speed-up window; while it is visible a show request does nothing.
inline constexpr wchar_t kGameOptWindowTitle[] = L"gameoptwnd";
// The host's switch that starts the ball hidden.
inline constexpr wchar_t kHideGlidePadSwitch[] = L"hideglidepad";

[[nodiscard]] bool IsLockScreenWindowPresent();
[[nodiscard]] bool IsGameOptWindowVisible();
// The host's command line, or `commandLine`, holds the switch that starts the ball hidden.
[[nodiscard]] bool HasHideGlidePadSwitch(std::wstring_view commandLine);
[[nodiscard]] bool IsHideGlidePadCommandLine();

// Makes `window` top-most, or not; never top-most while the lock screen is up. Answers whether it
// was made top-most.
bool ApplyTopMost(HWND window, bool topMost);
// The keep-on-top probe: true when the window at `point` is the ball itself or belongs to another
// process; a window of this process never covers the ball.
[[nodiscard]] bool IsCoveredAt(HWND ball, POINT point);

// The suite waits for this event at start-up; the ball sets it when it finds it.
inline constexpr wchar_t kSuiteStartupEvent[] = L"Global\\{E331B32A-2E3F-46ec-82B8-154734B8FE02}";
// The updater's try number under which a silent install leaves the ball alone.
inline constexpr int kSilentInstallKeepsBallTryNo = 1601;
// A silent install (the host started with the hide switch) turns the ball off while its show
// setting is on.
[[nodiscard]] bool SilentInstallHidesBall(bool silent, int tryNo, bool showSetting);

// A show request shows the ball only while the default pet is active; another pet takes the
// ball's place on the desktop.
[[nodiscard]] bool ShowRequestShowsBall(bool show, int activePetId);

// What a show request that leaves the ball hidden asks of the desktop assistant: its pet shown or
// hidden, the assistant closed, or ended when the user switched the ball off.
enum class AssistantStep { ShowRole, HideRole, Close, Exit };
[[nodiscard]] AssistantStep AssistantStepFor(bool show, std::wstring_view reason);

// What a full-screen notice does to the ball.
enum class FullScreenStep { None, Hide, Show };
[[nodiscard]] FullScreenStep FullScreenChange(bool fullScreen, bool wasFullScreen, bool showSetting);

// What a no-interrupt notice does: whether the mode changes, the tip manager's reason for
// silencing the ball's tips, and the top-most change that goes with it.
enum class TopMostStep { None, Drop, Restore };
struct NoInterruptStep {
    bool change = false;
    bool on = false;
    int tipReason = 0;
    TopMostStep topMost = TopMostStep::None;
};
[[nodiscard]] NoInterruptStep NoInterruptChange(bool noInterrupt, bool wasOn, bool manual, bool fullScreen,
                                                bool topmostSetting);

// The state the 5-second recheck applies from what still holds: the tray's busy event, the
// no-interrupt events and the game event.
struct FullScreenState {
    bool noInterrupt = false;
    bool fullScreen = false;
    bool manual = false;
};
[[nodiscard]] FullScreenState RecheckedState(bool busy, bool noInterrupt, bool game);
// The no-interrupt notice's second value: the game flag in the high half, no-interrupt in the low.
[[nodiscard]] intptr_t PackNoInterruptNotice(int playgame, int noint);
[[nodiscard]] FullScreenState NoticeState(intptr_t fullscreen, intptr_t packed);

// The hide lock: `source` takes (lock 1) or gives up (lock 0) its hold. True when the set of
// holders changed; an empty source or another lock value changes nothing.
bool UpdateLockSources(std::set<std::wstring>& sources, const std::wstring& source, int lock);
// Where a locked ball goes: moved just enough that it keeps clear of the margins, its size kept.
// The left and top margins are screen coordinates; the right and bottom ones are distances from
// the work area's edges.
[[nodiscard]] RECT KeepClearOfMargins(const RECT& window, const RECT& workArea, const RECT& margins);

// Marks the pet active and every other inactive; a pet of a group not listed yet is added. False
// for a pet id whose group is 0.
bool MarkPetActive(std::map<int, PetEntry>& pets, int petId);
// The pet list as the desktop assistant reads it.
[[nodiscard]] std::wstring PetListJson(const std::map<int, PetEntry>& pets);
// Makes the pet the active one in the user's pet list; false when the list's key does not exist,
// the group is 0 or the write failed.
bool SetActivePet(int petId);

}  // namespace rz
