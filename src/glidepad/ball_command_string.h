// What other processes and the tray host ask of the ball, read from their outside text: the
// command string, the navigate requests and their "SetParam" texts. Each reader takes its inputs as
// arguments and answers a plan that the ball carries out; nothing here touches a window.
#pragma once

#include "common/win.h"
#include "suite/pellix.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// One value of a bag for the float panel.
struct PanelValue {
    std::wstring name;
    bool isText = false;
    int number = 0;
    std::wstring text;

    bool operator==(const PanelValue&) const = default;
};
// A bag for the float panel, in the order of its values, and the window it is opened for (-1 for
// none).
struct FloatPanelRequest {
    std::vector<PanelValue> values;
    int64_t window = -1;
};

// What the ball knows when a command string arrives.
struct CommandStringState {
    bool gameLook = false;  // a game runs and the ball's game-mode look is switched on
    bool ballOff = false;   // the ball-show setting is off or the ball is closed for now
    bool reopenedAfterClose = false;
};

struct CommandStringPlan {
    bool startMonitoring = false;
    std::optional<FloatPanelRequest> panel;
    bool wakeAndSpeedUp = false;  // the ball is woken as for wake-up code 2
    bool clearReopened = false;
    // The ball is switched on, with this skin when the skin manager knows it.
    std::optional<std::wstring> wakeWithSkin;
};
[[nodiscard]] CommandStringPlan PlanCommandString(const wchar_t* text, const CommandStringState& state);

// A navigate request of the ball, read from its bag.
struct NavigateCommand {
    enum class Kind {
        None,
        UpdateBattery,       // number: the battery percentage, 0 to 100
        DeepSpeedUpTip,      // number: shown
        SetParam,            // text
        HoverShow,           // number
        MakeSmallFloatHide,  // left, top, right
        OpenSpeedupBall,     // number: from
        ShowGlidePad,        // number: show
        ShowWeatherPop,      //
        OpenNewFeature,      // number: from
        OptimizeEnd,         // size
        DelayWeatherPop,     // number: wait
        WarnIcon,            // number: show the icon
        BigMemoryCheck,      // memorySize, number: score
        GameModeOpt,         //
        CloseGlidePad,       //
    };
    Kind kind = Kind::None;
    int number = 0;
    std::wstring text;
    int left = 0, top = 0, right = 0;
    uint64_t size = 0;
    int64_t memorySize = 0;
};
// A missing bag, a missing or unknown "cmd" or a battery value out of range reads as Kind::None.
[[nodiscard]] NavigateCommand ReadNavigateCommand(pellix::IParamBag* bag);

// Where "MakeSmallFloatHide" puts the ball: nearly out of sight beyond the work area's right edge,
// or above the screen when the work area ends left of the screen's right edge.
[[nodiscard]] POINT SmallFloatHidePosition(int screenWidth, const RECT& workArea, int left, int top, int right);

// A "SetParam" text, compared with case.
struct ParamCommand {
    enum class Kind { None, HideHandTip, ShowHandTip, SetGameMode, GameAutoOptimize };
    Kind kind = Kind::None;
    bool gameMode = false;
};
[[nodiscard]] ParamCommand ReadParamCommand(std::wstring_view text);
// The bags for the float panel that the game-mode "SetParam" texts send.
[[nodiscard]] FloatPanelRequest GameModePanelRequest(bool gameMode);
[[nodiscard]] FloatPanelRequest GameAutoOptimizePanelRequest();

// The float panel's game deep-optimisation window: "gamemodetype" 3 when the page entered game
// mode by a click, else 1 when game mode was entered by hand, else 2, and the running game's name.
[[nodiscard]] int GameDeepOptType(bool enteredByClick, bool enteredByHand);
[[nodiscard]] FloatPanelRequest GameDeepOptPanelRequest(int gameModeType, const std::wstring& gameName);

}  // namespace rz
