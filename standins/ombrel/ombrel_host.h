// The stand-in tray host: it registers its folder as the suite's, leaves the sample hot-pop news
// package where the mini-site program would, keeps a hidden top-level window and a tray icon,
// publishes the machine's network rates, notices full-screen programs and keeps game and
// no-interrupt mode, and runs the floating-ball module from its own folder until its window is
// closed or the user chooses Exit.
#pragma once

#include "common/handle.h"
#include "detect/full_screen_detect.h"
#include "flow_publisher/flow_publisher.h"
#include "plugin_module.h"
#include "tray_icon.h"

#include <optional>
#include <string>

namespace ombrel {

class OmbrelHost {
public:
    OmbrelHost() = default;
    OmbrelHost(const OmbrelHost&) = delete;
    OmbrelHost& operator=(const OmbrelHost&) = delete;

    // Runs the host to its end; the process's exit code.
    int Run();

private:
    bool CreateHostWindow();
    void StartModule();
    void PumpUntilQuit();
    void StopModule();

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A command string sent by another program; TRUE when the module was given it.
    LRESULT OnCopyData(const COPYDATASTRUCT* data);

    std::wstring m_folder;
    rz::UniqueWindow m_window;
    TrayIcon m_tray;
    flow_publisher::FlowPublisher m_flow;
    game_detect::KFullScreenDetect m_detect;
    PluginModule m_module;
    int m_threadsBeforeModule = 0;
};

// The command string that WM_COPYDATA carries; nothing for any other data.
[[nodiscard]] std::optional<std::wstring> CommandStringOf(const COPYDATASTRUCT* data);

// A line on the standard output, as UTF-8.
void Say(const std::wstring& line);

}  // namespace ombrel
