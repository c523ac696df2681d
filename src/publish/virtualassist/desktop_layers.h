// The decisions of the desktop layering and DWM check, as functions of what the window code found.
#pragma once

#include "common/win.h"

#include <optional>
#include <vector>

namespace rz {

// The desktop's Windows version for the check: 10, 8 or 7 from the OS kind code; 0 below Windows 7.
[[nodiscard]] int DesktopVersionOfKind(int osKind);

// The reported stage of the check and its answer.
struct DwmCheckOutcome {
    int stage = 0;
    bool usable = false;
    bool operator==(const DwmCheckOutcome&) const = default;
};
inline constexpr int kDwmStageOldWindows = 1;
inline constexpr int kDwmStageComposition = 2;
inline constexpr int kDwmStageCompositionOff = 3;
inline constexpr int kDwmStageNotFixed = 5;
inline constexpr int kDwmStageDesktopParent = 6;

// The outcome that needs no window search: too old a Windows, or composition on without high
// contrast. None when the desktop's windows decide.
[[nodiscard]] std::optional<DwmCheckOutcome> DwmOutcomeWithoutWindows(int version, bool composition,
                                                                      bool highContrastOn);
// The outcome from the windows found: a desktop parent apart from the top window passes.
[[nodiscard]] DwmCheckOutcome DwmOutcomeOfWindows(int version, bool composition, HWND desktopParent, HWND topWindow);

// One child of the desktop window as the Windows 10 search sees it.
struct DesktopWindowFacts {
    HWND window = nullptr;
    bool workerW = false;    // class exactly "WorkerW"
    HWND defView = nullptr;  // its "SHELLDLL_DefView" child
    RECT client = {};
    bool layered = false;  // WS_EX_LAYERED
};

// The top window with its icon view (the last WorkerW that hosts one) and, in list order, the other
// WorkerW windows of the same client size, each of which may become the desktop parent.
struct Win10Layers {
    HWND top = nullptr;
    HWND iconView = nullptr;
    std::vector<DesktopWindowFacts> parentCandidates;
};
[[nodiscard]] Win10Layers FindWin10Layers(const std::vector<DesktopWindowFacts>& windows);

}  // namespace rz
