// The host's icon in the notification area, with its menu: show the ball, or end the host.
#pragma once

#include "common/handle.h"

namespace ombrel {

class TrayIcon {
public:
    // The message the shell sends to the owner window about the icon; lParam is the mouse message.
    static constexpr UINT kCallbackMessage = WM_APP + 1;
    enum Command : UINT { kShowBall = 1, kExit = 2 };

    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() { Remove(); }

    // False when the shell has no notification area; the host runs on without an icon.
    bool Add(HWND owner);
    void Remove();
    // Shows the menu at the cursor; the choice arrives as WM_COMMAND with a Command.
    void ShowMenu() const;

private:
    HWND m_owner = nullptr;
    bool m_added = false;
    rz::UniqueIcon m_icon;
};

// A round icon in the product's accent colour, drawn here.
[[nodiscard]] HICON DrawTrayIcon(int size);

}  // namespace ombrel
