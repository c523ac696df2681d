// ipc_storm: from a process of its own, calls every method that the module serves with random
// bags and sends and posts every private and registered message of the module, with random
// parameters, to each of the module's windows; then checks that the host is alive, that its windows
// answer and that it stops promptly.
//
//   ipc_storm [--seed N] [--rounds N] [--first-round N] [--calls N] [--messages N] [--seconds N]
//             [--suite FOLDER]
//
// With --suite it copies that suite folder and runs the copy's ombrel.exe; without, it storms the
// tray host already running on this display. Either way it closes the host at the end. A round
// draws everything from the seed and its own number, so `--seed S --first-round R --rounds 1`
// replays round R of seed S. On a crash or a hang it prints the seed, the round and the last
// actions, and exits 1.
#include "common/handle.h"
#include "common/pellix/k_pellix_library.h"
#include "common/registered_messages.h"
#include "common/text.h"
#include "floattip/k_float_tip_mgr.h"
#include "floattip/k_glide_pad_base.h"
#include "floattip/k_glide_pad_tip_base.h"
#include "floattip/tip_messages.h"
#include "floattip/tips/k_push_card_tip_base.h"
#include "floattip/tips/k_rcmd_tip_base.h"
#include "glidepad/ball_messages.h"
#include "glidepad/k_edit.h"
#include "glidepad/k_float_setting_center.h"
#include "glidepad/k_speed_up_result_tip.h"
#include "glidepad/k_tip_edit.h"
#include "glidepad/k_weather_lahuo_guide.h"
#include "glidepad/menu/k_float_sub_menu_win.h"
#include "glidepad/menu/k_main_wnd_menu.h"
#include "lmui/lm_messages.h"
#include "suite/ombrel.h"
#include "weather/float_weather_mgr.h"
#include "weather/weather_mgr_ex.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kHostStartMs = 90000;
constexpr DWORD kCallTimeoutMs = 10000;
constexpr UINT kSendTimeoutMs = 10000;
constexpr UINT kAnswerTimeoutMs = 5000;
constexpr DWORD kStopLimitMs = 30000;
constexpr size_t kRecentActions = 24;
// Rounds between two looks for the registered messages that carry a tick count in their name.
constexpr int kRescanEvery = 10;

// Every object and method that the module serves.
const struct {
    const wchar_t* object;
    const wchar_t* method;
} kMethods[] = {
    {L"KSmallGlidePad", L"ModifyGlidePadStatus"},
    {L"KSmallGlidePad", L"GetGlidePadStatus"},
    {L"KSmallGlidePad", L"GetGlidePadMargin"},
    {L"KSmallGlidePad", L"GetHideLockStatus"},
    {L"KSmallGlidePad", L"SetGlidePadDebugInfo"},
    {L"KSmallGlidePad", L"Navigate"},
    {L"KSmallGlidePad", L"GetGlidePadPadding"},
    {L"KSmallGlidePad", L"OpenBigWeatherPanel"},
    {L"KSmallGlidePad", L"OpenVornPell"},
    {L"KSmallGlidePad", L"ShowConfirmDlg"},
    {L"KSmallGlidePad", L"RestoreSmallGlidePad"},
    {L"KSmallGlidePad", L"EnableSmallGlidePadShrink"},
    {L"KSmallGlidePad", L"GetSmallGlidePadRealRect"},
    {L"KSmallGlidePad", L"NotifyShowLittleTailTip"},
    {L"KSmallGlidePad", L"NotifyUpdateUserRecord"},
    {L"KSmallGlidePad", L"NotifyGetUserRecord"},
    {kTipMgrService, L"ShowTip"},
    {kTipMgrService, L"GetTipStatus"},
    {kTipMgrService, L"CloseTip"},
    {L"KQueryHardWareInfo", L"QueryHardWareInfo"},
    {L"KSpdGameModelMgr", L"GetGameModelStatus"},
    {L"KSpdGameModelMgr", L"SetOpenedSpdUpWnd"},
    {L"KSpdGameModelMgr", L"SetShowInGameModelTipCloseAction"},
    {L"KSpdGameModelMgr", L"GetGameInfo"},
    {L"KSpdGameModelMgr", L"SetDoneSpeedUpStatus"},
    {L"KSpdGameModelMgr", L"IsModuleValidate"},
    {L"KSpdGameModelMgr", L"AddGameModelOptInfo"},
    {L"KSpdGameModelMgr", L"GetGameModelOptInfo"},
    {L"KSpdGameModelMgr", L"GetGameModelOptCount"},
    {L"KSpdGameModelMgr", L"GetGameTime"},
    // One that no object has, which must fail cleanly.
    {L"KSmallGlidePad", L"NoSuchMethod"},
};

// The names that the module's methods, tips and pages read from a bag, so that the random bags
// reach past the first check.
const wchar_t* const kKeys[] = {
    L"FromInt",
    L"FromType",
    L"MenuX",
    L"MenuY",
    L"NetworkMode",
    L"NoShowReason",
    L"Reason",
    L"SoftID",
    L"SoftLocalID",
    L"SoftName",
    L"WeatherKind",
    L"activetrigger",
    L"add",
    L"arg1",
    L"arg2",
    L"bDelay",
    L"bEnable",
    L"bIsTrueWeather",
    L"bQuery",
    L"bottom",
    L"carecitys",
    L"checkcurtip",
    L"cmd",
    L"common",
    L"config",
    L"count",
    L"cpuusage",
    L"cur_status",
    L"data",
    L"done_spd_status",
    L"enable",
    L"from",
    L"fullscreen",
    L"function",
    L"gameID",
    L"game_mode",
    L"gameid",
    L"groupid",
    L"hide",
    L"history2",
    L"id",
    L"ignore_disbale_source",
    L"in_gamemodel_tip_close_action",
    L"index",
    L"key",
    L"left",
    L"lock",
    L"memsize",
    L"nAqi",
    L"nRank",
    L"nTodayIndex",
    L"name",
    L"newguidepop",
    L"noint",
    L"opened_spd_wnd",
    L"optbtnclicked",
    L"pagename",
    L"pagetype",
    L"param",
    L"parent",
    L"playgame",
    L"priority",
    L"rcmdname",
    L"reason",
    L"recorddata",
    L"refix",
    L"release_mem",
    L"remove",
    L"result",
    L"ret",
    L"right",
    L"score",
    L"show",
    L"shrink_dir",
    L"single",
    L"skin_id",
    L"skin_item",
    L"skin_name",
    L"skintiptext",
    L"softID",
    L"softid",
    L"softname",
    L"softpath",
    L"source",
    L"status",
    L"svgpath",
    L"timeCurrent",
    L"timeout",
    L"tipname",
    L"tiptext",
    L"tiptype",
    L"to",
    L"top",
    L"uSignalTime",
    L"ulOptSize",
    L"updatetime",
    L"upparent",
    L"url",
    L"weather",
};

// The tip factory's names: half the tip manager's requests name one, so that they reach the tips.
const wchar_t* const kTipNames[] = {
    L"seppdup_mem_tip",
    L"speedup_release_mem_tip",
    L"startup_trash_warning_tip",
    L"network_speed_tip",
    L"olympic_tip",
    L"newstyle_tip",
    L"autochangeskin_tip",
    L"high_cpu_process_tip",
    L"auto_speed_tip",
    L"virtual_assist_tip",
    L"velm_girl_tip",
    L"push_msg_tip",
    L"push_msg_rcmd_tip",
    L"glide_pad_rcmd_tip",
};

// Texts worth trying in any text value: numbers the module parses, paths, addresses and formats.
const wchar_t* const kWords[] = {
    L"0",
    L"1",
    L"-1",
    L"2147483648",
    L"-99999999999",
    L"0x7fffffff",
    L"1e308",
    L"NaN",
    L"true",
    L"%s%s%s%n%d%x",
    L"..\\..\\..\\windows\\win.ini",
    L"C:\\",
    L"\\\\?\\C:\\",
    L"\\\\.\\pipe\\x",
    L"https://example.invalid/",
    L"file:///C:/windows/win.ini",
    L"javascript:1",
    L"\"",
    L"\" /c calc",
    L"a&b|c>d",
    L"网速",
    L"\u202E",
    L"<a>",
    L"{\"a\":[1,{\"b\":null}]}",
    L"/toglidepad /nettab",
};

class Rng {
public:
    explicit Rng(uint64_t seed) : m_engine(seed) {}
    uint64_t Next() { return m_engine(); }
    // A number in [0, count).
    size_t Below(size_t count) { return count ? static_cast<size_t>(m_engine() % count) : 0; }
    bool OneIn(size_t count) { return Below(count) == 0; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

private:
    std::mt19937_64 m_engine;
};

int32_t RandomInt(Rng& rng) {
    static const int32_t kEdges[] = {0,           1,   -1,   2,    3,     4,     5,       6,         9,
                                     10,          100, 255,  256,  65535, 65536, -65536,  INT_MAX,   INT_MIN,
                                     INT_MAX - 1, -2,  -100, 1000, 30000, 86400, 1 << 24, 0x7FFE0000};
    if (rng.OneIn(4)) return static_cast<int32_t>(rng.Next());
    return rng.Pick(kEdges);
}

std::wstring RandomBagText(Rng& rng, int depth);

std::wstring RandomText(Rng& rng, int depth) {
    switch (rng.Below(8)) {
        case 0:
            return L"";
        case 1: {
            // Long: up to past the sizes that fixed buffers of the product use.
            static const size_t kLengths[] = {259, 260, 261, 1023, 1024, 4096, 32767, 65536, 200000};
            return std::wstring(rng.Pick(kLengths), static_cast<wchar_t>(L'a' + rng.Below(26)));
        }
        case 2: {
            // Odd characters: controls, lone surrogates, non-characters.
            static const wchar_t kOdd[] = {0x01,   0x07,   0x0A,   0x0D,   0x1B,  0x7F, 0xD800, 0xDBFF, 0xDC00,
                                           0xDFFF, 0xFEFF, 0xFFFE, 0xFFFF, L'\\', L'%', L'"',   L'\''};
            std::wstring text;
            const size_t length = 1 + rng.Below(40);
            for (size_t i = 0; i < length; ++i) text += rng.Pick(kOdd);
            return text;
        }
        case 3:
            if (depth < 3) return RandomBagText(rng, depth + 1);
            [[fallthrough]];
        case 4:
            return std::to_wstring(RandomInt(rng));
        default:
            return rng.Pick(kWords);
    }
}

std::vector<unsigned char> RandomBinary(Rng& rng) {
    static const size_t kSizes[] = {0, 1, 2, 3, 4, 7, 8, 12, 15, 16, 20, 24, 28, 32, 40, 64, 255, 4096, 65537};
    std::vector<unsigned char> data(rng.Pick(kSizes));
    const int fill = static_cast<int>(rng.Below(3));
    for (auto& byte : data) byte = fill == 0 ? 0 : fill == 1 ? 0xFF : static_cast<unsigned char>(rng.Next());
    return data;
}

std::wstring RandomName(Rng& rng) {
    if (!rng.OneIn(8)) return rng.Pick(kKeys);
    return RandomText(rng, 3);
}

// A bag of the library's own making, released with it.
class Bag {
public:
    explicit Bag(const KPellixLibrary& library)
        : m_bag(static_cast<pellix::IParamBag*>(library.Query(pellix::kParamBagId))) {}
    ~Bag() {
        if (m_bag) m_bag->Release();
    }
    Bag(const Bag&) = delete;
    Bag& operator=(const Bag&) = delete;
    [[nodiscard]] pellix::IParamBag* get() const { return m_bag; }

private:
    pellix::IParamBag* m_bag;
};

const KPellixLibrary& Library() {
    static const KPellixLibrary library;
    return library;
}

// Runs one method with a time limit: its answer or the library's failure.
int CallMethod(const wchar_t* object, const wchar_t* method, pellix::IParamBag* in, pellix::IParamBag* out) {
    auto* call = static_cast<pellix::ICall*>(Library().Query(pellix::kCallId));
    if (!call) return pellix::kNotBound;
    int result = call->Bind(object);
    if (result == pellix::kOk) {
        call->SetTimeout(kCallTimeoutMs);
        result = call->Call(method, in, out);
    }
    call->Close();
    call->Release();
    return result;
}

// Fills `bag` with missing, repeated and wrongly typed entries; each name and kind goes to `what`.
void FillBag(pellix::IParamBag* bag, Rng& rng, int depth, std::wstring& what) {
    const size_t entries = rng.Below(rng.OneIn(10) ? 60 : 10);
    for (size_t i = 0; i < entries; ++i) {
        const std::wstring name = RandomName(rng);
        const std::wstring shown = name.size() > 40 ? rz::Format(L"<%u chars>", unsigned(name.size())) : name;
        switch (rng.Below(4)) {
            case 0: {
                const int32_t value = RandomInt(rng);
                bag->SetInt(name.c_str(), value);
                what += rz::Format(L" %s=%d", shown.c_str(), value);
                break;
            }
            case 1: {
                const auto data = RandomBinary(rng);
                bag->SetBinary(name.c_str(), data.data(), static_cast<uint32_t>(data.size()));
                what += rz::Format(L" %s:b%u", shown.c_str(), unsigned(data.size()));
                break;
            }
            default: {
                const std::wstring value = RandomText(rng, depth);
                bag->SetString(name.c_str(), value.c_str());
                what += rz::Format(L" %s:s%u", shown.c_str(), unsigned(value.size()));
                break;
            }
        }
    }
}

std::wstring RandomBagText(Rng& rng, int depth) {
    Bag inner(Library());
    if (!inner.get()) return L"";
    std::wstring ignored;
    FillBag(inner.get(), rng, depth, ignored);
    const wchar_t* text = inner.get()->ToText();
    std::wstring result = text ? text : L"";
    // Sometimes cut short, as a damaged peer would send it.
    if (!result.empty() && rng.OneIn(3)) result.resize(rng.Below(result.size()));
    return result;
}

// ---- the module's messages ------------------------------------------------------------------

struct Message {
    std::wstring name;
    UINT value;
};

std::vector<Message> PrivateMessages() {
#define KGP_MESSAGE(value) \
    Message { L## #value, value }
    return {
        KGP_MESSAGE(WM_GLIDEPAD_MODIFY_STATUS),
        KGP_MESSAGE(WM_GLIDEPAD_IGNORED_780),
        KGP_MESSAGE(WM_GLIDEPAD_HIDE_LOCK),
        KGP_MESSAGE(WM_GLIDEPAD_IPC_NAVIGATE),
        KGP_MESSAGE(WM_GLIDEPAD_SET_CLICK_FLAG),
        KGP_MESSAGE(WM_GLIDEPAD_IGNORED_785),
        KGP_MESSAGE(WM_GLIDEPAD_RESTORE_PRIORITY),
        KGP_MESSAGE(WM_GLIDEPAD_CLOSE_POPUPS),
        KGP_MESSAGE(WM_GLIDEPAD_OPEN_PANEL),
        KGP_MESSAGE(WM_GLIDEPAD_TEST_NEWS),
        KGP_MESSAGE(WM_GLIDEPAD_COMMAND_STRING),
        KGP_MESSAGE(WM_GLIDEPAD_SHOW_CONFIRM),
        KGP_MESSAGE(WM_GLIDEPAD_NOTIFY_AUTO_OPT),
        KGP_MESSAGE(WM_GLIDEPAD_AUTO_SPEEDUP_DONE),
        KGP_MESSAGE(WM_GLIDEPAD_RESTORE),
        KGP_MESSAGE(WM_GLIDEPAD_ENABLE_SHRINK),
        KGP_MESSAGE(WM_GLIDEPAD_WEATHER_REFRESH),
        KGP_MESSAGE(WM_GLIDEPAD_SHOW_AND_SPEEDUP),
        KGP_MESSAGE(WM_GLIDEPAD_TIP_ENDED),
        KGP_MESSAGE(WM_GLIDEPAD_SHOW_TAIL_ANIM),
        KGP_MESSAGE(WM_GLIDEPAD_TAIL_TIMER),
        KGP_MESSAGE(WM_GLIDEPAD_CLOSE_WEATHER_GUIDE),
        KGP_MESSAGE(WM_GLIDEPAD_UPDATE_PADDING),
        KGP_MESSAGE(WM_GLIDEPAD_TAIL_TIP),
        KGP_MESSAGE(WM_GLIDEPAD_TEST_TRASH_TIP),
        KGP_MESSAGE(WM_GLIDEPAD_TEST_WEATHER_KIND),
        KGP_MESSAGE(WM_GLIDEPAD_TEST_WEATHER_TIP),
        KGP_MESSAGE(WM_GLIDEPAD_TEST_WARNING_TIP),
        KGP_MESSAGE(WM_GLIDEPAD_TEST_MEMORY_TIP),
        KGP_MESSAGE(WM_GLIDEPAD_TEST_STATUS),
        KGP_MESSAGE(WM_TIP_CLOSE_NOW),
        KGP_MESSAGE(WM_TIP_TAIL_ENDED),
        KGP_MESSAGE(WM_TIP_BALL_SHOW_TAIL_ANIM),
        KGP_MESSAGE(WM_TIP_BALL_TAIL_TIMER),
        KGP_MESSAGE(WM_TIP_PARAM_CHANGED),
        KGP_MESSAGE(WM_TIP_CONFIG_CHANGED),
        KGP_MESSAGE(WM_TIP_SWITCH_TABLE),
        KGP_MESSAGE(WM_TIP_SHRINK_HIDE),
        KGP_MESSAGE(WM_TIP_BALL_CLICK),
        KGP_MESSAGE(WM_TIP_BALL_DOUBLE_CLICK),
        KGP_MESSAGE(WM_TIP_MOVED),
        KGP_MESSAGE(WM_RCMD_TIP_POS_CHANGE),
        KGP_MESSAGE(WM_PUSH_CARD_BALL_MOVED),
        KGP_MESSAGE(WM_TIPMGR_SHOWTIP),
        KGP_MESSAGE(WM_TIPMGR_GETTIPSTATUS),
        KGP_MESSAGE(WM_TIPMGR_CLOSETIP),
        KGP_MESSAGE(WM_TIPMGR_TIPCLOSED),
        KGP_MESSAGE(WM_WEATHER_GUIDE_REFRESH),
        KGP_MESSAGE(WM_WEATHER_GUIDE_BALL_SHOW),
        KGP_MESSAGE(WM_WEATHER_GUIDE_CLOSED),
        KGP_MESSAGE(WM_GLIDEPAD_WEATHER_POSTED),
        KGP_MESSAGE(WM_FLOATWEATHER_QUERY_END),
        KGP_MESSAGE(WM_FLOATWEATHER_QUERY_FAILED),
        KGP_MESSAGE(KSpeedUpResultTip::WM_RESULT_TIP_HIDE),
        KGP_MESSAGE(KFloatSettingCenter::kMsgDestroy),
        KGP_MESSAGE(KMainWndMenu::kMsgLostActivation),
        KGP_MESSAGE(KFloatSubMenuWin::kMsgOpacityChosen),
        KGP_MESSAGE(kedit::KEdit::kMsgFocus),
        KGP_MESSAGE(kedit::KEdit::kMsgChanged),
        KGP_MESSAGE(kedit::KTipEdit::kMsgActivate),
        KGP_MESSAGE(lm::kMsgSetToolTip),
        KGP_MESSAGE(lm::kMsgScrollBy),
        KGP_MESSAGE(lm::kMsgGetHostWindow),
        KGP_MESSAGE(lm::kMsgIsLayered),
        KGP_MESSAGE(lm::kMsgIndexOfItem),
        KGP_MESSAGE(lm::kMsgScrollDrag),
        KGP_MESSAGE(lm::kMsgRepaintRect),
    };
}

std::vector<Message> NamedRegisteredMessages() {
    return {
        KGP_MESSAGE(g_uMsgFloatWeather),
        KGP_MESSAGE(g_uMsgLmItemHover),
        KGP_MESSAGE(g_uMsgLmItemLeave),
        KGP_MESSAGE(g_uMsgLmItemClick),
        KGP_MESSAGE(g_uMsgGlidePadCommand),
        KGP_MESSAGE(g_uMsgGlidePadSkinChange),
        KGP_MESSAGE(g_uMsgGlidePadCheckLoad),
        KGP_MESSAGE(g_uMsgVirtualAssistAction),
        KGP_MESSAGE(g_uMsgFloatData),
        KGP_MESSAGE(g_uMsgLockWeather),
        KGP_MESSAGE(g_uMsgToggleDesktop),
        KGP_MESSAGE(g_uMsgLahuoGlidePad),
        KGP_MESSAGE(g_uMsgSmallGlidePad),
        KGP_MESSAGE(g_uMsgFloatBall),
        KGP_MESSAGE(g_uMsgTipMove),
        KGP_MESSAGE(g_uMsgTipClosed),
        KGP_MESSAGE(g_uMsgTaskbarWeather),
        KGP_MESSAGE(g_uMsgFloatWeatherNotify),
        Message{L"LmItemHover", ::RegisterWindowMessageW(L"LmItemHover")},
        Message{L"LmItemLeave", ::RegisterWindowMessageW(L"LmItemLeave")},
        Message{L"LmItemClick", ::RegisterWindowMessageW(L"LmItemClick")},
    };
#undef KGP_MESSAGE
}

// The messages whose names the module makes unique with the tick count of the moment: found by
// their name's start among every registered message.
std::vector<Message> TickNamedMessages() {
    static const wchar_t* const kPrefixes[] = {
        L"{CEB2733C-F957-46dc-9E4A-540CB8B1B257}_",  // calls run on a window's thread
        L"{9B96B03C-72AC-4835-950A-FE4E457C88B2}_",  // the shrunk skin's changes
        L"{4EFEF879-13A0-4928-AADA-4481715190BA}_",  // the skin's changes
        L"{D9C9AEDA-375C-4469-9066-7A44FD402BB5}_",  // the skin list's changes
    };
    std::vector<Message> found;
    wchar_t name[256];
    for (UINT value = 0xC000; value <= 0xFFFF; ++value) {
        const int length = ::GetClipboardFormatNameW(value, name, static_cast<int>(std::size(name)));
        if (length <= 0) continue;
        for (const wchar_t* prefix : kPrefixes) {
            if (std::wcsncmp(name, prefix, std::wcslen(prefix)) == 0) found.push_back({name, value});
        }
    }
    return found;
}

// ---- the host -------------------------------------------------------------------------------

struct Host {
    rz::UniqueHandle process;
    DWORD id = 0;
    std::wstring output;         // the file that a host of our own writes to; empty for one found running
    std::filesystem::path copy;  // the suite's copy that a host of our own runs from
};

std::string ReadFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Alive(const Host& host) { return ::WaitForSingleObject(host.process.get(), 0) == WAIT_TIMEOUT; }

HWND HostWindow(DWORD processId) {
    for (HWND window = ::FindWindowW(suite::kOmbrelWindowClass, nullptr); window;
         window = ::FindWindowExW(nullptr, window, suite::kOmbrelWindowClass, nullptr)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId) return window;
    }
    return nullptr;
}

// Polls `condition` until it holds or `limitMs` passes.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Copies the suite, so that what the storm makes the ball write stays out of the build's folder,
// and starts its host.
bool StartOwnHost(const std::wstring& suite, Host& host) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path copy =
        std::filesystem::path(temp) / rz::Format(L"ipc_storm_%u", ::GetCurrentProcessId());
    std::error_code error;
    std::filesystem::remove_all(copy, error);
    std::filesystem::copy(suite, copy, std::filesystem::copy_options::recursive, error);
    if (error) {
        std::fwprintf(stderr, L"ipc storm: the suite could not be copied: %hs\n", error.message().c_str());
        return false;
    }
    host.copy = copy;
    host.output = (copy / L"ombrel.out").wstring();
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    rz::UniqueHandle output(::CreateFileW(host.output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inherit, CREATE_ALWAYS, 0, nullptr));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    std::wstring command = L"\"" + (copy / L"ombrel.exe").wstring() + L"\"";
    PROCESS_INFORMATION started = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, copy.wstring().c_str(), &startup,
                          &started)) {
        std::fwprintf(stderr, L"ipc storm: the host did not start (error %lu)\n", ::GetLastError());
        return false;
    }
    ::CloseHandle(started.hThread);
    host.process.reset(started.hProcess);
    host.id = started.dwProcessId;
    const bool ready = WaitUntil(
        [&] { return !Alive(host) || ReadFile(host.output).find("ombrel: module started") != std::string::npos; },
        kHostStartMs);
    if (!ready || !Alive(host)) {
        std::fwprintf(stderr, L"ipc storm: the host did not start its module:\n%hs\n", ReadFile(host.output).c_str());
        return false;
    }
    return true;
}

bool FindRunningHost(Host& host) {
    const HWND window = ::FindWindowW(suite::kOmbrelWindowClass, nullptr);
    if (!window) return false;
    ::GetWindowThreadProcessId(window, &host.id);
    host.process.reset(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, host.id));
    return host.process.valid();
}

// The system's own window classes, whose messages in the private range mean something else.
bool IsSystemClass(const std::wstring& name) {
    static const std::set<std::wstring> kSystem = {L"tooltips_class32", L"Edit",
                                                   L"Button",           L"Static",
                                                   L"ListBox",          L"ComboBox",
                                                   L"ComboLBox",        L"ScrollBar",
                                                   L"#32768",           L"#32769",
                                                   L"#32770",           L"#32771",
                                                   L"#32772",           L"IME",
                                                   L"MSCTFIME UI",      L"OleMainThreadWndClass",
                                                   L"SysShadow",        L"msctls_trackbar32",
                                                   L"SysListView32"};
    return kSystem.count(name) > 0 || name.rfind(L"Wine", 0) == 0 || name.rfind(L"OleDde", 0) == 0;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

BOOL CALLBACK AddWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Every window of the host's process that is not of a system class: top-level ones, their
// children, and message-only ones.
std::vector<HWND> WindowsOf(DWORD processId) {
    std::vector<HWND> candidates;
    ::EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&candidates));
    for (HWND window = ::FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = ::FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        candidates.push_back(window);
    std::vector<HWND> all;
    for (HWND window : candidates) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner != processId) continue;
        all.push_back(window);
        ::EnumChildWindows(window, &AddWindow, reinterpret_cast<LPARAM>(&all));
    }
    std::erase_if(all, [](HWND window) { return IsSystemClass(ClassOf(window)); });
    return all;
}

// ---- the storm ------------------------------------------------------------------------------

struct Options {
    uint64_t seed = 0;
    int rounds = 10;
    int firstRound = 0;
    int calls = 40;
    int messages = 300;
    // Past this many seconds no further round starts; 0 for no limit.
    int seconds = 0;
    std::wstring suite;
};

struct Figures {
    long calls = 0, served = 0, notServed = 0, refused = 0;
    long sends = 0, posts = 0, sendTimeouts = 0;
    size_t mostWindows = 0;
    std::set<std::wstring> classes;
    size_t privateMessages = 0, registeredMessages = 0, tickNamedMessages = 0;
};

class Storm {
public:
    Storm(const Options& options, Host& host) : m_options(options), m_host(host) {}

    // False, with the finding printed, when the host crashed or hung.
    bool Run() {
        m_private = PrivateMessages();
        m_registered = NamedRegisteredMessages();
        m_figures.privateMessages = m_private.size();
        m_figures.registeredMessages = m_registered.size();
        const auto deadline = Clock::now() + std::chrono::seconds(m_options.seconds);
        for (int round = m_options.firstRound; round < m_options.firstRound + m_options.rounds; ++round) {
            if (m_options.seconds > 0 && Clock::now() > deadline) {
                std::wprintf(L"ipc storm: the time is up after round %d\n", round - 1);
                break;
            }
            m_round = round;
            if ((round - m_options.firstRound) % kRescanEvery == 0) m_tickNamed = TickNamedMessages();
            m_figures.tickNamedMessages = std::max(m_figures.tickNamedMessages, m_tickNamed.size());
            Rng rng(m_options.seed * 1000003u + static_cast<uint64_t>(round));
            if (!CallRound(rng) || !MessageRound(rng) || !Check()) return false;
            std::wprintf(L"ipc storm: round %d done, %zu windows\n", round, m_windows);
            std::fflush(stdout);
        }
        return true;
    }

    const Figures& figures() const { return m_figures; }

    // Prints the finding with what led to it.
    bool Finding(const std::wstring& what) {
        std::fwprintf(stderr, L"ipc storm: FINDING at seed %llu round %d: %ls\n", (unsigned long long)m_options.seed,
                      m_round, what.c_str());
        std::fwprintf(stderr, L"ipc storm: the last actions, oldest first:\n");
        for (const auto& action : m_recent) std::fwprintf(stderr, L"  %ls\n", action.c_str());
        std::fwprintf(stderr, L"ipc storm: replay with --seed %llu --first-round %d --rounds 1\n",
                      (unsigned long long)m_options.seed, m_round);
        return false;
    }

    // The host and every window of it answer, and the ball's object serves.
    bool Check() {
        if (!Alive(m_host)) return Finding(L"the host has ended");
        const auto windows = WindowsOf(m_host.id);
        m_windows = windows.size();
        m_figures.mostWindows = std::max(m_figures.mostWindows, m_windows);
        for (HWND window : windows) m_figures.classes.insert(ClassOf(window));
        for (HWND window : windows) {
            DWORD_PTR answer = 0;
            if (::IsWindow(window) &&
                !::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &answer) &&
                ::IsWindow(window)) {
                return Finding(rz::Format(L"window %p of class %s does not answer", window, ClassOf(window).c_str()));
            }
        }
        Bag in(Library()), out(Library());
        const int result = CallMethod(L"KSmallGlidePad", L"GetGlidePadStatus", in.get(), out.get());
        if (result == pellix::kTimedOut || result == pellix::kPeerFailed)
            return Finding(rz::Format(L"the ball's object does not answer (%d)", result));
        return true;
    }

private:
    void Note(std::wstring action) {
        if (action.size() > 400) action.resize(400);
        m_recent.push_back(std::move(action));
        if (m_recent.size() > kRecentActions) m_recent.pop_front();
    }

    bool CallRound(Rng& rng) {
        for (int i = 0; i < m_options.calls; ++i) {
            const auto& target = rng.Pick(kMethods);
            Bag in(Library()), out(Library());
            if (!in.get() || !out.get()) return Finding(L"the messaging library made no bag");
            std::wstring what = rz::Format(L"call %s.%s", target.object, target.method);
            if (std::wcscmp(target.object, kTipMgrService) == 0 && rng.OneIn(2)) {
                const wchar_t* tip = rng.Pick(kTipNames);
                in.get()->SetString(L"tipname", tip);
                what += rz::Format(L" tipname=%s", tip);
                // The tip's own values travel as the text of a bag, as the pop-control library sends them.
                for (const wchar_t* nested : {L"param", L"config"}) {
                    if (rng.OneIn(2)) continue;
                    const std::wstring text = RandomBagText(rng, 1);
                    in.get()->SetString(nested, text.c_str());
                    what += rz::Format(L" %s:bag%u", nested, unsigned(text.size()));
                }
            }
            FillBag(in.get(), rng, 0, what);
            Note(what);
            const int result = CallMethod(target.object, target.method, in.get(), out.get());
            ++m_figures.calls;
            if (result == pellix::kNotServed)
                ++m_figures.notServed;
            else if (result == pellix::kOk)
                ++m_figures.served;
            else
                ++m_figures.refused;
            if (result == pellix::kTimedOut) return Finding(L"the call was not answered within its time");
            if (result == pellix::kPeerFailed || !Alive(m_host)) return Finding(L"the host went away during the call");
        }
        return true;
    }

    WPARAM RandomParameter(Rng& rng) {
        switch (rng.Below(5)) {
            case 0:
                return static_cast<WPARAM>(rng.Below(16));
            case 1:
                return static_cast<WPARAM>(static_cast<intptr_t>(RandomInt(rng)));
            case 2:
                return static_cast<WPARAM>(rng.Next());
            case 3:
                return static_cast<WPARAM>(-1);
            default:
                // Addresses that look like the host's own heap or a window handle.
                return static_cast<WPARAM>(0x10000 + (rng.Next() % 0x7FFF0000) / 16 * 16);
        }
    }

    bool MessageRound(Rng& rng) {
        std::vector<HWND> windows = WindowsOf(m_host.id);
        if (windows.empty()) return true;
        for (int i = 0; i < m_options.messages; ++i) {
            const size_t kind = rng.Below(10);
            const std::vector<Message>& list = kind < 6                          ? m_private
                                               : kind < 9 || m_tickNamed.empty() ? m_registered
                                                                                 : m_tickNamed;
            const Message& message = list[rng.Below(list.size())];
            const HWND window = windows[rng.Below(windows.size())];
            const WPARAM wParam = RandomParameter(rng);
            const LPARAM lParam = static_cast<LPARAM>(RandomParameter(rng));
            const bool send = rng.OneIn(2);
            Note(rz::Format(L"%s %s (0x%X) to %p (%s) wParam 0x%IX lParam 0x%IX", send ? L"send" : L"post",
                            message.name.c_str(), message.value, window, ClassOf(window).c_str(), wParam, lParam));
            if (send) {
                ++m_figures.sends;
                DWORD_PTR answer = 0;
                if (!::SendMessageTimeoutW(window, message.value, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs,
                                           &answer) &&
                    ::GetLastError() == ERROR_TIMEOUT) {
                    ++m_figures.sendTimeouts;
                    return Finding(L"the window did not answer the message within its time");
                }
            } else {
                ++m_figures.posts;
                ::PostMessageW(window, message.value, wParam, lParam);
            }
            if (!Alive(m_host)) return Finding(L"the host has ended");
            // Windows come and go with the messages: look again now and then.
            if (i % 50 == 49) {
                windows = WindowsOf(m_host.id);
                if (windows.empty()) return true;
            }
        }
        return true;
    }

    const Options& m_options;
    Host& m_host;
    int m_round = 0;
    size_t m_windows = 0;
    std::vector<Message> m_private, m_registered, m_tickNamed;
    std::deque<std::wstring> m_recent;
    Figures m_figures;
};

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
    options.seed = static_cast<uint64_t>(std::time(nullptr));
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring name = argv[i];
        const wchar_t* value = argv[i + 1];
        if (name == L"--seed")
            options.seed = std::wcstoull(value, nullptr, 10);
        else if (name == L"--rounds")
            options.rounds = std::wcstol(value, nullptr, 10);
        else if (name == L"--first-round")
            options.firstRound = std::wcstol(value, nullptr, 10);
        else if (name == L"--calls")
            options.calls = std::wcstol(value, nullptr, 10);
        else if (name == L"--messages")
            options.messages = std::wcstol(value, nullptr, 10);
        else if (name == L"--seconds")
            options.seconds = std::wcstol(value, nullptr, 10);
        else if (name == L"--suite")
            options.suite = value;
        else
            return false;
    }
    return argc % 2 == 1 && options.rounds > 0 && options.calls >= 0 && options.messages >= 0;
}

// Closes the host's window as `suitectl stop` does and waits for the process to end.
bool StopHost(Host& host, DWORD& stopMs) {
    const HWND window = HostWindow(host.id);
    if (!window) return false;
    const auto start = Clock::now();
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    const bool ended = ::WaitForSingleObject(host.process.get(), kStopLimitMs) == WAIT_OBJECT_0;
    stopMs = static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return ended;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fwprintf(stderr,
                      L"usage: ipc_storm [--seed N] [--rounds N] [--first-round N] [--calls N] "
                      L"[--messages N] [--seconds N] [--suite FOLDER]\n");
        return 2;
    }
    Host host;
    if (options.suite.empty() ? !FindRunningHost(host) : !StartOwnHost(options.suite, host)) {
        if (options.suite.empty()) std::fwprintf(stderr, L"ipc storm: no tray host runs on this display\n");
        return 3;
    }
    if (!Library().DllQueryInterface()) {
        std::fwprintf(stderr, L"ipc storm: the messaging library was not found\n");
        return 3;
    }
    std::wprintf(L"ipc storm: seed %llu, rounds %d to %d, %d calls and %d messages a round, host %lu\n",
                 (unsigned long long)options.seed, options.firstRound, options.firstRound + options.rounds - 1,
                 options.calls, options.messages, host.id);
    std::fflush(stdout);

    // The ball serves its object from page ready on.
    const bool ballServes = WaitUntil(
        [] {
            Bag in(Library()), out(Library());
            return CallMethod(L"KSmallGlidePad", L"GetGlidePadStatus", in.get(), out.get()) != pellix::kNotServed;
        },
        kHostStartMs);
    if (!ballServes) std::wprintf(L"ipc storm: the ball serves no object; storming the rest\n");
    Storm storm(options, host);
    const auto start = Clock::now();
    if (!storm.Run()) return 1;
    const auto& figures = storm.figures();
    std::wprintf(
        L"ipc storm: %ld calls (%ld answered 0, %ld refused, %ld not served), %ld sends, %ld posts, "
        L"up to %zu windows, in %lld s\n",
        figures.calls, figures.served, figures.refused, figures.notServed, figures.sends, figures.posts,
        figures.mostWindows, (long long)std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
    DWORD stopMs = 0;
    if (!StopHost(host, stopMs)) {
        storm.Finding(L"the host did not stop within its time");
        return 1;
    }
    std::wstring classes;
    for (const auto& name : figures.classes) classes += L" " + name;
    std::wprintf(L"ipc storm: %zu private, %zu registered and up to %zu tick-named messages; window classes:%ls\n",
                 figures.privateMessages, figures.registeredMessages, figures.tickNamedMessages, classes.c_str());

    if (host.output.empty()) {
        std::wprintf(L"ipc storm: the host ended %lu ms after the close request\n", stopMs);
        return 0;
    }
    const std::string output = ReadFile(host.output);
    std::error_code error;
    std::filesystem::remove_all(host.copy, error);
    const size_t stopped = output.find("ombrel: module stopped in ");
    std::wprintf(L"ipc storm: the host ended %lu ms after the close request; %hs\n", stopMs,
                 stopped == std::string::npos ? "it reported no stop of the module"
                                              : output.substr(stopped, output.find('\n', stopped) - stopped).c_str());
    const size_t threads = output.find("ombrel: threads before the module");
    if (threads != std::string::npos)
        std::wprintf(L"ipc storm: %hs\n", output.substr(threads, output.find('\n', threads) - threads).c_str());
    if (stopped == std::string::npos) {
        std::fwprintf(stderr, L"%hs\n", output.c_str());
        return 1;
    }
    return 0;
}
