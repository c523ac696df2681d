#include "glidepad/menu/menu_rows.h"

#include "common/glidepad_settings.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/settings_store.h"
#include "common/system_info.h"
#include "common/text.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/k_spd_game_model_mgr.h"

namespace menu {

namespace {

constexpr int kRightClickVer = 10;
constexpr int kCtrlAltA = 1345;
constexpr int kAltA = 321;
constexpr int kCtrlBit = 0x400;
constexpr int kShiftBit = 0x200;
constexpr int kAltBit = 0x100;
constexpr int kFirstFunctionKey = 112;  // F1
constexpr int kLastFunctionKey = 123;   // F12

std::optional<int> ReadInt(const wchar_t* name) {
    int value = 0;
    if (!rz::RegReadInt(name, value)) return std::nullopt;
    return value;
}

}  // namespace

std::vector<MenuRow> MenuRowsFor(const MenuRowConditions& c) {
    std::vector<MenuRow> rows;
    if (c.assistant) rows.push_back({517, "menu_virtualassist", kAssistant});
    rows.push_back({518, "menu_aiwriter", kAiWriting});
    rows.push_back({500, "menu_speedup", kDeepSpeedUp});
    if (c.gameMode) rows.push_back({505, "menu_gamemode", kGameMode});
    rows.insert(rows.end(), {
                                {514, "menu_prcycleaner", kPrivacyClean},
                                {515, "menu_dorvesta", kDiskSlimming},
                                {501, "menu_trashclean", kTrashClean},
                                {502, "menu_pimvale", kDesktopOrganizer},
                                {503, "menu_weatherpanel", kWeatherPanel},
                                {516, "menu_screenrecord", kScreenRecord},
                                {504, "menu_prtscn", kScreenshot},
                                {507, "", kSkinCentre},
                                {508, "", kSettings},
                                {509, "", kFeedback},
                                {510, "", kCloseForNow},
                                {512, c.topmost ? "menu_check" : "", kKeepOnTop},
                                {511, "", kHideAtEdge},
                            });
    return rows;
}

int HotkeyCodeOf(const HotkeySettings& s) {
    // A setting that cannot be read counts as on.
    if (s.ctrlAltA.value_or(1) != 0) return kCtrlAltA;
    if (s.altA.value_or(1) != 0) return kAltA;
    if (s.hotkeyMode.value_or(1) != 0) return s.code.value_or(kCtrlAltA);
    return 0;
}

std::wstring GetVirtualKeyName(int key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::wstring(1, wchar_t(key));
    if (key >= kFirstFunctionKey && key <= kLastFunctionKey) return L"F" + std::to_wstring(key - kFirstFunctionKey + 1);
    static const struct {
        int key;
        wchar_t name;
    } kPunctuation[] = {{186, L';'}, {187, L'='}, {188, L','},  {189, L'-'}, {190, L'.'}, {191, L'/'},
                        {192, L'~'}, {219, L'['}, {220, L'\\'}, {221, L']'}, {222, L'\''}};
    for (const auto& p : kPunctuation)
        if (p.key == key) return std::wstring(1, p.name);
    return {};
}

std::wstring GetHotkeyText(int code) {
    std::wstring text;
    if (code & kCtrlBit) text += L"Ctrl+";
    if (code & kShiftBit) text += L"Shift+";
    if (code & kAltBit) text += L"Alt+";
    return text + GetVirtualKeyName(code & 0xFF);
}

std::wstring GetScreenshotHotkeyText(const HotkeySettings& settings) {
    if (settings.acceleratorSwitch != L"1") return {};
    return GetHotkeyText(HotkeyCodeOf(settings));
}

HotkeySettings ReadHotkeySettings() {
    HotkeySettings s;
    std::wstring text;
    if (rz::ReadOperationValue(L"accelerator_switch", text)) s.acceleratorSwitch = text;
    s.ctrlAltA = ReadInt(L"accelerator_switch_ctrl_atl_a");
    s.altA = ReadInt(L"accelerator_switch_atl_a");
    s.hotkeyMode = ReadInt(L"accelerator_hotkeymode");
    s.code = ReadInt(L"accelerator_code");
    return s;
}

int GetBallReportMode() {
    int status = 0;
    if (!rz::IsGameSceneOn()) {
        KPellixIpcCall call(L"KSmallGlidePad");
        if (call.Call(L"GetGlidePadStatus") == 0) status = call.GetInt(L"cur_status", 0);
    }
    return rz::BallReportMode(rz::IsGameSceneOn(), status);
}

int ReportRightClick(int open, int code) {
    std::wstring popName;
    KFloatTipMgr::Instance().GetCurrentTipName(popName);
    return rz::ReportBallRightClick(kRightClickVer, open, code, popName, L"", rz::GetGlidePadSkinType(),
                                    GetBallReportMode());
}

int ReportBallClose(int from, IMainMenuBall* ball) {
    return rz::ReportBallClose(from, 0, rz::GetCpuName(), rz::Format(L"%d", int(rz::GetCpuMHz())),
                               ball ? ball->GetCpuLoad() : 0, rz::Format(L"%d", int(rz::GetTotalMemoryMB())),
                               ball ? ball->GetMemoryLoad() : 0, ball ? ball->GetUserSceneMode() : 0);
}

}  // namespace menu
