// The tray host as other programs of the suite reach it: its hidden top-level window, which
// relays the ball's show setting and ends the host when closed.
#pragma once

namespace suite {

// The class of the host's one top-level window. WM_CLOSE to it stops the module and ends the host.
inline constexpr wchar_t kOmbrelWindowClass[] = L"OmbrelTrayHost";

}  // namespace suite
