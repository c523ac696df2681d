/*
 * Turns a command line, typed or forwarded by another process, into a PanelCommand. ParseCommand
 * maps the command name to an action and passes "Navigate" on to FromNavigate, which looks inside
 * the encoded bundle. Whatever is not recognised keeps the default action, Record.
 */
#include "panel_command.h"

#include "common/bundle.h"
#include "common/cmd_line_parser.h"
#include "common/text.h"
#include "pellix/base64.h"
#include "suite/lunvara.h"

#include <cwchar>

namespace lunvara {

namespace {

// The bundle that a Navigate command carries in Base64; false when it is not one.
bool DecodeBundle(const wchar_t* text, rz::KBundle& bundle) {
    if (!text) return false;
    const auto bytes = pellix::Base64Decode(text);
    if (!bytes || bytes->empty()) return false;
    return bundle.Deserialize(bytes->data(), static_cast<uint32_t>(bytes->size()), true);
}

PanelCommand FromNavigate(PanelCommand command, const wchar_t* param) {
    rz::KBundle bundle;
    // A missing or damaged parameter leaves the action at Record, while the name and ball already
    // parsed are kept.
    if (!DecodeBundle(param, bundle)) return command;
    const std::wstring extParam = bundle.GetString(L"extparam", L"");
    // Tested first, so "auto_opt" wins even when the bundle also has "show" set to 1.
    if (extParam == L"auto_opt") {
        command.action = PanelAction::SpeedUp;
    } else if (bundle.GetInt(L"show", 0) == 1) {
        command.action = PanelAction::Show;
        command.tab = TabOf(bundle.GetString(L"to", L""));
    }
    return command;
}

}  // namespace

PanelTab TabOf(std::wstring_view name) {
    const size_t hash = name.find(L'#');
    if (hash != std::wstring_view::npos) name.remove_prefix(hash + 1);
    return rz::LowerCase(name) == L"nettab" ? PanelTab::Net : PanelTab::Speed;
}

PanelCommand ParseCommand(const wchar_t* commandLine) {
    PanelCommand command;
    rz::CCmdLineParser parser;
    if (!commandLine || !parser.Parse(commandLine)) return command;
    // Read before the name is looked up, so a line without a command still carries its ball. The
    // decimal text becomes a 32-bit long and is sign-extended to the handle's width.
    if (const wchar_t* ball = parser.GetValue(kBallWindowKey))
        command.ball = reinterpret_cast<HWND>(static_cast<intptr_t>(std::wcstol(ball, nullptr, 10)));
    const wchar_t* name = parser.GetValue(kCommandKey);
    if (!name) return command;
    command.name = name;
    if (command.name == kShow) {
        command.action = PanelAction::Show;
        const wchar_t* tab = parser.GetValue(L"tabName");
        command.tab = TabOf(tab ? tab : L"");
    } else if (command.name == kCloseFloatMain) {
        command.action = PanelAction::Hide;
    } else if (command.name == kNotifyAutoOpt || command.name == kNotifyGameDeepOpt) {
        command.action = PanelAction::SpeedUp;
    } else if (command.name == kNavigate) {
        return FromNavigate(std::move(command), parser.GetValue(L"param"));
    }
    return command;
}

std::optional<std::wstring> ForwardedCommand(const COPYDATASTRUCT* data) {
    if (!data || data->dwData != kForwardedCommandTag || !data->lpData) return std::nullopt;
    // The size is in bytes and must hold whole wide characters: 7 is refused, 8 gives four.
    if (data->cbData == 0 || data->cbData % sizeof(wchar_t) != 0) return std::nullopt;
    std::wstring line(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    // A sender that counts the terminator delivers "ab" as three characters; the cut brings it
    // back to two.
    if (const size_t end = line.find(L'\0'); end != std::wstring::npos) line.resize(end);
    return line;
}

}  // namespace lunvara
