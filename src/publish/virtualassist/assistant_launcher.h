// Starting the suite's desktop assistant and asking about its installation: the assistant
// program runs from the suite's "app\assistant" folder, either directly or through the suite's
// main program, which opens it for us. Also the desktop-pet pop record that the assistant's
// recommendations and the menu write.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rz {

// The arguments and flags with which the ball asks for the assistant.
struct AssistantRequest {
    std::wstring arguments;
    bool preload = false;
    bool viaMain = false;
    bool operator==(const AssistantRequest&) const = default;
};

// The ball's request: the main window shown or only preloaded, the pet shown or not, and where it
// came from. Requests from the ball itself start the assistant directly.
[[nodiscard]] AssistantRequest AssistantRequestFromBall(int mainShow, int roleShow, std::wstring_view from);

// What a request starts.
struct AssistantStart {
    enum class How {
        None,         // nothing: a program is missing, or a preload finds no assistant running
        MainProgram,  // the main program opened by the shell, hidden, with `parameters`
        Assistant,    // the assistant created as a process with `commandLine`, its folder on the path
    };
    How how = How::None;
    std::wstring program;
    std::wstring parameters;
    std::wstring commandLine;
    std::wstring folder;  // the assistant's folder, for the search path
};

using FileProbe = std::function<bool(const std::wstring& path)>;
using RunningProbe = std::function<bool(const std::wstring& path)>;

// The start for a request, with the suite's folder `suite` (ending in a separator; empty when the
// suite is not installed, which starts nothing). A preload only reaches an assistant that runs.
[[nodiscard]] AssistantStart PlanAssistantStart(const AssistantRequest& request, const std::wstring& suite,
                                                const FileProbe& exists, const RunningProbe& running);

// Starts the assistant of the installed suite; true only when a program really started.
bool LaunchAssistant(const std::wstring& arguments, bool preload, bool viaMain);
bool LaunchAssistantFromBall(int mainShow, int roleShow, const wchar_t* from);

// The ball's requests that put the assistant away: close it (it stays ready) or end it. Both only
// reach an assistant that runs; neither starts one.
[[nodiscard]] AssistantRequest AssistantCloseRequest();
[[nodiscard]] AssistantRequest AssistantExitRequest();
bool CloseAssistant();
bool ExitAssistant();

// The assistant's settings program "app\assistant\corbanel.exe" is in the suite's folder (or in
// `suite`, ending in a separator; an empty one holds nothing).
[[nodiscard]] bool IsAssistantSettingInstalled();
[[nodiscard]] bool IsAssistantSettingInstalled(const std::wstring& suite);
// HKEY_CURRENT_USER "Software\Halvora\assistant\pets" "panel_show"; 0 when absent.
[[nodiscard]] int IsPetPanelShown();

// The desktop-pet pop record: what became of an assistant recommendation.
inline constexpr int kPenPopShown = 0;
inline constexpr int kPenPopTimedOut = 3;
inline constexpr int kPenPopUnsupported = 101;
inline constexpr int kPenPopMenuUnsupported = 102;
void ReportPenNowPop(int popType, int action, int ver);

}  // namespace rz
