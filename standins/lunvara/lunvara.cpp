// The float panel program as a stand-in. One panel runs; a later start hands its command line to
// it and ends. "Show", and "Navigate" with "show" 1, open the panel on the named tab beside the
// ball; "CloseFloatMain" hides it and tells the ball. "NotifyAutoOpt", "NotifyGameDeepOpt" and
// "Navigate" with "extparam" "auto_opt" run the suite's speed-up and hand the freed bytes to the
// ball. Every command line is appended to "lunvara_commands.txt" beside the program; the other
// commands are only recorded there. The panel ends once the ball's window ("/floatwnd:") is gone.
#include "panel_command.h"
#include "panel_window.h"

#include "common/handle.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/text.h"
#include "common/win.h"
#include "glidepad/k_speed_up_worker.h"
#include "suite/lunvara.h"

#include <string>

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\lunvara-float-panel-{5B0D8E61-2F4C-4C8B-9E33-61A0C7E2D4F1}";
constexpr wchar_t kControlClass[] = L"LunvaraFloatPanelControl";
constexpr UINT_PTR kBallCheckTimer = 1;
constexpr UINT kBallCheckMs = 1000;
constexpr UINT kSpeedUpDone = WM_APP + 1;
constexpr DWORD kForwardWaitMs = 10000;
constexpr DWORD kSendTimeoutMs = 5000;
// The ball takes a command line for its own function from WM_COPYDATA with this tag.
constexpr ULONG_PTR kBallCommandTag = 1;
constexpr wchar_t kNotifyClose[] = L"/glidepad_func:NotifyMainWinClose";

void Record(const std::wstring& commandLine) {
    std::wstring line = commandLine;
    for (auto& c : line)
        if (c == L'\r' || c == L'\n') c = L' ';
    const std::string bytes = rz::WideToUtf8(line) + "\r\n";
    const std::wstring file = rz::GetModuleDir(nullptr) + L"lunvara_commands.txt";
    rz::UniqueFile out(::CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (out) ::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The ball's drawn content as it reports it, else its whole window.
RECT BallRect(HWND ball) {
    KPellixIpcCall call(L"KSmallGlidePad");
    if (call.Call(L"GetSmallGlidePadRealRect") == 0) {
        const RECT content{call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
        if (content.right > content.left && content.bottom > content.top) return content;
    }
    RECT window{};
    if (!::GetWindowRect(ball, &window)) window = {0, 0, 0, 0};
    return window;
}

class FloatPanel {
public:
    explicit FloatPanel(HINSTANCE instance) : m_instance(instance) {
        m_speedUp.SetCompletion([this] { ::PostMessageW(m_control, kSpeedUpDone, 0, 0); });
    }

    bool Create() {
        WNDCLASSEXW control{};
        control.cbSize = sizeof(control);
        control.lpfnWndProc = &FloatPanel::ControlProc;
        control.hInstance = m_instance;
        control.lpszClassName = kControlClass;
        if (!::RegisterClassExW(&control)) return false;
        // A message-only window takes the forwarded commands, the timers and the speed-up's end.
        m_control =
            ::CreateWindowExW(0, kControlClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, m_instance, this);
        if (!m_control || !m_panel.Create(m_instance)) return false;
        // Later starts find the panel by its title and hand their command over to it.
        m_panel.SetCommandSink(m_control);
        ::SetTimer(m_control, kBallCheckTimer, kBallCheckMs, nullptr);
        return true;
    }

    void Run(const std::wstring& commandLine) {
        Record(commandLine);
        const lunvara::PanelCommand command = lunvara::ParseCommand(commandLine.c_str());
        if (command.ball && ::IsWindow(command.ball)) m_ball = command.ball;
        switch (command.action) {
            case lunvara::PanelAction::Show:
                if (m_ball) m_panel.Show(command.tab, BallRect(m_ball));
                break;
            case lunvara::PanelAction::Hide:
                if (m_panel.Hide()) NotifyBallClosed();
                break;
            case lunvara::PanelAction::SpeedUp:
                (void)m_speedUp.Start();  // a run still going takes this request along
                break;
            case lunvara::PanelAction::Record:
                break;
        }
    }

    int Loop() {
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // The speed-up worker uses this object: let it finish first.
        (void)m_speedUp.Wait(INFINITE);
        return 0;
    }

private:
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<FloatPanel*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
        switch (message) {
            case WM_COPYDATA:
                return self->OnForwarded(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            case WM_TIMER:
                // The panel lives as long as the ball it belongs to.
                if (wParam == kBallCheckTimer && !(self->m_ball && ::IsWindow(self->m_ball))) ::PostQuitMessage(0);
                return 0;
            case kSpeedUpDone:
                self->OnSpeedUpDone();
                return 0;
            default:
                return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }

    LRESULT OnForwarded(const COPYDATASTRUCT* data) {
        const auto line = lunvara::ForwardedCommand(data);
        if (!line) return 0;
        Run(*line);
        return 1;
    }

    void NotifyBallClosed() {
        if (!m_ball || !::IsWindow(m_ball)) return;
        COPYDATASTRUCT data{kBallCommandTag, static_cast<DWORD>(sizeof(kNotifyClose)),
                            const_cast<wchar_t*>(kNotifyClose)};
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutW(m_ball, WM_COPYDATA, reinterpret_cast<WPARAM>(m_control), reinterpret_cast<LPARAM>(&data),
                              SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer);
    }

    void OnSpeedUpDone() {
        const uint64_t freed = m_speedUp.FreedSize();
        m_panel.SetFreedBytes(freed);
        KPellixIpcCall call(L"KSmallGlidePad");
        call.SetString(L"cmd", L"NotifyOptimizeEnd");
        call.SetString(L"ulOptSize", std::to_wstring(freed).c_str());
        (void)call.Call(L"Navigate");
    }

    HINSTANCE m_instance;
    HWND m_control = nullptr;
    HWND m_ball = nullptr;
    lunvara::PanelWindow m_panel;
    KSpeedUpWorker m_speedUp;
};

// Hands the command line to the panel that runs; false when none showed up in time.
bool Forward(const std::wstring& commandLine) {
    const DWORD deadline = ::GetTickCount() + kForwardWaitMs;
    HWND panel = nullptr;
    while (!(panel = ::FindWindowW(nullptr, lunvara::kMainWindowTitle))) {
        if (static_cast<LONG>(::GetTickCount() - deadline) >= 0) return false;
        ::Sleep(50);
    }
    COPYDATASTRUCT data{lunvara::kForwardedCommandTag, static_cast<DWORD>((commandLine.size() + 1) * sizeof(wchar_t)),
                        const_cast<wchar_t*>(commandLine.c_str())};
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(panel, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                 kSendTimeoutMs, &answer) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const std::wstring line = commandLine ? commandLine : L"";
    rz::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, kInstanceMutex));
    if (!mutex) return 1;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) return Forward(line) ? 0 : 1;

    FloatPanel panel(instance);
    if (!panel.Create()) return 1;
    panel.Run(line);
    return panel.Loop();
}
