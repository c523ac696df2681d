#include "glidepad/float_panel_rules.h"

#include "common/ini/ini_file.h"
#include "common/ini/ini_text.h"
#include "common/text.h"

namespace rz {

namespace {

constexpr wchar_t kCloudSection[] = L"KSmallGlidePad";
constexpr int kNearMargin = 10;

}  // namespace

UserScene SceneOf(bool gameSignalled, bool officeSignalled) {
    if (gameSignalled) return UserScene::Game;
    return officeSignalled ? UserScene::Office : UserScene::Other;
}

FloatPanelDelays ReadFloatPanelDelays(const std::wstring& path) {
    FloatPanelDelays delays;
    KIniFile file;
    // A line the reader does not understand ends the load; what came before it still counts.
    (void)file.LoadFile(path.c_str(), ini::kIniUtf8);
    const auto read = [&](const wchar_t* key, int& value) { value = file.GetInt(kCloudSection, key, value); };
    read(L"OpenFloatmainElapseMSForGameMode", delays.open[1]);
    read(L"OpenFloatmainElapseMSForOfficeMode", delays.open[2]);
    read(L"OpenFloatmainElapseMSForOtherMode", delays.open[3]);
    read(L"RestoreElapseMSForGameMode", delays.restore[1]);
    read(L"RestoreElapseMSForOfficeMode", delays.restore[2]);
    read(L"RestoreElapseMSForOtherMode", delays.restore[3]);
    read(L"AutoCloseFloatmain", delays.autoCloseMs);
    read(L"ForbidOpenFloatmain", delays.forbidOpen);
    return delays;
}

int DelayForScene(const std::map<int, int>& delays, UserScene scene, int fallback) {
    const auto found = delays.find(static_cast<int>(scene));
    return found == delays.end() ? fallback : found->second;
}

bool CountsAsPress(bool levelPreview, bool tailReady) { return !levelPreview && tailReady; }

int ClickOfPageArea(int area) {
    if (area == 2) return 1;
    if (area == 3) return 2;
    return 0;
}

bool CanOpenFloatPanel(const FloatPanelGates& gates) {
    return !gates.optimizing && !gates.uploadMark && !gates.panelVisible && !gates.settingsVisible &&
           !gates.menuVisible && !gates.resultTipVisible;
}

bool IsNearFloatPanel(bool hovered, const std::optional<RECT>& panel, POINT cursor) {
    if (hovered) return true;
    if (!panel) return false;
    RECT around = *panel;
    ::InflateRect(&around, kNearMargin, kNearMargin);
    return ::PtInRect(&around, cursor) != FALSE;
}

std::wstring HoverTimeOutTab(std::wstring_view tab) {
    if (tab == L"weatherTab") return L"weathertab";
    if (tab == L"netTab") return L"nettab";
    return L"defaulttab";
}

int FullFloatWndFrom(std::wstring_view tab, std::optional<int> passed, const ShowingTips& tips, bool gameOn) {
    if (passed) return *passed;
    if (tips.startupWeather) return 1;
    if (tips.tomorrowWeather) return 3;
    if (tips.warningWeather) return 2;
    if (gameOn) return 19;
    // A tab that "weathertab" begins with, in any case.
    constexpr std::wstring_view kWeatherTab = L"weathertab";
    if (tab.size() <= kWeatherTab.size() && LowerCase(tab) == kWeatherTab.substr(0, tab.size())) return 10;
    return 1;
}

FloatPanelTarget TargetOfTab(std::wstring_view tab) {
    const std::wstring lower = LowerCase(tab);
    if (lower == L"speedtab" || lower == L"defaulttab") return FloatPanelTarget::SpeedTab;
    if (lower == L"nettab") return FloatPanelTarget::NetTab;
    if (lower == L"weathertab") return FloatPanelTarget::WeatherPanel;
    return FloatPanelTarget::None;
}

std::wstring_view PanelTabName(FloatPanelTarget target) {
    switch (target) {
        case FloatPanelTarget::SpeedTab:
            return L"floatmain#speedtab";
        case FloatPanelTarget::NetTab:
            return L"floatmain#nettab";
        default:
            return {};
    }
}

POINT SilentInstallPosition(const RECT& workArea, bool startDocked) {
    return {startDocked ? workArea.right : workArea.right - 350, workArea.bottom - 295};
}

int MemoryChangeThreshold(uint64_t installedBytes) {
    constexpr uint64_t kGb = 1ull << 30;
    if (installedBytes <= 2 * kGb) return 20;
    if (installedBytes <= 4 * kGb) return 15;
    if (installedBytes <= 6 * kGb) return 10;
    if (installedBytes <= 7 * kGb) return 7;
    return 5;
}

bool StepMemoryLevel(MemoryRefreshState& state, int load, uint32_t now, bool moduleLoaded) {
    const uint32_t since = now - state.lastTick;
    bool crossed = false;
    if (!state.passed80 && load >= 80) {
        state.passed80 = true;
        crossed = true;
    } else if (!state.passed70 && load >= 70) {
        state.passed70 = true;
        crossed = true;
    }
    if (!crossed && state.lastLoad != 0) {
        const int change = load > state.lastLoad ? load - state.lastLoad : state.lastLoad - load;
        if (change < state.threshold && since < state.updateMs) return false;
    }
    if (since < state.minimumMs) return false;
    if (!moduleLoaded && state.lastLoad != 0) return false;
    state.lastTick = now;
    state.lastLoad = load;
    return moduleLoaded;
}

}  // namespace rz
