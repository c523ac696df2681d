#include "publish/virtualassist/desktop_layers.h"

namespace rz {

namespace {

constexpr int kKindWindows7 = 8;
constexpr int kKindWindows8 = 10;
constexpr int kKindWindows10 = 12;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

int DesktopVersionOfKind(int osKind) {
    if (osKind >= kKindWindows10) return 10;
    if (osKind >= kKindWindows8) return 8;
    if (osKind >= kKindWindows7) return 7;
    return 0;
}

std::optional<DwmCheckOutcome> DwmOutcomeWithoutWindows(int version, bool composition, bool highContrastOn) {
    if (version == 0) return DwmCheckOutcome{kDwmStageOldWindows, false};
    if (composition && !highContrastOn) return DwmCheckOutcome{kDwmStageComposition, true};
    return std::nullopt;
}

DwmCheckOutcome DwmOutcomeOfWindows(int version, bool composition, HWND desktopParent, HWND topWindow) {
    if (desktopParent && topWindow && desktopParent != topWindow) return {kDwmStageDesktopParent, true};
    if ((version == 8 || version == 10) && !composition) return {kDwmStageCompositionOff, false};
    return {kDwmStageNotFixed, false};
}

Win10Layers FindWin10Layers(const std::vector<DesktopWindowFacts>& windows) {
    Win10Layers layers;
    for (const auto& w : windows) {
        if (!w.workerW || !w.defView) continue;
        layers.top = w.window;
        layers.iconView = w.defView;
    }
    if (!layers.top) return layers;
    RECT topClient = {};
    for (const auto& w : windows)
        if (w.window == layers.top) topClient = w.client;
    for (const auto& w : windows)
        if (w.workerW && !w.defView && SameRect(w.client, topClient)) layers.parentCandidates.push_back(w);
    return layers;
}

}  // namespace rz
