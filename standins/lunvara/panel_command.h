// What one command line asks of the float panel stand-in. Any process may start the panel with
// any command line: an unknown or damaged command is only recorded.
#pragma once

#include "common/win.h"

#include <optional>
#include <string>

namespace lunvara {

enum class PanelAction {
    Record,   // kept in the record file and nothing else
    Show,     // the panel opens on `tab` beside the ball
    Hide,     // the panel closes and tells the ball
    SpeedUp,  // a speed-up runs and its freed bytes go to the ball
};

enum class PanelTab { Speed, Net };

struct PanelCommand {
    std::wstring name;  // the value of "panel_func"
    PanelAction action = PanelAction::Record;
    PanelTab tab = PanelTab::Speed;
    HWND ball = nullptr;  // "floatwnd", not checked yet
};

// A tab name as the ball writes it ("floatmain#nettab", "nettab"); the speed tab for any other.
[[nodiscard]] PanelTab TabOf(std::wstring_view name);
[[nodiscard]] PanelCommand ParseCommand(const wchar_t* commandLine);

// The command line that a later start hands over: wide text under the forwarding tag, with or
// without its terminating zero. Nothing for anything else, from whichever process it came.
[[nodiscard]] std::optional<std::wstring> ForwardedCommand(const COPYDATASTRUCT* data);

}  // namespace lunvara
