// What other processes and the page ask of the ball, read from their outside text: command
// strings, navigate bags, WM_COPYDATA, the weather panel's command line and the tail pendant.
#include "common/cmd_line_parser.h"
#include "common/module_path.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_params.h"
#include "common/product_call/delay_download_item.h"
#include "common/product_call/product_call_mgr.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "glidepad/ball_command_string.h"
#include "glidepad/ball_tool_commands.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace rz;

namespace {

std::string Utf8(const std::wstring& text) { return WideToUtf8(text); }

PanelValue Int(const wchar_t* name, int number) { return {name, false, number, {}}; }
PanelValue Text(const wchar_t* name, const wchar_t* text) { return {name, true, 0, text}; }

}  // namespace

TEST(CommandString, PlansTheFloatPanelAndTheWakeUps) {
    const CommandStringState shown{};
    const struct {
        const char* what;
        const wchar_t* text;
        std::vector<PanelValue> values;  // empty: no panel request
        int64_t window;
    } cases[] = {
        {"speed tab with its values",
         L"/toglidepad /speedtab:abc /from:7 /fakewnd:1234",
         {Text(L"extparam", L"abc"), Int(L"from", 7), Int(L"show", 1), Text(L"to", L"floatmain#speedtab"),
          Text(L"#func#", L"show")},
         1234},
        {"speed tab, empty value and no from",
         L"-toglidepad -speedtab",
         {Int(L"show", 1), Text(L"to", L"floatmain#speedtab"), Text(L"#func#", L"show")},
         -1},
        {"a word after a blank is no value",
         L"/toglidepad /speedtab abc /from 7",
         {Int(L"show", 1), Text(L"to", L"floatmain#speedtab"), Text(L"#func#", L"show")},
         -1},
        {"net tab",
         L"/toglidepad /nettab /from:3",
         {Int(L"from", 3), Int(L"show", 1), Text(L"to", L"floatmain#nettab"), Text(L"#func#", L"show")},
         -1},
        {"speed tab wins over net tab",
         L"/toglidepad /nettab /speedtab:x",
         {Text(L"extparam", L"x"), Int(L"show", 1), Text(L"to", L"floatmain#speedtab"), Text(L"#func#", L"show")},
         -1},
        {"keys without case",
         L"/TOGLIDEPAD /NetTab",
         {Int(L"show", 1), Text(L"to", L"floatmain#nettab"), Text(L"#func#", L"show")},
         -1},
        {"without toglidepad", L"/speedtab:abc", {}, -1},
        {"a value in quotes stays one value",
         L"/toglidepad /speedtab:\"a /b\"",
         {Text(L"extparam", L"a /b"), Int(L"show", 1), Text(L"to", L"floatmain#speedtab"), Text(L"#func#", L"show")},
         -1},
    };
    for (const auto& c : cases) {
        const CommandStringPlan plan = PlanCommandString(c.text, shown);
        ASSERT_EQ(plan.panel.has_value(), !c.values.empty()) << c.what;
        if (!plan.panel) continue;
        EXPECT_EQ(plan.panel->values, c.values) << c.what;
        EXPECT_EQ(plan.panel->window, c.window) << c.what;
    }

    EXPECT_FALSE(PlanCommandString(L"/toglidepad /speedtab:abc", {.gameLook = true}).panel) << "game look";
    EXPECT_TRUE(PlanCommandString(L"/OpenAutoSpeedUp", shown).startMonitoring);
    EXPECT_TRUE(PlanCommandString(L"/openautospeedup /toglidepad /nettab", shown).panel);
    EXPECT_TRUE(PlanCommandString(L"/toglidepad /newtrovil", shown).wakeAndSpeedUp);
    EXPECT_FALSE(PlanCommandString(L"/newtrovil", shown).wakeAndSpeedUp);
}

TEST(CommandString, ChangesTheSkinOnlyOfAnOffOrJustReopenedBall) {
    const struct {
        const char* what;
        const wchar_t* text;
        CommandStringState state;
        const wchar_t* skin;  // null: none
        bool clearReopened;
    } cases[] = {
        {"shown, open, not reopened", L"/toglidepad /changeskin /skinid:x", {}, nullptr, false},
        {"switched off", L"/toglidepad /changeskin /skinid:x", {.ballOff = true}, L"x", false},
        {"switched off without a skin", L"/toglidepad /changeskin /skinid", {.ballOff = true}, nullptr, false},
        {"just reopened", L"/toglidepad /changeskin /skinid:x", {.reopenedAfterClose = true}, L"x", true},
        {"just reopened, no skin", L"/toglidepad /changeskin", {.reopenedAfterClose = true}, nullptr, true},
    };
    for (const auto& c : cases) {
        const CommandStringPlan plan = PlanCommandString(c.text, c.state);
        EXPECT_EQ(plan.wakeWithSkin.has_value(), c.skin != nullptr) << c.what;
        if (c.skin && plan.wakeWithSkin) {
            EXPECT_EQ(*plan.wakeWithSkin, c.skin) << c.what;
        }
        EXPECT_EQ(plan.clearReopened, c.clearReopened) << c.what;
    }
}

TEST(CommandString, HostileTextPlansNothing) {
    const wchar_t* texts[] = {nullptr,
                              L"",
                              L"/",
                              L"-",
                              L"/:",
                              L"/toglidepad:",
                              L"\"/toglidepad /nettab",
                              L"/toglidepad /speedtab:\"unterminated",
                              L"/toglidepad /from:99999999999999999999 /nettab"};
    for (const wchar_t* text : texts) {
        const CommandStringPlan plan = PlanCommandString(text, {.ballOff = true});
        EXPECT_FALSE(plan.wakeAndSpeedUp) << (text ? Utf8(text) : "null");
        EXPECT_FALSE(plan.wakeWithSkin) << (text ? Utf8(text) : "null");
    }
    const CommandStringPlan huge = PlanCommandString(L"/toglidepad /nettab /from:99999999999999999999", {});
    ASSERT_TRUE(huge.panel);
    EXPECT_EQ(huge.panel->values.front(), Int(L"from", INT32_MAX));
}

TEST(ParamCommand, ReadsTheGameModeAndTheHandTip) {
    const struct {
        const wchar_t* text;
        ParamCommand::Kind kind;
        bool gameMode;
    } cases[] = {
        {L"SetGameMode:0", ParamCommand::Kind::SetGameMode, false},
        {L"SetGameMode:", ParamCommand::Kind::SetGameMode, false},
        {L"SetGameMode:1", ParamCommand::Kind::SetGameMode, true},
        {L"SetGameMode:-3", ParamCommand::Kind::SetGameMode, true},
        {L"setgamemode:1", ParamCommand::Kind::None, false},
        {L"HideHandTipEx", ParamCommand::Kind::HideHandTip, false},
        {L"ShowHandTipEx", ParamCommand::Kind::ShowHandTip, false},
        {L"showhandtipex", ParamCommand::Kind::None, false},
        {L"gamemodel_atuo_opt", ParamCommand::Kind::GameAutoOptimize, false},
        {L"", ParamCommand::Kind::None, false},
    };
    for (const auto& c : cases) {
        const ParamCommand command = ReadParamCommand(c.text);
        EXPECT_EQ(command.kind, c.kind) << Utf8(c.text);
        EXPECT_EQ(command.gameMode, c.gameMode) << Utf8(c.text);
    }
    EXPECT_EQ(GameModePanelRequest(true).values.back(), Int(L"gamemode", 1));
    EXPECT_EQ(GameModePanelRequest(false).values.back(), Int(L"gamemode", 0));
}

TEST(SmallFloatHide, GoesBeyondTheRightEdgeOrAboveTheScreen) {
    EXPECT_EQ(SmallFloatHidePosition(1920, {0, 0, 1920, 1040}, 10, 200, 4).x, 1920 + 37 + 10 - 4);
    EXPECT_EQ(SmallFloatHidePosition(1920, {0, 0, 1920, 1040}, 10, 200, 4).y, 200);
    EXPECT_EQ(SmallFloatHidePosition(1920, {0, 0, 1860, 1040}, 10, 200, 4).x, 10);
    EXPECT_EQ(SmallFloatHidePosition(1920, {0, 0, 1860, 1040}, 10, 200, 4).y, -100);
    EXPECT_EQ(SmallFloatHidePosition(1920, {0, 0, 1920, 1040}, INT32_MAX, 0, INT32_MIN).x, INT32_MAX) << "no overflow";
}

class NavigateBag : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_NE(GetIpcInterface(), nullptr);
    }
    static NavigateCommand Read(const std::function<void(pellix::IParamBag*)>& fill) {
        KPellixParams bag;
        fill(bag.Bag());
        return ReadNavigateCommand(bag.Bag());
    }
};

TEST_F(NavigateBag, ReadsEachCommandWithItsDefaults) {
    using Kind = NavigateCommand::Kind;
    const struct {
        const char* what;
        std::function<void(pellix::IParamBag*)> fill;
        Kind kind;
        int number;
    } cases[] = {
        {"battery", [](auto* b) { b->SetString(L"cmd", L"UpdateBattery"), b->SetInt(L"value", 100); },
         Kind::UpdateBattery, 100},
        {"battery above 100", [](auto* b) { b->SetString(L"cmd", L"UpdateBattery"), b->SetInt(L"value", 101); },
         Kind::None, 101},
        {"battery below 0", [](auto* b) { b->SetString(L"cmd", L"updatebattery"), b->SetInt(L"value", -1); },
         Kind::None, -1},
        {"hover default", [](auto* b) { b->SetString(L"cmd", L"SetCanShowBigWndWhenHover"); }, Kind::HoverShow, 1},
        {"show default", [](auto* b) { b->SetString(L"cmd", L"ShowGlidePad"); }, Kind::ShowGlidePad, 1},
        {"close", [](auto* b) { b->SetString(L"cmd", L"closeglidepad"); }, Kind::CloseGlidePad, 0},
        {"open speed-up ball", [](auto* b) { b->SetString(L"cmd", L"OpenSpeedupBall"), b->SetInt(L"from", 5); },
         Kind::OpenSpeedupBall, 5},
        {"delay in #func#", [](auto* b) { b->SetString(L"#func#", L"DelayShowWeatherPop"), b->SetInt(L"wait", 1); },
         Kind::DelayWeatherPop, 1},
        {"delay in cmd is ignored",
         [](auto* b) { b->SetString(L"cmd", L"DelayShowWeatherPop"), b->SetInt(L"wait", 1); }, Kind::None, 0},
        {"score default", [](auto* b) { b->SetString(L"cmd", L"DoCheckShowBigMemTip"); }, Kind::BigMemoryCheck, 70},
        {"a number sent as text", [](auto* b) { b->SetString(L"cmd", L"ShowGlidePad"), b->SetString(L"show", L"0"); },
         Kind::ShowGlidePad, 1},
        {"cmd of another type", [](auto* b) { b->SetInt(L"cmd", 5); }, Kind::None, 0},
        {"unknown", [](auto* b) { b->SetString(L"cmd", L"FormatDisk"); }, Kind::None, 0},
        {"empty bag", [](auto*) {}, Kind::None, 0},
    };
    for (const auto& c : cases) {
        const NavigateCommand command = Read(c.fill);
        EXPECT_EQ(command.kind, c.kind) << c.what;
        if (command.kind != Kind::None) {
            EXPECT_EQ(command.number, c.number) << c.what;
        }
    }
    EXPECT_EQ(ReadNavigateCommand(nullptr).kind, Kind::None);
}

TEST_F(NavigateBag, ReadsSizesAsSixtyFourBits) {
    const auto end = [](const wchar_t* size) {
        return Read([size](auto* b) { b->SetString(L"cmd", L"NotifyOptimizeEnd"), b->SetString(L"ulOptSize", size); })
            .size;
    };
    EXPECT_EQ(end(L"6442450944"), 6442450944ull);
    EXPECT_EQ(end(L"-1"), 0u);
    EXPECT_EQ(end(L"abc"), 0u);
    const NavigateCommand check = Read([](auto* b) {
        b->SetString(L"cmd", L"DoCheckShowBigMemTip"), b->SetString(L"memsize", L"-8589934592"), b->SetInt(L"score", 9);
    });
    EXPECT_EQ(check.memorySize, -8589934592ll);
    EXPECT_EQ(check.number, 9);
}

TEST(CopyData, ReadsNoFurtherThanTheSentBytes) {
    const wchar_t command[] = L"/glidepad_func:IsNetSkin";
    // The sender's data without a terminator, followed by more text that must not be read.
    const wchar_t unterminated[] = L"/glidepad_func:xyz/glidepad_func:NotifyMainWinClose";
    const struct {
        const char* what;
        ULONG_PTR kind;
        DWORD bytes;
        const void* data;
        const wchar_t* read;  // null: refused
    } cases[] = {
        {"whole text", 1, sizeof(command), command, command},
        {"stops at the byte count", 1, 18 * sizeof(wchar_t), unterminated, L"/glidepad_func:xyz"},
        {"an odd byte count drops the half character", 1, 7, command, L"/gl"},
        {"stops at a terminator inside", 1, sizeof(L"/a\0/b"), L"/a\0/b", L"/a"},
        {"other kind", 2, sizeof(command), command, nullptr},
        {"fewer than three bytes", 1, 2, command, nullptr},
        {"no data", 1, 100, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto read = ReadCopyDataCommand(c.kind, c.bytes, c.data);
        ASSERT_EQ(read.has_value(), c.read != nullptr) << c.what;
        if (read) {
            EXPECT_EQ(*read, c.read) << c.what;
        }
    }
}

TEST(CopyData, NamesTheFunctionWithoutCase) {
    const struct {
        const wchar_t* text;
        CopyDataFunction function;
        const wchar_t* name;
    } cases[] = {
        {L"/glidepad_func:isnetskin", CopyDataFunction::IsNetSkin, L"isnetskin"},
        {L"-GLIDEPAD_FUNC:NotifyMainWinClose", CopyDataFunction::PanelClosed, L"NotifyMainWinClose"},
        {L"/glidepad_func:RestoreWidthAnim", CopyDataFunction::RestoreWidth, L"RestoreWidthAnim"},
        {L"/glidepad_func:Anything", CopyDataFunction::Other, L"Anything"},
        {L"/glidepad_func", CopyDataFunction::Other, L""},
        {L"/other:1", CopyDataFunction::None, L""},
        {L"", CopyDataFunction::None, L""},
    };
    for (const auto& c : cases) {
        std::wstring name;
        EXPECT_EQ(CopyDataFunctionOf(c.text, name), c.function) << Utf8(c.text);
        EXPECT_EQ(name, c.name) << Utf8(c.text);
    }
}

TEST(WeatherPanel, QuotesABlankAndRefusesAQuote) {
    const struct {
        const wchar_t* cmd;
        int from;
        const wchar_t* parameters;  // null: nothing is started
    } cases[] = {
        {L"city", 3, L"/weatherpanel:city /src:3"},
        {L"", 0, L"/weatherpanel: /src:0"},
        {L"a /uninstall", 1, L"/weatherpanel:\"a /uninstall\" /src:1"},
        {L"a\" /uninstall", 1, nullptr},
        {L"\"", 1, nullptr},
    };
    for (const auto& c : cases) {
        const auto parameters = WeatherPanelParameters(c.cmd, c.from);
        ASSERT_EQ(parameters.has_value(), c.parameters != nullptr) << Utf8(c.cmd);
        if (!parameters) continue;
        EXPECT_EQ(*parameters, c.parameters) << Utf8(c.cmd);
        // The panel reads back one switch with the value that was meant.
        CCmdLineParser parser;
        parser.Parse(parameters->c_str());
        EXPECT_EQ(parser.values().size(), 2u) << Utf8(c.cmd);
        EXPECT_EQ(std::wstring(parser.GetValue(L"weatherpanel")), c.cmd);
    }
}

TEST(PendantLink, TakesTheFirstKindAndKeepsPathsInTheirFolder) {
    using Kind = PendantLink::Kind;
    const std::wstring host = L"C:\\suite";
    const struct {
        const char* what;
        const wchar_t* text;
        Kind kind;
        const wchar_t* target;
    } cases[] = {
        {"address", L"/url:http://example.test/a /share:1", Kind::Url, L"http://example.test/a"},
        {"module file", L"/velmexe:tools\\a.exe /param:-x", Kind::ModuleFile, L"tools\\a.exe"},
        {"module file leaving the folder", L"/velmexe:..\\..\\Windows\\cmd.exe", Kind::None, L""},
        {"module file by absolute path", L"/velmexe:C:\\Windows\\cmd.exe", Kind::None, L""},
        {"module file on a stream", L"/velmexe:a.exe:x", Kind::None, L""},
        {"share image leaving the data folder", L"/share:1 /img:..\\secret.db", Kind::None, L""},
        {"nothing known", L"/other:1", Kind::None, L""},
        {"no text", nullptr, Kind::None, L""},
    };
    for (const auto& c : cases) {
        const PendantLink link = ReadPendantLink(c.text, host, L"https://default.test/");
        EXPECT_EQ(link.kind, c.kind) << c.what;
        EXPECT_EQ(link.target, c.target) << c.what;
    }
    EXPECT_EQ(ReadPendantLink(L"/velmexe:a.exe /param:-x", host, L"").parameters, L"-x");
}

TEST(PendantLink, SharesWithItsValuesAndDefaults) {
    const std::wstring host = L"C:\\suite";
    const struct {
        const char* what;
        const wchar_t* text;
        int type, product, source;
        const wchar_t* image;
        const wchar_t* address;
    } cases[] = {
        {"all given", L"/share:2 /img:a.png /product:3 /source:7 /qqfriendurl:https://x.test/ /linkurl:go", 2, 3, 7,
         L"C:\\suite\\data\\a.png", L"https://x.test/"},
        {"type out of range", L"/share:9", 4, 1, -1, L"", L"https://default.test/"},
        {"type without a value", L"/share", 4, 1, -1, L"", L"https://default.test/"},
        {"source without a value, empty product", L"/share:0 /source /product:", 0, 1, 10, L"",
         L"https://default.test/"},
    };
    for (const auto& c : cases) {
        const PendantLink link = ReadPendantLink(c.text, host, L"https://default.test/");
        ASSERT_EQ(link.kind, PendantLink::Kind::Share) << c.what;
        EXPECT_EQ(link.type, c.type) << c.what;
        EXPECT_EQ(link.product, c.product) << c.what;
        EXPECT_EQ(link.source, c.source) << c.what;
        EXPECT_EQ(link.image, c.image) << c.what;
        EXPECT_EQ(link.linkAddress, c.address) << c.what;
    }
    EXPECT_EQ(ReadPendantLink(L"/share:1", host, L"").text, L"") << "no share content";
    EXPECT_EQ(ReadPendantLink(L"/share:1 /sharecontent1:hello", host, L"").text, L"hello");
    EXPECT_EQ(ReadPendantLink(L"/share:1 /linkurl:go", host, L"").linkText, L"go");
}

TEST(DesktopToggle, RaisesTheBallAndStartsTheTimerOnlyWhenNotTopMost) {
    using Raise = DesktopToggle::Raise;
    const struct {
        const char* what;
        WPARAM wParam;
        bool shown, topmost;
        int elapse;
        bool organiser;
        Raise raise;
        UINT timer;
        bool kill;
    } cases[] = {
        {"shown, organiser runs", 1, true, false, 200, true, Raise::TopMost, 200, false},
        {"top-most setting on", 1, true, true, 200, true, Raise::TopMost, 0, false},
        {"no organiser", 1, true, false, 200, false, Raise::TopMost, 0, false},
        {"period 0", 1, true, false, 0, true, Raise::TopMost, 0, false},
        {"negative period", 1, true, false, -5, true, Raise::TopMost, 0, false},
        {"restored", 0, true, false, 200, true, Raise::Bottom, 0, true},
        {"restored, top-most", 0, true, true, 200, true, Raise::None, 0, true},
        {"ball switched off", 1, false, false, 200, true, Raise::None, 0, false},
        {"other wParam", 2, true, false, 200, true, Raise::None, 0, false},
    };
    for (const auto& c : cases) {
        const DesktopToggle toggle = DecideDesktopToggle(c.wParam, c.shown, c.topmost, c.elapse, c.organiser);
        EXPECT_EQ(toggle.raise, c.raise) << c.what;
        EXPECT_EQ(toggle.startTimerMs, c.timer) << c.what;
        EXPECT_EQ(toggle.killTimer, c.kill) << c.what;
    }
    EXPECT_EQ(OrganiserMutexName(42), L"PIMVALE{A443BD22-A738-4f84-BD19-3650EC8E3E39}_42");
}

TEST(ToolLaunch, StartsTheWeatherPanelWithItsValueAsOneSwitch) {
    test::ScratchFolder folder;
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", folder.path()));
    ASSERT_TRUE(CreateDirectoryTree(folder / L"ressrc\\chs"));
    ASSERT_TRUE(
        test::WriteFileBytes(folder / kDelayDownloaderFile,
                             "[Product_Merrowin]\r\nindex=merrowin\r\nmainexe=Sepolin.exe\r\nmodules=Sepolin.exe\r\n"));
    ASSERT_TRUE(test::PlaceRecordingProgram(folder / L"Sepolin.exe"));

    EXPECT_EQ(CallProductLaunch(nullptr, WeatherPanelLaunch(L"x")), -1) << "no manager";
    KProductCallMgr manager(folder.path());
    const auto parameters = WeatherPanelParameters(L"a /uninstall", 3);
    ASSERT_TRUE(parameters);
    EXPECT_EQ(CallProductLaunch(&manager, WeatherPanelLaunch(parameters->c_str())), KProductCallMgr::kCallStarted);
    const auto lines = test::WaitForRecordedLines(folder.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], WideToUtf8(L"\"" + folder / L"Sepolin.exe" + L"\" /weatherpanel:\"a /uninstall\" /src:3"));
    manager.Uninit();

    EXPECT_EQ(DesktopToolLaunch(nullptr).parameters, L"");
    EXPECT_EQ(std::wstring(DesktopToolLaunch(L"/autorun").exeOverride), L"Tessamor.exe");
    EXPECT_EQ(OrganiserErrorLaunch().exeOverride, nullptr);
}

TEST(BallTools, TheMenuStartsTheOrganiserOnlyWhereItsEntryIsOffered) {
    using L = OrganiserLaunch;
    const struct {
        const char* what;
        int osKind;
        bool on, suppressed, admin, inRange, starter;
        OrganiserLaunch launch;
    } cases[] = {
        {"in range", 12, true, false, true, true, false, L::Start},
        {"its start program", 10, true, false, true, false, true, L::Start},
        {"neither", 13, true, false, true, false, false, L::ShowError},
        {"another system kind", 7, true, false, true, true, true, L::None},
        {"an unknown system", 0, true, false, true, true, true, L::None},
        {"switched off", 12, false, false, true, true, true, L::None},
        {"suppressed", 12, true, true, true, true, true, L::None},
        {"no administrator's shell", 12, true, false, false, true, true, L::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideOrganiserLaunch(c.osKind, c.on, c.suppressed, c.admin, c.inRange, c.starter), c.launch)
            << c.what;
}

TEST(GameDeepOpt, TellsHowGameModeWasEntered) {
    EXPECT_EQ(GameDeepOptType(true, true), 3);
    EXPECT_EQ(GameDeepOptType(true, false), 3);
    EXPECT_EQ(GameDeepOptType(false, true), 1);
    EXPECT_EQ(GameDeepOptType(false, false), 2);
    const FloatPanelRequest request = GameDeepOptPanelRequest(3, L"Chess");
    EXPECT_EQ(request.window, -1);
    EXPECT_EQ(request.values.front(), Text(L"#func#", L"showoptwnd"));
    EXPECT_NE(std::find(request.values.begin(), request.values.end(), Int(L"gamemodetype", 3)), request.values.end());
    EXPECT_EQ(request.values.back(), Text(L"gamename", L"Chess"));
}
