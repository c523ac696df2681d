// The float panel's window: a plain card beside the ball with two tabs, the memory load and the
// network speeds, and the bytes the last speed-up freed. Its speed child takes the speeds that
// the ball posts. Everything runs on the program's one thread.
#pragma once

#include "panel_command.h"

#include "common/win.h"

#include <cstdint>

namespace lunvara {

class PanelWindow {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 212;

    PanelWindow() = default;
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;
    ~PanelWindow();

    // Both windows, hidden; false when either could not be made.
    bool Create(HINSTANCE instance);
    [[nodiscard]] HWND Handle() const { return m_window; }
    // The window that takes the command lines that later starts send to the panel.
    void SetCommandSink(HWND sink) { m_sink = sink; }

    // Opens on `tab` beside `ballRect`, or only changes the tab when already open.
    void Show(PanelTab tab, const RECT& ballRect);
    // True when the panel was open.
    bool Hide();
    void SetFreedBytes(uint64_t bytes);

private:
    static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SpeedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc, const RECT& client);
    void OnClick(POINT point);

    HWND m_window = nullptr;
    HWND m_speeds = nullptr;
    HWND m_sink = nullptr;
    PanelTab m_tab = PanelTab::Speed;
    uint32_t m_upload = 0;
    uint32_t m_download = 0;
    int m_memoryLoad = 0;
    uint64_t m_freedBytes = 0;
    bool m_speedUpDone = false;
};

}  // namespace lunvara
