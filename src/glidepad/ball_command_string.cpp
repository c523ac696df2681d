#include "glidepad/ball_command_string.h"

#include "common/cmd_line_parser.h"
#include "common/pellix/k_pellix_params.h"
#include "common/text.h"

#include <algorithm>
#include <cwchar>

namespace rz {
namespace {

constexpr int kWorkAreaOverhang = 37;
constexpr int kAboveScreen = -100;
constexpr wchar_t kGameModePrefix[] = L"SetGameMode:";

PanelValue IntValue(const wchar_t* name, int number) { return {name, false, number, {}}; }
PanelValue TextValue(const wchar_t* name, std::wstring text) { return {name, true, 0, std::move(text)}; }

// The leading base-10 number of `text`, held within its type; 0 when it starts with none.
int64_t LeadingNumber(const std::wstring& text) {
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return value;
}
uint64_t LeadingUnsigned(const std::wstring& text) {
    // wcstoull would turn "-1" into the largest value.
    if (text.find(L'-') != std::wstring::npos) return 0;
    return std::wcstoull(text.c_str(), nullptr, 10);
}
int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

void AddFrom(const CCmdLineParser& parser, FloatPanelRequest& request) {
    std::wstring from;
    if (parser.GetValueTo(L"from", from) && !from.empty()) {
        request.values.push_back(IntValue(L"from", ClampToInt(LeadingNumber(from))));
    }
}

}  // namespace

CommandStringPlan PlanCommandString(const wchar_t* text, const CommandStringState& state) {
    CommandStringPlan plan;
    CCmdLineParser parser;
    if (!parser.Parse(text)) return plan;
    plan.startMonitoring = parser.HasKey(L"OpenAutoSpeedUp");
    if (!parser.HasKey(L"toglidepad")) return plan;

    std::wstring value;
    if (parser.GetValueTo(L"speedtab", value)) {
        if (state.gameLook) return plan;
        FloatPanelRequest request;
        if (!value.empty()) request.values.push_back(TextValue(L"extparam", value));
        AddFrom(parser, request);
        request.values.push_back(IntValue(L"show", 1));
        request.values.push_back(TextValue(L"to", L"floatmain#speedtab"));
        request.values.push_back(TextValue(L"#func#", L"show"));
        std::wstring window;
        if (parser.GetValueTo(L"fakewnd", window)) request.window = LeadingNumber(window);
        plan.panel = std::move(request);
    } else if (parser.HasKey(L"nettab")) {
        FloatPanelRequest request;
        AddFrom(parser, request);
        request.values.push_back(IntValue(L"show", 1));
        request.values.push_back(TextValue(L"to", L"floatmain#nettab"));
        request.values.push_back(TextValue(L"#func#", L"show"));
        plan.panel = std::move(request);
    } else if (parser.HasKey(L"newtrovil")) {
        plan.wakeAndSpeedUp = true;
    } else if (parser.HasKey(L"changeskin")) {
        std::wstring skin;
        const bool hasSkin = parser.GetValueTo(L"skinid", skin) && !skin.empty();
        if (!state.ballOff) {
            if (!state.reopenedAfterClose) return plan;
            plan.clearReopened = true;
        }
        if (hasSkin) plan.wakeWithSkin = std::move(skin);
    }
    return plan;
}

NavigateCommand ReadNavigateCommand(pellix::IParamBag* bag) {
    using Kind = NavigateCommand::Kind;
    NavigateCommand command;
    if (!bag) return command;
    const KPellixParams params(bag);
    const std::wstring cmd = LowerCase(params.GetString(L"cmd"));
    const auto number = [&](const wchar_t* name, int fallback) { command.number = params.GetInt(name, fallback); };
    if (cmd == L"updatebattery") {
        number(L"value", 0);
        if (command.number >= 0 && command.number <= 100) command.kind = Kind::UpdateBattery;
    } else if (cmd == L"notifydeepspeeduptipshoworhide") {
        command.kind = Kind::DeepSpeedUpTip;
        number(L"show", 0);
    } else if (cmd == L"setparam") {
        command.kind = Kind::SetParam;
        command.text = params.GetString(L"param");
    } else if (cmd == L"setcanshowbigwndwhenhover") {
        command.kind = Kind::HoverShow;
        number(L"hovershow", 1);
    } else if (cmd == L"makesmallfloathide") {
        command.kind = Kind::MakeSmallFloatHide;
        command.left = params.GetInt(L"left", 0);
        command.top = params.GetInt(L"top", 0);
        command.right = params.GetInt(L"right", 0);
    } else if (cmd == L"openspeedupball") {
        command.kind = Kind::OpenSpeedupBall;
        number(L"from", 0);
    } else if (cmd == L"showglidepad") {
        command.kind = Kind::ShowGlidePad;
        number(L"show", 1);
    } else if (cmd == L"showweatherpop") {
        command.kind = Kind::ShowWeatherPop;
    } else if (cmd == L"opennewfeature") {
        command.kind = Kind::OpenNewFeature;
        number(L"from", 0);
    } else if (cmd == L"notifyoptimizeend") {
        command.kind = Kind::OptimizeEnd;
        command.size = LeadingUnsigned(params.GetString(L"ulOptSize"));
    } else if (cmd == L"showspeedupballwarnicon") {
        command.kind = Kind::WarnIcon;
        number(L"ShowIcon", 0);
    } else if (cmd == L"docheckshowbigmemtip") {
        command.kind = Kind::BigMemoryCheck;
        command.memorySize = LeadingNumber(params.GetString(L"memsize", L"0"));
        number(L"score", 70);
    } else if (cmd == L"gamemodeopt") {
        command.kind = Kind::GameModeOpt;
    } else if (cmd == L"closeglidepad") {
        command.kind = Kind::CloseGlidePad;
    } else if (LowerCase(params.GetString(L"#func#")) == L"delayshowweatherpop") {
        command.kind = Kind::DelayWeatherPop;
        number(L"wait", 0);
    }
    return command;
}

POINT SmallFloatHidePosition(int screenWidth, const RECT& workArea, int left, int top, int right) {
    if (workArea.right < screenWidth) return {left, kAboveScreen};
    const int64_t x = int64_t(workArea.right) + kWorkAreaOverhang + left - right;
    return {ClampToInt(x), top};
}

ParamCommand ReadParamCommand(std::wstring_view text) {
    ParamCommand command;
    if (text == L"HideHandTipEx") {
        command.kind = ParamCommand::Kind::HideHandTip;
    } else if (text == L"ShowHandTipEx") {
        command.kind = ParamCommand::Kind::ShowHandTip;
    } else if (text.starts_with(kGameModePrefix)) {
        command.kind = ParamCommand::Kind::SetGameMode;
        command.gameMode = LeadingNumber(std::wstring(text.substr(std::size(kGameModePrefix) - 1))) != 0;
    } else if (text == L"gamemodel_atuo_opt") {
        command.kind = ParamCommand::Kind::GameAutoOptimize;
    }
    return command;
}

FloatPanelRequest GameModePanelRequest(bool gameMode) {
    return {{TextValue(L"to", L"speedtab"), TextValue(L"cmd", L"SetGameMode"), IntValue(L"gamemode", gameMode ? 1 : 0)},
            -1};
}

FloatPanelRequest GameAutoOptimizePanelRequest() {
    return {{TextValue(L"to", L"speedtab"), TextValue(L"cmd", L"SetOptParam"),
             TextValue(L"OptParam", L"gamemodel_atuo_opt")},
            -1};
}

int GameDeepOptType(bool enteredByClick, bool enteredByHand) {
    if (enteredByClick) return 3;
    return enteredByHand ? 1 : 2;
}

FloatPanelRequest GameDeepOptPanelRequest(int gameModeType, const std::wstring& gameName) {
    return {{TextValue(L"#func#", L"showoptwnd"), TextValue(L"to", L"floatmain#speedtab"),
             TextValue(L"wnd", L"gamedeepoptwnd"), IntValue(L"show", 0), IntValue(L"posX", 0), IntValue(L"posY", 0),
             IntValue(L"gametime", 0), IntValue(L"nType", 0), IntValue(L"gamemodetype", gameModeType),
             TextValue(L"gamename", gameName)},
            -1};
}

}  // namespace rz
