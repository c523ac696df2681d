// What other programs and the ball's page ask of the ball's launchers, read from their outside
// text: the WM_COPYDATA command, the weather panel's command line, the tail pendant's link and the
// reaction to the desktop being shown. Each decision takes its inputs as arguments; the ball acts
// on the answer.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rz {

class KProductCallMgr;

// One of the suite's desktop tools as the sibling-product call manager starts it.
struct ProductLaunch {
    const wchar_t* productKey;
    int mode;
    std::wstring parameters;
    const wchar_t* exeOverride;  // null: the product's own executable
};
// The light desktop, the weather panel, the screen-capture tool and the organiser's start-error
// dialog. Null parameters are empty.
[[nodiscard]] ProductLaunch DesktopToolLaunch(const wchar_t* parameters);
[[nodiscard]] ProductLaunch WeatherPanelLaunch(const wchar_t* parameters);
[[nodiscard]] ProductLaunch ScreenCaptureLaunch();
[[nodiscard]] ProductLaunch OrganiserErrorLaunch();
// What the menu's desktop-organiser row does: nothing, start the organiser, or show its start-error
// dialog. Only on the workstation kinds of GetOsVersionKind that the organiser supports, and only
// while its entry is switched on, not suppressed and offered to an administrator's shell; the
// organiser starts when its TryNo lies in range or its start program is in the suite's folder.
enum class OrganiserLaunch { None, Start, ShowError };
[[nodiscard]] OrganiserLaunch DecideOrganiserLaunch(int osKind, bool entryOn, bool suppressed, bool shellAdmin,
                                                    bool tryNoInRange, bool starterExists);
// The manager's result (KProductCallMgr::CallResult); -1 without a manager.
int CallProductLaunch(KProductCallMgr* manager, const ProductLaunch& launch);

// The command line of a WM_COPYDATA: dwData 1, a wide text of at least 3 bytes, read no further
// than cbData bytes and up to its first terminator. Nothing for anything else.
[[nodiscard]] std::optional<std::wstring> ReadCopyDataCommand(ULONG_PTR kind, DWORD bytes, const void* data);

// What the "glidepad_func" of a WM_COPYDATA command asks, compared without case.
enum class CopyDataFunction {
    None,         // no such key: the answer is 0
    IsNetSkin,    // answer whether the current skin is "snet"
    PanelClosed,  // the float panel closed: mark changed and check the shrink
    RestoreWidth,
    Other,  // answer 1
};
[[nodiscard]] CopyDataFunction CopyDataFunctionOf(const std::wstring& commandLine, std::wstring& name);

// The weather panel's parameters for the "cmd" and "from" of "OpenBigWeatherPanel": a value with
// a blank goes in double quotes; nothing for a value holding a double quote, which could end the
// quoted value and add switches.
[[nodiscard]] std::optional<std::wstring> WeatherPanelParameters(std::wstring_view cmd, int from);

// The tail pendant's link, from the first of "url", "velmexe" and "share" that its text holds.
struct PendantLink {
    enum class Kind { None, Url, ModuleFile, Share };
    Kind kind = Kind::None;
    // Url: the address; ModuleFile: the file's path below the host's folder and its parameters.
    std::wstring target;
    std::wstring parameters;
    // Share: the post and its image below the host's data folder.
    std::wstring text;
    std::wstring image;
    std::wstring linkText;
    std::wstring linkAddress;
    int type = 4;
    int product = 1;
    int source = -1;
};
// `hostFolder` is the host executable's folder without a trailing separator; `defaultLink` the
// share address used when the text gives none. A "velmexe" or "img" that leaves its folder gives
// Kind::None. The share text is one of the "sharecontent%d" values picked at random.
[[nodiscard]] PendantLink ReadPendantLink(const wchar_t* text, const std::wstring& hostFolder,
                                          const std::wstring& defaultLink);

// What the desktop-toggle message does.
struct DesktopToggle {
    enum class Raise { None, TopMost, Bottom };
    Raise raise = Raise::None;
    UINT startTimerMs = 0;  // timer 52 is started with this period when not 0
    bool killTimer = false;
};
// `shown` the ball-show setting, `topmost` the top-most setting, `elapse` the configured timer
// period and `organiserRunning` whether a desktop organiser runs.
[[nodiscard]] DesktopToggle DecideDesktopToggle(WPARAM wParam, bool shown, bool topmost, int elapse,
                                                bool organiserRunning);

// The per-user mutex of the desktop organiser for the hash of the user's name.
[[nodiscard]] std::wstring OrganiserMutexName(uint32_t userHash);

}  // namespace rz
