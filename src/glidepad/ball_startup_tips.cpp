/*
 * Describes pop-ups as PopRequest values, each a name with an ordered list of settings, and plays
 * them into a KPopControlClient. The request builders touch no client: ApplyPopRequest walks the
 * list, and AskPop does that and then asks. Beside them stand the show counters of the
 * optimisation tips, a slash-joined word list, placeholder weather, and the ini and registry
 * switches that help decide whether a tip is due. Requests hold bags as raw pointers, so a bag has
 * to outlive the applying of its request.
 */
#include "glidepad/ball_startup_tips.h"

#include "common/bundle.h"
#include "common/ini/ini_file.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pop/pop_cfg.h"
#include "common/pop/pop_records.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/time/time.h"
#include "common/tip_action_notify.h"
#include "glidepad/k_function.h"

#include <cwchar>

namespace rz {
namespace {

constexpr wchar_t kOrganizerStarter[] = L"pimvale_0_1.exe";
// The ini reader's code for UTF-16 files.
constexpr int kUtf16Ini = 3;
constexpr wchar_t kSuiteKey[] = L"Software\\Halvora\\Antivirus";
constexpr wchar_t kNewBallPacketValue[] = L"velm_packet_v11_new_glidepad";

// These helpers fill PopValue by position: kind, name, number, text, bag. A change to the order of
// its fields has to be followed here.
PopValue Reset() { return {PopValue::Kind::Reset, {}, 0, {}, nullptr}; }
PopValue Config(const wchar_t* name, int number) { return {PopValue::Kind::ConfigInt, name, number, {}, nullptr}; }
PopValue Int(const wchar_t* name, int number) { return {PopValue::Kind::ParamInt, name, number, {}, nullptr}; }
PopValue Text(const wchar_t* name, std::wstring text) {
    return {PopValue::Kind::ParamText, name, 0, std::move(text), nullptr};
}
// The pointer is stored as it is and no reference is added here.
PopValue Bag(pellix::IParamBag* bag) { return {PopValue::Kind::Bag, {}, 0, {}, bag}; }
PopValue Timeout(int seconds) { return Config(L"timeout", seconds); }

std::wstring DateText(const wchar_t* pattern) {
    const SYSTEMTIME today = time::KTime::GetCurrentTime().GetLocalTime();
    return Format(pattern, int(today.wYear), int(today.wMonth), int(today.wDay));
}

}  // namespace

void ApplyPopRequest(KPopControlClient& client, const PopRequest& request) {
    client.SetPopName(request.name.c_str());
    // The list is replayed in its own order, so the place of a reset or a bag among the other
    // values is part of the request.
    for (const PopValue& value : request.values) {
        switch (value.kind) {
            case PopValue::Kind::Reset:
                client.Reset();
                break;
            case PopValue::Kind::ConfigInt:
                client.SetConfigInt(value.name.c_str(), value.number);
                break;
            case PopValue::Kind::Bag:
                // Builders such as OlympicTipRequest store their bag without a check; a null one,
                // as NewActionNotifyBag may return, is passed over here.
                if (value.bag) client.MergeBag(value.bag);
                break;
            case PopValue::Kind::ParamInt:
                client.SetParamInt(value.name.c_str(), value.number);
                break;
            case PopValue::Kind::ParamText:
                client.SetParamText(value.name.c_str(), value.text.c_str());
                break;
        }
    }
}

int AskPop(KPopControlClient& client, const PopRequest& request) {
    ApplyPopRequest(client, request);
    return client.Ask();
}

// Returns null when no bag could be created. Nothing here keeps or releases the bag, so the caller
// is left holding the pointer.
pellix::IParamBag* NewActionNotifyBag(ITipActionNotify* notify) {
    pellix::IParamBag* bag = CreatePellixParamBag();
    if (bag) PutActionNotify(bag, notify);
    return bag;
}

void WriteNewsListToBundle(const std::vector<KWeatherNews>& news, IBundle* target, const wchar_t* key) {
    if (!target) return;
    KBundle scratch;
    for (const KWeatherNews& item : news) {
        item.WriteBundle(&scratch);
        target->AddListItem(key, &scratch);
        // The scratch bundle serves all items in turn; without the clear, a field that one item
        // does not write could still show the value of the item before.
        scratch.Clear();
    }
}

pellix::IParamBag* NewNewsBag(const std::vector<KWeatherNews>& news, const wchar_t* key) {
    pellix::IParamBag* bag = CreatePellixParamBag();
    if (!bag) return nullptr;
    KBundle list;
    WriteNewsListToBundle(news, &list, key);
    uint32_t size = 0;
    const uint8_t* bytes = list.Serialize(&size);
    // The key is used twice, for the list inside the bundle and for the binary value in the bag.
    // If serializing gives no bytes, the bag is returned without that value.
    if (bytes) bag->SetBinary(key, bytes, size);
    return bag;
}

PopRequest FillStartupWeatherTipParams(const StartupWeatherTipValues& v, pellix::IParamBag* news,
                                       pellix::IParamBag* recommendedNews) {
    PopRequest request{L"weather_startup_tip", {}};
    auto& r = request.values;
    r.push_back(Reset());
    r.push_back(Int(L"from", v.source));
    r.push_back(Int(L"rainbow", 0));
    r.push_back(Int(L"nonet", v.noData));
    r.push_back(Text(L"city", v.day.strCity));
    r.push_back(Text(L"weather", v.day.strWeather));
    r.push_back(Text(L"airquality", v.day.airQuality.aqi));
    r.push_back(Text(L"dressingindex", v.day.strDressingIndex));
    // A null bag adds no entry at all, here and for the recommended news below.
    if (news) r.push_back(Bag(news));
    r.push_back(Text(L"curtime", v.day.strCurTime));
    r.push_back(Text(L"strTemp", v.day.strTemp));
    // _wtoi reads the leading number and gives 0 for text without one, so an empty temperature is
    // sent as 0.
    r.push_back(Int(L"temphigh", _wtoi(v.day.strTempHigh.c_str())));
    r.push_back(Int(L"templow", _wtoi(v.day.strTempLow.c_str())));
    if (recommendedNews) r.push_back(Bag(recommendedNews));
    r.push_back(Text(L"signallevel", v.signal.strSignalLevel));
    r.push_back(Text(L"signaltype", v.signal.strSignalType));
    r.push_back(Text(L"signalurl", v.signal.strSignalUrl));
    r.push_back(Int(L"showpinanim", v.showPinAnimation));
    r.push_back(Text(L"rank", v.day.airQuality.rank));
    r.push_back(Int(L"activetrigger", v.activeTrigger));
    r.push_back(Int(L"time", v.time));
    r.push_back(Int(L"bShowFestival", v.festival));
    r.push_back(Config(L"tiptype", 1));
    return request;
}

PopRequest MemoryBigTipRequest(int score, int64_t memorySize) {
    // The two tiptype entries are not duplicates: 36 is a configuration value and 2 a parameter,
    // and ApplyPopRequest hands them to different client calls.
    return {L"speedup_mem_big_tip",
            {Config(L"tiptype", 36), Int(L"tiptype", 2),
             Text(L"softmemsize", Format(L"%I64d", static_cast<long long>(memorySize))), Int(L"score", score),
             Timeout(60)}};
}

PopRequest NewStyleTipRequest(pellix::IParamBag* actionNotify) {
    return {L"newstyle_tip", {Bag(actionNotify), Timeout(90)}};
}

PopRequest OlympicTipRequest(pellix::IParamBag* actionNotify) { return {L"olympic_tip", {Bag(actionNotify)}}; }

PopRequest AutoChangeSkinTipRequest(pellix::IParamBag* actionNotify, int timeoutSeconds) {
    return {L"autochangeskin_tip", {Bag(actionNotify), Config(L"tiptype", 13), Timeout(timeoutSeconds)}};
}

PopRequest ChangeSkinCompleteTipRequest(int type) {
    return {L"change_skin_complete_tip_ex", {Timeout(15), Int(L"nType", type)}};
}

PopRequest GirlTipRequest() { return {L"velm_girl_tip", {Timeout(3600), Text(L"ScanTime", L"1024")}}; }

bool SplitBySlash(const wchar_t* text, std::vector<std::wstring>& list) {
    // Null or empty text leaves `list` as it was; it is cleared only when there is something to
    // split.
    if (!text || !*text) return false;
    list.clear();
    const std::wstring_view all(text);
    size_t start = 0;
    // Empty parts are kept: "a//b" gives "a", "" and "b", and "a/" gives "a" and "". The last part
    // is the one with no slash after it.
    for (;;) {
        const size_t slash = all.find(L'/', start);
        list.emplace_back(
            all.substr(start, slash == std::wstring_view::npos ? std::wstring_view::npos : slash - start));
        if (slash == std::wstring_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::wstring> AddWeatherKind(const std::wstring& stored, const std::wstring& word) {
    std::vector<std::wstring> words;
    // The result can be ignored because `words` starts empty: an empty `stored` leaves it so, and
    // the joined text is then just `word`.
    SplitBySlash(stored.c_str(), words);
    // Whole entries are compared, so "rain" is still added to "heavyrain/snow", giving
    // "heavyrain/snow/rain". An empty result means that the word is already there and the stored
    // text needs no change.
    for (const std::wstring& entry : words)
        if (entry == word) return std::nullopt;
    words.push_back(word);
    std::wstring joined;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) joined += L'/';
        joined += words[i];
    }
    return joined;
}

std::wstring StatisticsDayText(const SYSTEMTIME& day) {
    // Month and day get no leading zero: 5 March ends in "-3-5", where the pattern of the weather
    // placeholders gives "-03-05". The two forms do not compare equal as text.
    return Format(L"%d-%d-%d", int(day.wYear), int(day.wMonth), int(day.wDay));
}

// Overwrites only the fields listed; whatever else `day` holds stays.
void FillWeatherPopPlaceholder(KDayWeather& day) {
    day.strCurTime = day.strTime = DateText(L"%04d-%02d-%02d");
    day.strTemp = L"23";
    day.strTempHigh = L"26";
    day.strTempLow = L"18";
    day.strWeather = day.strWeatherDay = day.strWeatherNight = L"晴";
    day.strWind = L"东南风";
    day.strWindLevel = L"2";
    day.strSd = L"80%";
    day.strDressingIndex = L"较冷";
    day.airQuality.aqi = L"97";
    day.airQuality.pm25 = L"34";
}

// Unlike FillWeatherPopPlaceholder, this leaves the separate day and night weather as they are.
void FillNewFeaturePlaceholder(KDayWeather& day) {
    day.strCurTime = day.strTime = DateText(L"%04d-%02d-%02d");
    day.strTemp = L"20";
    day.strTempHigh = L"23";
    day.strTempLow = L"19";
    day.strWeather = L"晴";
    day.strWind = L"西风";
    day.strWindLevel = L"1";
    day.strSd = L"33%";
    day.strDressingIndex = L"较冷";
    day.airQuality.aqi = L"30";
    day.airQuality.pm25 = L"11";
}

// The names also select the entry in KOptPopCfg whose count and time are read and written, so a
// changed spelling would address another entry.
const wchar_t* OptPopName(int kind) {
    switch (kind) {
        case 2:
            return L"seppdup_mem_tip";
        case 3:
            return L"speedup_soft_tip";
        case kOptPopMemoryBig:
            return L"speedup_mem_big_tip";
        case 5:
            return L"speedup_release_mem_tip";
        default:
            return nullptr;
    }
}

namespace {
// kOptPopPlain passes whatever OptPopName returns for it; any other kind needs a name.
bool HasCounts(int kind) { return kind == kOptPopPlain || OptPopName(kind); }
}  // namespace

int64_t GetOptPopShowTime(const KOptPopCfg& config, int kind) {
    return HasCounts(kind) ? config.GetShowTime(OptPopName(kind)) : 0;
}

int GetOptPopShowCount(const KOptPopCfg& config, int kind) {
    return HasCounts(kind) ? config.GetShowCount(OptPopName(kind)) : 0;
}

int NextShowCount(const KOptPopCfg& config, int kind) {
    // The count runs per day: after a fourth showing today the next is 5, but if the fourth was
    // yesterday it starts again at 1.
    return IsStampTodayOrLater(GetOptPopShowTime(config, kind)) ? GetOptPopShowCount(config, kind) + 1 : 1;
}

void RecordOptPopShown(const KOptPopCfg& config, int kind, int64_t now) {
    if (!HasCounts(kind)) return;
    // The count has to be written before the time, because NextShowCount reads the stored time.
    // With `now` stored first, yesterday's 4 would go on to 5 instead of restarting at 1.
    config.SetShowCount(OptPopName(kind), NextShowCount(config, kind));
    config.SetShowTime(OptPopName(kind), now);
}

std::wstring OrganizerStarterPathIn(const std::wstring& suiteFolder) {
    // The name is appended directly, so a folder that is not empty must end with its separator.
    return suiteFolder.empty() ? std::wstring() : suiteFolder + kOrganizerStarter;
}

bool IsOrganizerEntryOnFor(LSTATUS status, DWORD value) {
    // A missing value counts as on, while any other read failure counts as off, as does a stored
    // number other than 1.
    if (status == ERROR_FILE_NOT_FOUND) return true;
    return status == ERROR_SUCCESS && value == 1;
}

bool IsNewGuidePopSwitchOn(const std::wstring& skinConfigIni) {
    KIniFile ini;
    // Both fallbacks agree: a file that cannot be loaded and a missing entry leave the switch on,
    // so only a stored 0 turns it off.
    if (!ini.LoadFile(skinConfigIni.c_str(), kUtf16Ini)) return true;
    return ini.GetInt(L"newguidepop", L"switch", 1) != 0;
}

bool IsNewBallPacketMarked() {
    // Read only: asking for write access would fail for a standard user and hide the mark.
    KRegKey key;
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, kSuiteKey, KEY_QUERY_VALUE)) return false;
    std::wstring text;
    // Any text that is not empty is a mark; what it says does not matter.
    return key.QueryString(kNewBallPacketValue, text) && !text.empty();
}

int GetUpdaterTryNo(const std::wstring& exeDirWithSeparator) {
    if (exeDirWithSeparator.empty()) return 0;
    const std::wstring path = exeDirWithSeparator + L"ressrc\\chs\\trovil.svr";
    // A missing file or entry gives 0 too, so callers cannot tell that from a stored 0.
    return int(::GetPrivateProfileIntW(L"Common", L"TryNo", 0, path.c_str()));
}

// Each check can only veto, and the first veto ends the test. The tip passes when the switch is
// on, notifications are not set to 0, and neither the operation value, the packet mark nor the
// guide value is found.
bool NewStyleTipGatesPass(const std::wstring& skinConfigIni) {
    if (!IsNewGuidePopSwitchOn(skinConfigIni)) return false;
    std::wstring ignored;
    if (ReadOperationValue(L"newtrovil_2016glidepad", ignored)) return false;
    if (ReadAntivirusCfgInt(L"receive_function_notification") == 0) return false;
    if (IsNewBallPacketMarked()) return false;
    int stored = 0;
    // Only whether the value could be read counts; the number itself is not looked at, so a stored
    // 0 blocks the tip as well.
    return !RegReadInt(L"newglidepad_guide_pop_value", stored);
}

}  // namespace rz
