#include "glidepad/ball_startup_tips.h"
#include "common/bundle.h"
#include "common/module_path.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/pop/pop_cfg.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/time/time.h"
#include "glidepad/k_ball_pops.h"
#include "glidepad/small_glide_pad.h"
#include "support/object_window.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <map>

using rz::PopRequest;
using rz::PopValue;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;
using rz::test::SuiteFolder;

namespace {

constexpr wchar_t kAntivirusKey[] = L"SOFTWARE\\Halvora\\Antivirus";
constexpr wchar_t kCfgKey[] = L"SOFTWARE\\Halvora\\Antivirus\\cfg";
constexpr wchar_t kTamCommonKey[] = L"SOFTWARE\\Halvora\\TAMCommon";

std::wstring Setting(const wchar_t* name) { return std::wstring(rz::kOperationValuePrefix) + name; }

// A request as text, one value a line, so that a difference shows where it lies.
std::wstring Describe(const PopRequest& request) {
    std::wstring text = request.name + L"\n";
    for (const PopValue& v : request.values) {
        switch (v.kind) {
            case PopValue::Kind::Reset:
                text += L"reset\n";
                break;
            case PopValue::Kind::ConfigInt:
                text += L"config " + v.name + L"=" + std::to_wstring(v.number) + L"\n";
                break;
            case PopValue::Kind::Bag:
                text += v.bag ? L"bag\n" : L"no bag\n";
                break;
            case PopValue::Kind::ParamInt:
                text += L"int " + v.name + L"=" + std::to_wstring(v.number) + L"\n";
                break;
            case PopValue::Kind::ParamText:
                text += L"text " + v.name + L"=" + v.text + L"\n";
                break;
        }
    }
    return text;
}

// A bag that stands for one the request hands over; only its address matters here.
int g_bagStandIn = 0;
pellix::IParamBag* const kBag = reinterpret_cast<pellix::IParamBag*>(&g_bagStandIn);

}  // namespace

TEST(BallStartupTips, RequestsSetTheirValuesInOrder) {
    const struct {
        const char* what;
        PopRequest request;
        std::wstring expected;
    } cases[] = {
        {"big memory", rz::MemoryBigTipRequest(80, 5368709120LL),
         L"speedup_mem_big_tip\nconfig tiptype=36\nint tiptype=2\ntext softmemsize=5368709120\nint score=80\n"
         L"config timeout=60\n"},
        {"new style", rz::NewStyleTipRequest(kBag), L"newstyle_tip\nbag\nconfig timeout=90\n"},
        {"olympic", rz::OlympicTipRequest(kBag), L"olympic_tip\nbag\n"},
        {"automatic skin", rz::AutoChangeSkinTipRequest(kBag, 25),
         L"autochangeskin_tip\nbag\nconfig tiptype=13\nconfig timeout=25\n"},
        {"skin change complete", rz::ChangeSkinCompleteTipRequest(2),
         L"change_skin_complete_tip_ex\nconfig timeout=15\nint nType=2\n"},
        {"girl", rz::GirlTipRequest(), L"velm_girl_tip\nconfig timeout=3600\ntext ScanTime=1024\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(c.request), c.expected) << c.what;
}

TEST(BallStartupTips, WeatherTipCarriesTheDayTheSignalAndBothNewsBags) {
    rz::StartupWeatherTipValues values;
    values.day.strCity = L"北京";
    values.day.strWeather = L"多云";
    values.day.airQuality.aqi = L"57";
    values.day.airQuality.rank = L"良";
    values.day.strDressingIndex = L"舒适";
    values.day.strCurTime = L"2026-12-29";
    values.day.strTemp = L"3";
    values.day.strTempHigh = L"7";
    values.day.strTempLow = L"-4";
    values.signal.strSignalLevel = L"蓝色";
    values.signal.strSignalType = L"寒潮";
    values.signal.strSignalUrl = L"http://w/1";
    values.source = 2;
    values.noData = 1;
    values.showPinAnimation = 1;
    values.activeTrigger = 1;
    values.time = 9;
    values.festival = 1;
    const std::wstring head =
        L"weather_startup_tip\nreset\nint from=2\nint rainbow=0\nint nonet=1\ntext city=北京\n"
        L"text weather=多云\ntext airquality=57\ntext dressingindex=舒适\n";
    const std::wstring middle = L"text curtime=2026-12-29\ntext strTemp=3\nint temphigh=7\nint templow=-4\n";
    const std::wstring tail =
        L"text signallevel=蓝色\ntext signaltype=寒潮\ntext signalurl=http://w/1\n"
        L"int showpinanim=1\ntext rank=良\nint activetrigger=1\nint time=9\n"
        L"int bShowFestival=1\nconfig tiptype=1\n";
    EXPECT_EQ(Describe(rz::FillStartupWeatherTipParams(values, kBag, kBag)),
              head + L"bag\n" + middle + L"bag\n" + tail);
    EXPECT_EQ(Describe(rz::FillStartupWeatherTipParams(values, nullptr, nullptr)), head + middle + tail)
        << "a bag that could not be made is left out";
}

TEST(BallStartupTips, NewsBagsHoldTheSerialisedListUnderTheirKey) {
    KWeatherNews item;
    item.strNewsTitle = L"降温";
    for (const std::vector<KWeatherNews>& news : {std::vector<KWeatherNews>{}, std::vector<KWeatherNews>{item, item}}) {
        KPellixParams bag(rz::NewNewsBag(news, L"rcmd_news_info"));
        ASSERT_TRUE(bag.Bag());
        const int32_t size = bag.Bag()->GetBinary(L"rcmd_news_info", nullptr, 0);
        ASSERT_GT(size, 0);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        bag.Bag()->GetBinary(L"rcmd_news_info", bytes.data(), uint32_t(bytes.size()));
        rz::KBundle list;
        ASSERT_TRUE(list.Deserialize(bytes.data(), uint32_t(bytes.size()), true));
        uint32_t count = 0;
        list.GetList(L"rcmd_news_info", &count);
        EXPECT_EQ(count, news.size());
        if (!news.empty()) {
            ASSERT_TRUE(list.GetListItem(L"rcmd_news_info", 1));
            EXPECT_STREQ(list.GetListItem(L"rcmd_news_info", 1)->GetString(L"strNewsTitle", L""), L"降温");
        }
    }
}

TEST(BallStartupTips, SplitsBySlashKeepingEmptyPieces) {
    const struct {
        const wchar_t* text;
        bool split;
        std::vector<std::wstring> list;
    } cases[] = {
        {L"a//b", true, {L"a", L"", L"b"}}, {L"a/", true, {L"a", L""}},       {L"晴", true, {L"晴"}},
        {L"", false, {L"untouched"}},       {nullptr, false, {L"untouched"}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> list{L"untouched"};
        EXPECT_EQ(rz::SplitBySlash(c.text, list), c.split) << (c.text ? rz::WideToUtf8(c.text) : "null");
        EXPECT_EQ(list, c.list) << (c.text ? rz::WideToUtf8(c.text) : "null");
    }
}

TEST(BallStartupTips, AddsAWeatherWordOnce) {
    const struct {
        std::wstring stored, word;
        std::optional<std::wstring> result;
    } cases[] = {
        {L"", L"晴", L"晴"},
        {L"晴/多云", L"雨", L"晴/多云/雨"},
        {L"晴/多云", L"多云", std::nullopt},
        {L"晴//阴", L"", std::nullopt},
        {L"晴", L"晴 ", L"晴/晴 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rz::AddWeatherKind(c.stored, c.word), c.result) << rz::WideToUtf8(c.stored + L"+" + c.word);
}

TEST(BallStartupTips, PlaceholdersAreDatedToday) {
    const SYSTEMTIME now = rz::time::KTime::GetCurrentTime().GetLocalTime();
    const std::wstring today = rz::Format(L"%04d-%02d-%02d", int(now.wYear), int(now.wMonth), int(now.wDay));
    KDayWeather pop;
    pop.strCity = L"kept";
    rz::FillWeatherPopPlaceholder(pop);
    EXPECT_EQ(pop.strCurTime, today);
    EXPECT_EQ(pop.strTime, today);
    EXPECT_EQ(pop.strCity, L"kept");
    EXPECT_EQ(pop.strTempHigh + L"/" + pop.strTempLow + L"/" + pop.strWeatherNight + L"/" + pop.strWind + L"/" +
                  pop.airQuality.aqi + L"/" + pop.airQuality.pm25,
              L"26/18/晴/东南风/97/34");
    KDayWeather feature;
    rz::FillNewFeaturePlaceholder(feature);
    EXPECT_EQ(feature.strCurTime, today);
    EXPECT_EQ(feature.strWeatherDay, L"") << "the new-feature day leaves the day and night words alone";
    EXPECT_EQ(feature.strTemp + L"/" + feature.strWind + L"/" + feature.strSd + L"/" + feature.airQuality.aqi,
              L"20/西风/33%/30");
    EXPECT_EQ(rz::StatisticsDayText(SYSTEMTIME{2026, 3, 0, 5, 0, 0, 0, 0}), L"2026-3-5");
}

TEST(BallStartupTips, ShowCountsStartAgainOnANewDay) {
    ScratchFolder folder;
    ASSERT_TRUE(rz::CreateDirectoryTree(folder / L"data"));
    const KOptPopCfg config(folder.path());
    const int64_t now = _time64(nullptr);
    const int64_t yesterday = now - 86400 - 3600;

    config.SetShowTime(L"speedup_mem_big_tip", yesterday);
    config.SetShowCount(L"speedup_mem_big_tip", 7);
    EXPECT_EQ(rz::NextShowCount(config, rz::kOptPopMemoryBig), 1) << "yesterday's count does not go on";
    config.SetShowTime(L"speedup_mem_big_tip", now);
    config.SetShowCount(L"speedup_mem_big_tip", 3);
    EXPECT_EQ(rz::NextShowCount(config, rz::kOptPopMemoryBig), 4);

    rz::RecordOptPopShown(config, rz::kOptPopPlain, now);
    rz::RecordOptPopShown(config, rz::kOptPopPlain, now);
    EXPECT_EQ(config.GetShowCount(nullptr), 2) << "kind 1 keeps the plain keys";
    EXPECT_EQ(config.GetShowTime(nullptr), now);
    EXPECT_EQ(config.GetShowCount(L"speedup_mem_big_tip"), 3) << "the other kinds keep theirs";

    const std::string before = rz::test::ReadFileBytes(folder / L"data\\popdata.ini");
    rz::RecordOptPopShown(config, 9, now);
    EXPECT_EQ(rz::GetOptPopShowCount(config, 9), 0);
    EXPECT_EQ(rz::GetOptPopShowTime(config, 9), 0);
    EXPECT_EQ(rz::test::ReadFileBytes(folder / L"data\\popdata.ini"), before) << "an unknown kind writes nothing";
}

TEST(BallStartupTips, OrganizerEntryIsOnUnlessSwitchedOff) {
    const struct {
        LSTATUS status;
        DWORD value;
        bool on;
    } cases[] = {
        {ERROR_SUCCESS, 1, true},        {ERROR_SUCCESS, 0, false},       {ERROR_SUCCESS, 2, false},
        {ERROR_FILE_NOT_FOUND, 0, true}, {ERROR_ACCESS_DENIED, 1, false}, {ERROR_INVALID_DATA, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rz::IsOrganizerEntryOnFor(c.status, c.value), c.on) << c.status << " " << c.value;

    RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, kAntivirusKey));
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kAntivirusKey, L"pimvale_emergency_entrance");
    registry.Remove(HKEY_LOCAL_MACHINE, kAntivirusKey, L"pimvale_emergency_entrance");
    EXPECT_TRUE(KBallPops::IsOrganizerEntryOn()) << "missing value";
    for (DWORD value : {0u, 2u}) {
        ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, kAntivirusKey, L"pimvale_emergency_entrance", value));
        EXPECT_FALSE(KBallPops::IsOrganizerEntryOn()) << value;
    }
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kAntivirusKey, L"pimvale_emergency_entrance", L"1"));
    EXPECT_FALSE(KBallPops::IsOrganizerEntryOn()) << "a text is no switch";
    ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, kAntivirusKey, L"pimvale_emergency_entrance", 1));
    EXPECT_TRUE(KBallPops::IsOrganizerEntryOn());
}

TEST(BallStartupTips, UpdaterTryNumberComesFromTheChineseUpdaterFile) {
    ScratchFolder exe;
    EXPECT_EQ(rz::GetUpdaterTryNo(exe.path()), 0) << "no updater file";
    EXPECT_EQ(rz::GetUpdaterTryNo(L""), 0) << "no folder";
    ASSERT_TRUE(rz::CreateDirectoryTree(exe / L"ressrc\\chs"));
    exe.Put(L"ressrc\\chs\\trovil.svr", "[Common]\r\nTryNo=1601\r\n");
    EXPECT_EQ(rz::GetUpdaterTryNo(exe.path()), 1601);
}

TEST(BallStartupTips, OrganizerStarterRunsOnlyFromTheSuiteFolder) {
    EXPECT_EQ(rz::OrganizerStarterPathIn(L""), L"") << "no bare name that the search path would resolve";
    EXPECT_EQ(rz::OrganizerStarterPathIn(L"C:\\suite\\"), L"C:\\suite\\pimvale_0_1.exe");

    ScratchFolder suite;
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(suite / L"pimvale_0_1.exe"));
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", suite.path()));
    EXPECT_EQ(KBallPops::GetOrganizerStarterPath(), suite / L"pimvale_0_1.exe");
    ASSERT_TRUE(KBallPops::RunOrganizerStarter());
    const std::vector<std::string> lines = rz::test::WaitForRecordedLines(suite.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/showlaucherrordlg /src:19"), std::string::npos) << lines[0];
}

TEST(BallStartupTips, NewStyleTipGates) {
    ScratchFolder folder;
    const std::wstring ini = folder / L"config.ini";
    EXPECT_TRUE(rz::IsNewGuidePopSwitchOn(ini)) << "a missing skin list does not block";
    const auto utf16 = [](const std::wstring& text) {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) bytes += {char(c & 0xFF), char(c >> 8)};
        return bytes;
    };
    ASSERT_TRUE(rz::test::WriteFileBytes(ini, utf16(L"[newguidepop]\r\nswitch=0\r\n")));
    EXPECT_FALSE(rz::IsNewGuidePopSwitchOn(ini));
    ASSERT_TRUE(rz::test::WriteFileBytes(ini, utf16(L"[newguidepop]\r\nswitch=1\r\n")));
    EXPECT_TRUE(rz::IsNewGuidePopSwitchOn(ini));

    RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, kCfgKey));
    EXPECT_TRUE(rz::NewStyleTipGatesPass(ini)) << "nothing keeps the tip away";
    const struct {
        const char* what;
        const wchar_t* key;
        const wchar_t* name;
        const wchar_t* text;  // null: the DWORD 0
    } gates[] = {
        {"the new updater's ball", rz::kSuiteRegistryKey, L"operation_newtrovil_2016glidepad", L"1"},
        {"function notices off", kCfgKey, L"receive_function_notification", nullptr},
        {"the new ball's packet", kAntivirusKey, L"velm_packet_v11_new_glidepad", L"v11"},
        {"a guide pop stored as 0", rz::kSuiteRegistryKey, L"operation_newglidepad_guide_pop_value", L"0"},
    };
    for (const auto& g : gates) {
        {
            RegistryScratch gate;
            ASSERT_TRUE(g.text ? gate.SetString(HKEY_LOCAL_MACHINE, g.key, g.name, g.text)
                               : gate.SetDword(HKEY_LOCAL_MACHINE, g.key, g.name, 0));
            EXPECT_FALSE(rz::NewStyleTipGatesPass(ini)) << g.what;
        }
        EXPECT_TRUE(rz::NewStyleTipGatesPass(ini)) << "after " << g.what;
    }
    RegistryScratch empty;
    ASSERT_TRUE(empty.SetString(HKEY_LOCAL_MACHINE, kAntivirusKey, L"velm_packet_v11_new_glidepad", L""));
    EXPECT_TRUE(rz::NewStyleTipGatesPass(ini)) << "an empty packet mark marks nothing";
}

namespace {

// Counts the broadcasts of g_uMsgFloatData that reach a top-level window of this thread.
struct FloatDataListener {
    int weatherKinds = 0;
    bool done = false;
    static constexpr UINT kDone = WM_APP + 7;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (auto* self = rz::test::ObjectOfWindow<FloatDataListener>(window)) {
            if (message == g_uMsgFloatData && wParam == 1) ++self->weatherKinds;
            if (message == kDone) self->done = true;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // The broadcasts posted so far, once a message posted after them arrived.
    int Drain(HWND window) {
        done = false;
        ::PostMessageW(window, kDone, 0, 0);
        MSG msg;
        while (!done && ::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
        const int seen = weatherKinds;
        weatherKinds = 0;
        return seen;
    }
};

}  // namespace

TEST(BallStartupTips, WeatherWordsAreKeptPerDayAndAnnouncedWhenNew) {
    RegistryScratch registry;
    for (const wchar_t* name :
         {L"glidepad_floatdata_statistics_date", L"glidepad_weatherkind", L"glidepad_netoptcount"})
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, Setting(name));
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey,
                                   Setting(L"glidepad_floatdata_statistics_date"), L"2001-1-1"));
    ASSERT_TRUE(
        registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, Setting(L"glidepad_weatherkind"), L"雨/阴"));
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, Setting(L"glidepad_netoptcount"), L"5"));
    FloatDataListener listener;
    const HWND window = rz::test::CreateObjectWindow(L"BallStartupTipsListener", &FloatDataListener::Proc, &listener);
    ASSERT_TRUE(window);
    const auto read = [](const wchar_t* name) {
        std::wstring text = L"<absent>";
        rz::ReadOperationValue(name, text);
        return text;
    };

    KBallPops::RecordWeatherKind(L"晴");
    EXPECT_EQ(read(L"glidepad_floatdata_statistics_date"),
              rz::StatisticsDayText(rz::time::KTime::GetCurrentTime().GetLocalTime()));
    EXPECT_EQ(read(L"glidepad_netoptcount"), L"0");
    EXPECT_EQ(read(L"glidepad_weatherkind"), L"晴") << "a new day starts with this word alone";
    EXPECT_EQ(listener.Drain(window), 1);

    KBallPops::RecordWeatherKind(L"晴");
    EXPECT_EQ(read(L"glidepad_weatherkind"), L"晴");
    EXPECT_EQ(listener.Drain(window), 0) << "a known word is not announced";

    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, Setting(L"glidepad_netoptcount"), L"3"));
    KBallPops::RecordWeatherKind(L"多云");
    EXPECT_EQ(read(L"glidepad_weatherkind"), L"晴/多云");
    EXPECT_EQ(read(L"glidepad_netoptcount"), L"3") << "the same day keeps its counts";
    EXPECT_EQ(listener.Drain(window), 1);
    ::DestroyWindow(window);
}

TEST(BallStartupTips, WithoutThePopControlTheWeatherTipStillKeepsItsWordAndItsRecord) {
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kTamCommonKey, L"ProgramPath", L""));
    ASSERT_EQ(PopControlDllPath(), L"") << "no pop-control library beside this program";
    for (const wchar_t* name :
         {L"glidepad_floatdata_statistics_date", L"glidepad_weatherkind", L"glidepad_netoptcount"})
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, Setting(name));
    ASSERT_NE(::LoadLibraryW((SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    const size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();

    KDayWeather day;
    day.strWeather = L"冻雨";
    EXPECT_FALSE(KBallPops::ShowStartupWeatherTip(day, KWeatherSignal{}, 0, 0, 120, 0, 0, 0, 1));
    std::wstring kinds;
    EXPECT_TRUE(rz::ReadOperationValue(L"glidepad_weatherkind", kinds));
    EXPECT_EQ(kinds, L"冻雨");
    const std::string added = rz::test::ReadFileBytes(telvo::RecordFilePath()).substr(before);
    EXPECT_NE(added.find("velm_startuppop_show "), std::string::npos) << added;
    EXPECT_NE(added.find("&show_type=1"), std::string::npos) << added;
}

namespace {

// The tip manager's IPC service, as the pop-control library reaches it, keeping each request.
struct TipRequests {
    std::vector<std::map<std::wstring, std::wstring>> shown;
    std::vector<std::vector<uint8_t>> actionNotify;
    int32_t ShowTip(pellix::IParamBag* in, pellix::IParamBag*) {
        std::map<std::wstring, std::wstring> entries;
        for (const wchar_t* part : {L"param", L"config"}) {
            KPellixParams bag;
            bag.Bag()->Parse(in->GetString(part, L""));
            int32_t kind = 0;
            for (uint32_t i = 0; const wchar_t* name = bag.Bag()->EntryAt(i, &kind); ++i) {
                const std::wstring key = std::wstring(part) + L"." + name;
                if (kind == pellix::kEntryInt) entries[key] = std::to_wstring(bag.Bag()->GetInt(name, 0));
                if (kind == pellix::kEntryText) entries[key] = bag.Bag()->GetString(name, L"");
                if (kind == pellix::kEntryBinary) entries[key] = L"<binary>";
            }
            if (std::wstring(part) == L"config") {
                std::vector<uint8_t> bytes(64);
                const int32_t size = bag.Bag()->GetBinary(L"action_notify", bytes.data(), uint32_t(bytes.size()));
                bytes.resize(size > 0 ? size_t(size) : 0);
                actionNotify.push_back(bytes);
            }
        }
        entries[L"tipname"] = in->GetString(L"tipname", L"");
        shown.push_back(entries);
        return 0;
    }
};

}  // namespace

TEST(BallStartupTips, BallPopsReachTheTipManagerThroughThePopControlLibrary) {
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kTamCommonKey, L"ProgramPath", SuiteFolder()));
    pellix::IServer* server = GetIpcInterface();
    ASSERT_TRUE(server);
    TipRequests requests;
    server->RegisterMethod(L"KFloatTipMgr", L"ShowTip",
                           PellixExecWrap<TipRequests>::Create(&requests, &TipRequests::ShowTip));
    ASSERT_EQ(server->StartServing(L"KFloatTipMgr"), 0);

    EXPECT_TRUE(KBallPops::ShowMemoryBigTipPop(80, 5368709120LL));
    struct : ITipActionNotify {
        void OnTipAction(const wchar_t*, const wchar_t*) override {}
    } notify;
    EXPECT_TRUE(KBallPops::ShowAutoChangeSkinTipPop(&notify, 2, 30));
    server->StopServing(L"KFloatTipMgr");
    server->RemoveObject(L"KFloatTipMgr");

    ASSERT_EQ(requests.shown.size(), 2u);
    EXPECT_EQ(requests.shown[0], (std::map<std::wstring, std::wstring>{{L"tipname", L"speedup_mem_big_tip"},
                                                                       {L"param.tiptype", L"2"},
                                                                       {L"param.softmemsize", L"5368709120"},
                                                                       {L"param.memsize", L"5368709120"},
                                                                       {L"param.score", L"80"},
                                                                       {L"config.tiptype", L"36"},
                                                                       {L"config.timeout", L"60"}}));
    EXPECT_EQ(requests.shown[1][L"tipname"], L"autochangeskin_tip");
    EXPECT_EQ(requests.shown[1][L"config.shrink_dir"], L"2");
    EXPECT_EQ(requests.shown[1][L"config.tiptype"], L"13");
    EXPECT_EQ(requests.shown[1][L"config.timeout"], L"30");
    const ITipActionNotify* address = &notify;
    ASSERT_EQ(requests.actionNotify[1].size(), sizeof(address)) << "as wide as a pointer of this build";
    EXPECT_EQ(std::memcmp(requests.actionNotify[1].data(), &address, sizeof(address)), 0);
}
