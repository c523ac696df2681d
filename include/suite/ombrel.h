// The tray host as other programs of the suite reach it: its hidden top-level window, which
// relays the ball's show setting, takes command strings for the module and ends the host when closed.
#pragma once

namespace suite {

// The class of the host's one top-level window. WM_CLOSE to it stops the module and ends the host.
inline constexpr wchar_t kOmbrelWindowClass[] = L"OmbrelTrayHost";
// WM_COPYDATA to that window with this dwData hands a command string to the module: UTF-16 text of
// cbData bytes, with or without a terminator.
inline constexpr unsigned long kOmbrelCommandString = 0x4B475043;

}  // namespace suite
