// What the ball's own pop requests send, and the small decisions beside them: the daily ball
// statistics, the placeholder weather, the optimisation pops' show counts and the desktop
// organiser's entry. The ball plays a request on a pop-control client and acts on the answers;
// nothing here touches a window.
#pragma once

#include "common/launch_helpers.h"
#include "common/win.h"
#include "weather/weather_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellix {
struct IParamBag;
}
class KPopControlClient;
class KOptPopCfg;
class ITipActionNotify;

namespace rz {

// One value of a pop request, by the pop-control operation that sets it.
struct PopValue {
    enum class Kind {
        Reset,      // clears the request, keeps the name
        ConfigInt,  // the library's own values: "timeout", "tiptype"
        Bag,        // a parameter bag, copied by the library while it is handed over
        ParamInt,
        ParamText,
    };
    Kind kind = Kind::ParamInt;
    std::wstring name;
    int number = 0;
    std::wstring text;
    pellix::IParamBag* bag = nullptr;  // not owned

    bool operator==(const PopValue&) const = default;
};

// A pop's name and its values in the order they are set.
struct PopRequest {
    std::wstring name;
    std::vector<PopValue> values;
};

// Sets the name and every value on the client; a bag value without a bag is left out.
void ApplyPopRequest(KPopControlClient& client, const PopRequest& request);
// Applies the request and asks: 0 when the pop may show, -1 without a pop-control object.
int AskPop(KPopControlClient& client, const PopRequest& request);

// A bag holding "action_notify", the ball's notify object; null without the messaging library.
// The caller releases it.
[[nodiscard]] pellix::IParamBag* NewActionNotifyBag(ITipActionNotify* notify);
// A bag holding, as binary under `key`, the serialised bundle whose list `key` holds one bundle a
// news item; null without the messaging library. The caller releases it.
[[nodiscard]] pellix::IParamBag* NewNewsBag(const std::vector<KWeatherNews>& news, const wchar_t* key);
// Appends each news item to the list `key` of `target`, in order.
void WriteNewsListToBundle(const std::vector<KWeatherNews>& news, IBundle* target, const wchar_t* key);

// What the start-up weather tip shows and decides by.
struct StartupWeatherTipValues {
    KDayWeather day;
    KWeatherSignal signal;
    int source = 0;
    int noData = 0;
    int showPinAnimation = 0;
    int activeTrigger = 0;
    int time = 0;
    int festival = 0;
};

// The weather tip's values after a reset, with the two news bags where they were made; its
// time-out is set apart.
[[nodiscard]] PopRequest FillStartupWeatherTipParams(const StartupWeatherTipValues& values, pellix::IParamBag* news,
                                                     pellix::IParamBag* recommendedNews);
// The other pops the ball asks for itself, time-outs included. `actionNotify` is the bag from
// NewActionNotifyBag.
[[nodiscard]] PopRequest MemoryBigTipRequest(int score, int64_t memorySize);
[[nodiscard]] PopRequest NewStyleTipRequest(pellix::IParamBag* actionNotify);
[[nodiscard]] PopRequest OlympicTipRequest(pellix::IParamBag* actionNotify);
[[nodiscard]] PopRequest AutoChangeSkinTipRequest(pellix::IParamBag* actionNotify, int timeoutSeconds);
[[nodiscard]] PopRequest ChangeSkinCompleteTipRequest(int type);
[[nodiscard]] PopRequest GirlTipRequest();

// The updater's try number of the start-up tips: [Common] "TryNo" of "ressrc\chs\trovil.svr"
// below the host executable's folder (ending in a separator), 0 when missing.
[[nodiscard]] int GetUpdaterTryNo(const std::wstring& exeDirWithSeparator = GetExeDirWithSeparator());

// The texts between the separators "/", in order, empty ones included; false, `list` untouched,
// for a null or empty text.
bool SplitBySlash(const wchar_t* text, std::vector<std::wstring>& list);
// The stored weather words with `word` appended after a "/"; nothing when one of them is that word
// already (exact comparison).
[[nodiscard]] std::optional<std::wstring> AddWeatherKind(const std::wstring& stored, const std::wstring& word);
// The day the daily ball statistics belong to: "year-month-day" without leading zeros.
[[nodiscard]] std::wstring StatisticsDayText(const SYSTEMTIME& day);

// The weather shown when none is known for today; both are dated today.
void FillWeatherPopPlaceholder(KDayWeather& day);
void FillNewFeaturePlaceholder(KDayWeather& day);

// The optimisation pops' kinds: 1 keeps its counts under the section's plain keys, 2 to 5 under
// their pop names.
inline constexpr int kOptPopPlain = 1;
inline constexpr int kOptPopMemoryBig = 4;
// The pop name of a kind; null for kind 1 and for kinds that have no counts.
[[nodiscard]] const wchar_t* OptPopName(int kind);
[[nodiscard]] int64_t GetOptPopShowTime(const KOptPopCfg& config, int kind);
[[nodiscard]] int GetOptPopShowCount(const KOptPopCfg& config, int kind);
// The count to store for a show now: one more than the stored count when the stored show time
// is today or later, else 1.
[[nodiscard]] int NextShowCount(const KOptPopCfg& config, int kind);
// Counts a show of the kind at `now` (seconds since 1970).
void RecordOptPopShown(const KOptPopCfg& config, int kind, int64_t now);

// The game the game-mode service reports.
struct KGameInfo {
    std::wstring softname;
    std::wstring softpath;
    int softID = 0;
    int gameID = 0;
};

// The suite's start-up program of the organiser in the suite's folder (ending in a separator);
// empty when the folder is unknown, so that no program of that name elsewhere is started.
[[nodiscard]] std::wstring OrganizerStarterPathIn(const std::wstring& suiteFolder);
// The organiser's emergency entrance from its registry read: on for the value 1 and when the key
// or the value is missing, off for any other value or error.
[[nodiscard]] bool IsOrganizerEntryOnFor(LSTATUS status, DWORD value);

// The new-style tip's gates, the pop request aside: the skin list's switch in `skinConfigIni`,
// the ball's settings and the suite's notification and packet marks.
[[nodiscard]] bool IsNewGuidePopSwitchOn(const std::wstring& skinConfigIni);
[[nodiscard]] bool IsNewBallPacketMarked();
[[nodiscard]] bool NewStyleTipGatesPass(const std::wstring& skinConfigIni);

}  // namespace rz
