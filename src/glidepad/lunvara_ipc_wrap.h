// Sends every command to the float panel as a fresh start of its program: the running panel takes
// the command line over. The line ends with the ball's window, the animation switches and the
// tick of the click. Runs on the ball's thread.
#pragma once

#include "common/bundle.h"
#include "common/win.h"

#include <string>
#include <string_view>

// The whole command line of one start: `command` followed by the values every command carries.
[[nodiscard]] std::wstring LunvaraCommandLine(std::wstring_view command, HWND ball, int allAnimate, int lowPriority,
                                              DWORD tick);

// The float panel's window exists and is visible.
[[nodiscard]] bool IsFloatMainVisible();
// Hands the two speeds to the float panel's speed child while it shows; nothing otherwise.
void PostNetSpeedToFloatMain(WPARAM upload, LPARAM download);

class LunvaraIpcWrap {
public:
    // Stands for the ball's own window, which the ball gives once its page is up.
    static HWND BallWindow() { return reinterpret_cast<HWND>(static_cast<intptr_t>(-1)); }

    // `programPath` empty: the program in the suite's install folder.
    explicit LunvaraIpcWrap(std::wstring programPath = {});
    LunvaraIpcWrap(const LunvaraIpcWrap&) = delete;
    LunvaraIpcWrap& operator=(const LunvaraIpcWrap&) = delete;
    virtual ~LunvaraIpcWrap() = default;

    void SetBallWindow(HWND ball) { m_ball = ball; }
    void SetLowPriorityAnimate(int on) { m_lowPriorityAnimate = on; }

    int ShowTab(std::wstring_view tab, int from);
    int CloseFloatMain();
    int NotifyAutoOpt();
    int NotifyGameDeepOpt();
    int PreLoad();
    int EnableLowPriorityAnimate(bool enable);
    // The bundle's binary form goes in Base64 after "/param:"; answers 0.
    int Navigate(rz::IBundle* bundle, void* ignored, HWND window);
    // A bag already in its text form, which is Base64, goes as it is.
    int NavigateText(std::wstring_view text, HWND window);

    // Hands the panel one command text, as every other operation here does.
    int SendCommand(std::wstring command) { return Send(std::move(command)); }

    // Starts the program with the command built so far; its result is not looked at.
    void Launch(HWND window);

    [[nodiscard]] const std::wstring& ProgramPath() const { return m_programPath; }
    // The last command line started.
    [[nodiscard]] const std::wstring& CommandLine() const { return m_commandLine; }

private:
    int Send(std::wstring command);

    HWND m_ball = nullptr;
    std::wstring m_programPath;
    std::wstring m_commandLine;
    int m_lowPriorityAnimate = 0;
    int m_allAnimate = 0;
    std::string m_param;
    std::wstring m_paramWide;
};
