#include "ombrel_host.h"

#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/pop/k_hot_pop_news_reader.h"
#include "common/registered_messages.h"
#include "common/safe_path.h"
#include "common/text.h"
#include "hot_pop_sample.h"
#include "suite/ombrel.h"
#include "suite_registration.h"

#include <algorithm>

namespace ombrel {

namespace {
// What the ball's show setting writer sends when the setting changed.
constexpr WPARAM kShowSettingWritten = 0x40000;
}  // namespace

void Say(const std::wstring& line) {
    const std::string text = rz::WideToUtf8(line + L"\n");
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

int OmbrelHost::Run() {
    m_folder = rz::GetModuleDir(nullptr);
    if (!RegisterSuiteFolder(m_folder)) Say(L"ombrel: the suite's folder could not be registered");
    if (!CreateHostWindow()) {
        Say(L"ombrel: the host window could not be made");
        return 1;
    }
    if (!m_flow.Start()) Say(L"ombrel: the network rates are not published");
    // The module finds the detection's events and service from its start on.
    if (!m_detect.Start()) Say(L"ombrel: full-screen programs and games are not noticed");
    StartModule();
    // The module reads the news package only when a speed-up shows its result, long after its
    // start: the copy waits until the ball's own thread is under way.
    if (!PlaceSampleHotPopPackage(rz::JoinPath(m_folder, L"data\\sample_hotpop"), GetHotPopFolder(), _time64(nullptr)))
        Say(L"ombrel: no sample hot-pop package");
    // The icon comes while the module's own thread brings the ball up: the notification area can
    // take a while to answer.
    if (!m_tray.Add(m_window.get())) Say(L"ombrel: no notification area; running without an icon");
    PumpUntilQuit();
    StopModule();
    m_detect.Stop();
    m_flow.Stop();
    m_tray.Remove();
    m_window.reset();
    return 0;
}

bool OmbrelHost::CreateHostWindow() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &OmbrelHost::WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = suite::kOmbrelWindowClass;
    if (!::RegisterClassExW(&windowClass)) return false;
    // Top-level, so that broadcasts reach it, and never shown.
    m_window.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, suite::kOmbrelWindowClass, L"ombrel", WS_POPUP, 0, 0, 0, 0,
                                     nullptr, nullptr, instance, this));
    return m_window.valid();
}

void OmbrelHost::StartModule() {
    m_threadsBeforeModule = CountProcessThreads();
    std::wstring failure;
    if (m_module.Load(m_folder + L"kglidepad.dll", failure))
        Say(L"ombrel: module started");
    else
        Say(L"ombrel: no module: " + failure);
}

void OmbrelHost::PumpUntilQuit() {
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void OmbrelHost::StopModule() {
    if (!m_module.Loaded()) return;
    const DWORD stopMs = m_module.Unload();
    Say(rz::Format(L"ombrel: module stopped in %u ms", stopMs));
    Say(rz::Format(L"ombrel: threads before the module %d, after it %d", m_threadsBeforeModule, CountProcessThreads()));
}

std::optional<std::wstring> CommandStringOf(const COPYDATASTRUCT* data) {
    if (!data || data->dwData != suite::kOmbrelCommandString || !data->lpData || data->cbData % sizeof(wchar_t))
        return std::nullopt;
    // Only the sender's bytes, and up to its first terminator.
    const auto* text = static_cast<const wchar_t*>(data->lpData);
    const size_t length = data->cbData / sizeof(wchar_t);
    return std::wstring(text, std::find(text, text + length, L'\0'));
}

LRESULT OmbrelHost::OnCopyData(const COPYDATASTRUCT* data) {
    const auto command = CommandStringOf(data);
    if (!command || !m_module.Loaded()) return FALSE;
    Say(L"ombrel: command for the module: " + *command);
    m_module.Execute(command->c_str());
    return TRUE;
}

LRESULT CALLBACK OmbrelHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* host = reinterpret_cast<OmbrelHost*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!host || message == WM_NCCREATE) return ::DefWindowProcW(window, message, wParam, lParam);
    return host->OnMessage(window, message, wParam, lParam);
}

LRESULT OmbrelHost::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Registered here by name: the module's own registrations come with its load-time state,
    // which the host does not share.
    static const UINT checkLoad = ::RegisterWindowMessageW(kGlidePadCheckLoadMessage);
    static const UINT command = ::RegisterWindowMessageW(kGlidePadCommandMessage);
    if (message != 0 && message == checkLoad) {
        // The ball's show setting changed somewhere in the suite: tell the ball to follow it.
        if (wParam == kShowSettingWritten) ::PostMessageW(HWND_BROADCAST, command, rz::kBallShownChanged, 0);
        return 0;
    }
    switch (message) {
        case TrayIcon::kCallbackMessage:
            if (lParam == WM_RBUTTONUP || lParam == WM_CONTEXTMENU) m_tray.ShowMenu();
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == TrayIcon::kShowBall) rz::WriteBallShowSetting(1);
            if (LOWORD(wParam) == TrayIcon::kExit) ::PostQuitMessage(0);
            return 0;
        case WM_COPYDATA:
            return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case WM_CLOSE:
            // The module is stopped while this window still serves the messages it may send.
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace ombrel
