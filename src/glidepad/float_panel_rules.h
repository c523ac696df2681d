// The ball's hover, click and float-panel decisions: the delay the user's scene asks for, whether
// a press counts, whether the panel may open and whether the cursor is still near it, which tab a
// request opens and how the memory picture is handed to the speed-up window. Window code gathers
// the facts and acts on the answer.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rz {

// The user's scene: 1 in a game, 2 in office work, 3 otherwise.
enum class UserScene : int { Game = 1, Office = 2, Other = 3 };
[[nodiscard]] UserScene SceneOf(bool gameSignalled, bool officeSignalled);

// The float panel's delays from the cloud configuration, by scene, with their defaults.
struct FloatPanelDelays {
    std::map<int, int> open{{1, 1500}, {2, 1500}, {3, 600}};
    std::map<int, int> restore{{1, 1500}, {2, 1500}, {3, 300}};
    int autoCloseMs = 1500;
    int forbidOpen = 1;
};
// Section "KSmallGlidePad" of the UTF-8 file `path`; the defaults for a missing file or key.
[[nodiscard]] FloatPanelDelays ReadFloatPanelDelays(const std::wstring& path);
// The delay for `scene`, or `fallback` when the map has none.
[[nodiscard]] int DelayForScene(const std::map<int, int>& delays, UserScene scene, int fallback);

// A left press or release on the ball is ignored while docking is previewed or the tail is not ready.
[[nodiscard]] bool CountsAsPress(bool levelPreview, bool tailReady);

// The click of the ball-click record for an area the page reports: 1 the ball (area 2), 2 its
// tail (area 3), 0 (no record) for any other.
[[nodiscard]] int ClickOfPageArea(int area);

// What stops the float panel from opening.
struct FloatPanelGates {
    bool optimizing = false;
    bool uploadMark = false;
    bool panelVisible = false;
    bool settingsVisible = false;
    bool menuVisible = false;
    bool resultTipVisible = false;
};
[[nodiscard]] bool CanOpenFloatPanel(const FloatPanelGates& gates);

// The cursor still counts as near the float panel: over the ball, or within 10 pixels of the
// panel's window. Without a panel window only the ball counts.
[[nodiscard]] bool IsNearFloatPanel(bool hovered, const std::optional<RECT>& panel, POINT cursor);

// The tab that the page's hover time-out opens.
[[nodiscard]] std::wstring HoverTimeOutTab(std::wstring_view tab);

// What the tip manager shows when the page asks to open the float panel.
struct ShowingTips {
    bool startupWeather = false;
    bool tomorrowWeather = false;
    bool warningWeather = false;
};
// The "from" of a float panel that the page opens on `tab`; `passed` when the page gave one.
[[nodiscard]] int FullFloatWndFrom(std::wstring_view tab, std::optional<int> passed, const ShowingTips& tips,
                                   bool gameOn);

// Where a request to show the float panel on a tab goes.
enum class FloatPanelTarget { None, SpeedTab, NetTab, WeatherPanel };
[[nodiscard]] FloatPanelTarget TargetOfTab(std::wstring_view tab);
// The panel's own name of a tab that it shows itself; empty for the others.
[[nodiscard]] std::wstring_view PanelTabName(FloatPanelTarget target);

// The ball's first place after a silent install: near the work area's bottom-right corner, or at
// its right edge when the ball starts docked.
[[nodiscard]] POINT SilentInstallPosition(const RECT& workArea, bool startDocked);

// The change of the memory load, in points, that counts as new for the speed-up window.
[[nodiscard]] int MemoryChangeThreshold(uint64_t installedBytes);

// What the speed-up window was last told of the memory load.
struct MemoryRefreshState {
    int lastLoad = 0;  // 0: nothing handed over yet
    uint32_t lastTick = 0;
    int threshold = 20;
    uint32_t updateMs = 3600000;
    uint32_t minimumMs = 360000;
    bool passed70 = false;
    bool passed80 = false;
};
// One step with load `load` at tick `now`: true when the speed-up window is to refresh. Records
// the hand-over in `state`; tick differences are taken modulo 2^32.
[[nodiscard]] bool StepMemoryLevel(MemoryRefreshState& state, int load, uint32_t now, bool moduleLoaded);

}  // namespace rz
