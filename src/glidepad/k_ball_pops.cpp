// The ball's start-up tips, the pops it asks for itself, the daily ball statistics and the
// desktop organiser's entry. Everything runs on the ball's UI thread and waits for its answer.
#include "glidepad/k_ball_pops.h"
#include "common/console_session.h"
#include "common/desk_organizer/desk_organizer.h"
#include "common/desk_organizer/desk_organizer_data.h"
#include "common/handle.h"
#include "common/installed_software.h"
#include "common/launch/console_user_launch.h"
#include "common/launch_helpers.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pop/pop_cfg.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/time/time.h"
#include "common/tip_settings.h"
#include "glidepad/k_function.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "scripthost/script_call.h"
#include "weather/warning_auto_hide_tip_clt.h"

#include <io.h>
#include <shellapi.h>

#include <ctime>
#include <vector>

namespace {

constexpr wchar_t kStatisticsDateSetting[] = L"glidepad_floatdata_statistics_date";
constexpr wchar_t kWeatherKindSetting[] = L"glidepad_weatherkind";
constexpr wchar_t kNetOptCountSetting[] = L"glidepad_netoptcount";
// wParam of g_uMsgFloatData: the day's weather words changed.
constexpr WPARAM kFloatDataWeatherKind = 1;
// Show types of the start-up pop record.
constexpr int kStartupPopShown = 0;
constexpr int kStartupPopNotShown = 1;

constexpr wchar_t kOrganizerArguments[] = L"/from:14 /show_arrange_pop:1";
constexpr wchar_t kOrganizerStarterArguments[] = L"/showlaucherrordlg /src:19";
constexpr wchar_t kOrganizerKey[] = L"software\\halvora\\antivirus";
constexpr wchar_t kOrganizerEntryValue[] = L"pimvale_emergency_entrance";
constexpr REGSAM kOrganizerKeyAccess = KEY_READ | KEY_WOW64_32KEY;
constexpr DWORD kTokenAllAccess = TOKEN_ALL_ACCESS;

// Releases the bag when the request is done.
struct BagRelease {
    void operator()(pellix::IParamBag* bag) const { bag->Release(); }
};
using OwnedBag = std::unique_ptr<pellix::IParamBag, BagRelease>;

bool Ask(const rz::PopRequest& request) {
    KPopControlClient client;
    return rz::AskPop(client, request) == 0;
}

bool AskWithActionNotify(ITipActionNotify* notify, rz::PopRequest (*build)(pellix::IParamBag*)) {
    OwnedBag bag(rz::NewActionNotifyBag(notify));
    return Ask(build(bag.get()));
}

std::wstring TodayStatisticsText() { return rz::StatisticsDayText(rz::time::KTime::GetCurrentTime().GetLocalTime()); }

}  // namespace

bool KBallPops::ShowStartupWeatherTip(const KDayWeather& day, const KWeatherSignal& signal, int source, int noData,
                                      int timeoutSeconds, int showPinAnimation, int activeTrigger, int time,
                                      int festival) {
    if (bool connected = false; KWarningAutoHideTipClt::IsVpnConnected(connected) && connected) return false;
    // Only tells the library about the pop; its answer decides nothing here.
    (void)CanPopShow(L"mobile_assistant_tip", 0);

    KPopControlClient client;
    // The tip carries no news in this product: both lists go as empty bundles.
    const std::vector<KWeatherNews> none;
    OwnedBag news(rz::NewNewsBag(none, L"news_info"));
    OwnedBag recommended(rz::NewNewsBag(none, L"rcmd_news_info"));
    const rz::StartupWeatherTipValues values{day,           signal, source,  noData, showPinAnimation,
                                             activeTrigger, time,   festival};
    rz::ApplyPopRequest(client, rz::FillStartupWeatherTipParams(values, news.get(), recommended.get()));
    // The library copied the bags as they were handed over.
    news.reset();
    recommended.reset();
    client.SetTimeout(timeoutSeconds);
    RecordWeatherKind(day.strWeather);
    const int answer = client.Ask();
    rz::KFunction::ReportStartupPopShow(answer == 0 ? kStartupPopShown : kStartupPopNotShown);
    return answer == 0;
}

bool KBallPops::ShowMemoryBigTipPop(int score, int64_t memorySize) {
    return Ask(rz::MemoryBigTipRequest(score, memorySize));
}

bool KBallPops::CheckNewStyleTip(ITipActionNotify* notify) {
    if (!rz::NewStyleTipGatesPass(rz::GetExeDirWithSeparator() + L"data\\floatskin\\config.ini")) return false;
    return AskWithActionNotify(notify, &rz::NewStyleTipRequest);
}

bool KBallPops::ShowOlympicTipPop(ITipActionNotify* notify) {
    return AskWithActionNotify(notify, &rz::OlympicTipRequest);
}

bool KBallPops::ShowAutoChangeSkinTipPop(ITipActionNotify* notify, int edge, int timeoutSeconds) {
    OwnedBag bag(rz::NewActionNotifyBag(notify));
    if (bag) bag->SetInt(L"shrink_dir", edge);
    return Ask(rz::AutoChangeSkinTipRequest(bag.get(), timeoutSeconds));
}

bool KBallPops::ShowChangeSkinCompleteTipPop(int type) { return Ask(rz::ChangeSkinCompleteTipRequest(type)); }

bool KBallPops::ShowGirlTipPop() { return Ask(rz::GirlTipRequest()); }

void KBallPops::ResetDailyBallStatistics() {
    std::wstring stored;
    rz::ReadOperationValue(kStatisticsDateSetting, stored);
    const std::wstring today = TodayStatisticsText();
    if (stored == today) return;
    rz::WriteOperationValue(kStatisticsDateSetting, today.c_str());
    rz::ResetSpeedUpMemSize();
    rz::WriteOperationInt(kNetOptCountSetting, 0);
    rz::WriteOperationValue(kWeatherKindSetting, L"");
}

void KBallPops::RecordWeatherKind(const std::wstring& word) {
    ResetDailyBallStatistics();
    std::wstring stored;
    rz::ReadOperationValue(kWeatherKindSetting, stored);
    const std::optional<std::wstring> kinds = rz::AddWeatherKind(stored, word);
    if (!kinds) return;
    rz::WriteOperationValue(kWeatherKindSetting, kinds->c_str());
    ::PostMessageW(HWND_BROADCAST, g_uMsgFloatData, kFloatDataWeatherKind, 0);
}

void KBallPops::RecordOptPopShown() {
    rz::RecordOptPopShown(KOptPopCfg::Instance(), rz::kOptPopPlain, _time64(nullptr));
}

void KBallPops::RecordMemoryBigTipShown() {
    rz::RecordOptPopShown(KOptPopCfg::Instance(), rz::kOptPopMemoryBig, _time64(nullptr));
}

bool KBallPops::QueryGameInfo(rz::KGameInfo& info) {
    info.gameID = info.softID = 0;
    info.softname.clear();
    KPellixIpcCall game(rz::kGameModelObject);
    if (game.Call(L"GetGameInfo") != 0) return false;
    info.gameID = game.GetInt(L"gameID", 0);
    info.softID = game.GetInt(L"softID", 0);
    info.softpath = game.GetString(L"softpath", L"");
    info.softname = game.GetString(L"softname", L"");
    return true;
}

bool KBallPops::IsPageSpeedingUp(HSQUIRRELVM vm) { return vm && rz::CallScriptReadInt(vm, L"SqIsSpeedUp") != 0; }

bool KBallPops::IsOrganizerEntryOn() {
    HKEY raw = nullptr;
    LSTATUS status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kOrganizerKey, 0, kOrganizerKeyAccess, &raw);
    rz::UniqueKey key(raw);
    DWORD value = 0;
    if (status == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD size = sizeof(value);
        status =
            ::RegQueryValueExW(key.get(), kOrganizerEntryValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        if (status == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof(value))) status = ERROR_INVALID_DATA;
    }
    return rz::IsOrganizerEntryOnFor(status, value);
}

bool KBallPops::IsOrganizerEntrySuppressed() {
    // The organiser has arranged the desk once: nothing holds its entry back any more.
    if (rz::DeskOrganizerData(L"pimvale").GetFirstArrangeTime() != 0) return false;
    return rz::IsProgramInstalled(L"orlinth") || rz::DeskOrganizer::IsTryNoOutsideRange();
}

bool KBallPops::IsShellAdministrator() {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), kTokenAllAccess, &raw)) return false;
    const rz::UniqueHandle ownToken(raw);
    if (!rz::EnableQuotaPrivilege(ownToken.get())) return false;
    const HWND shell = ::GetShellWindow();
    if (!shell) return false;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(shell, &processId);
    const rz::UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    if (!process) return false;
    raw = nullptr;
    if (!::OpenProcessToken(process.get(), kTokenAllAccess, &raw)) return false;
    const rz::UniqueHandle shellToken(raw);
    DWORD size = 0;
    if (!::GetTokenInformation(shellToken.get(), TokenGroups, nullptr, 0, &size) &&
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    if (size < sizeof(TOKEN_GROUPS)) return false;
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(shellToken.get(), TokenGroups, buffer.data(), size, &size)) return false;
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    for (DWORD i = 0; i < groups->GroupCount; ++i)
        if (rz::IsAdministratorsSid(groups->Groups[i].Sid)) return true;
    return false;
}

void KBallPops::StartDesktopOrganizer() {
    if (!rz::DeskOrganizer::IsTryNoInRange()) {
        RunOrganizerStarter();
        return;
    }
    const std::wstring program = rz::DeskOrganizer::GetExePath();
    if (!program.empty() && _waccess_s(program.c_str(), 0) == 0)
        rz::RunAsConsoleUser(program.c_str(), kOrganizerArguments);
}

std::wstring KBallPops::GetOrganizerStarterPath() { return rz::OrganizerStarterPathIn(rz::GetSuiteInstallDir()); }

bool KBallPops::RunOrganizerStarter() {
    const std::wstring path = GetOrganizerStarterPath();
    if (path.empty()) return false;
    const auto started = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", path.c_str(), kOrganizerStarterArguments, nullptr, SW_SHOWNORMAL));
    return started > 32;
}
