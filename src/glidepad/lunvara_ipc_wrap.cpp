#include "glidepad/lunvara_ipc_wrap.h"

#include "common/base64.h"
#include "common/settings_store.h"
#include "common/system_info.h"
#include "common/text.h"
#include "suite/lunvara.h"

#include <shellapi.h>

namespace {

constexpr wchar_t kCommandPrefix[] = L"panel_func";

// Window handles carry 32 significant bits on both targets.
int HandleValue(HWND window) { return static_cast<int>(reinterpret_cast<intptr_t>(window)); }

HWND FindFloatMain() { return ::FindWindowW(nullptr, lunvara::kMainWindowTitle); }

}  // namespace

std::wstring LunvaraCommandLine(std::wstring_view command, HWND ball, int allAnimate, int lowPriority, DWORD tick) {
    return std::wstring(command) + rz::Format(L" /floatwnd:%d /EnableAllAnimate:%d /EnableLowPriorityAnimate:%d /%s:%d",
                                              HandleValue(ball), allAnimate ? 1 : 0, lowPriority,
                                              lunvara::kClickTimeKey, static_cast<int>(tick));
}

bool IsFloatMainVisible() {
    const HWND panel = FindFloatMain();
    return panel && ::IsWindowVisible(panel);
}

void PostNetSpeedToFloatMain(WPARAM upload, LPARAM download) {
    const HWND panel = FindFloatMain();
    if (!panel) return;
    const HWND speeds = ::FindWindowExW(panel, nullptr, nullptr, lunvara::kSpeedWindowTitle);
    if (speeds && ::IsWindowVisible(speeds)) ::PostMessageW(speeds, lunvara::kNetSpeedMessage, upload, download);
}

LunvaraIpcWrap::LunvaraIpcWrap(std::wstring programPath) : m_programPath(std::move(programPath)) {
    if (m_programPath.empty()) {
        m_programPath = rz::GetSuiteInstallDir();
        rz::AddPathSeparator(m_programPath);
        m_programPath += lunvara::kProgramName;
    }
}

int LunvaraIpcWrap::ShowTab(std::wstring_view tab, int from) {
    return Send(rz::Format(L"/%s:Show /tabName:%s /nFrom:%d", kCommandPrefix, std::wstring(tab).c_str(), from));
}

int LunvaraIpcWrap::CloseFloatMain() { return Send(rz::Format(L"/%s:CloseFloatMain ", kCommandPrefix)); }
int LunvaraIpcWrap::NotifyAutoOpt() { return Send(rz::Format(L"/%s:NotifyAutoOpt ", kCommandPrefix)); }
int LunvaraIpcWrap::NotifyGameDeepOpt() { return Send(rz::Format(L"/%s:NotifyGameDeepOpt ", kCommandPrefix)); }
int LunvaraIpcWrap::PreLoad() { return Send(rz::Format(L"/%s:PreLoad ", kCommandPrefix)); }

int LunvaraIpcWrap::EnableLowPriorityAnimate(bool enable) {
    return Send(rz::Format(L"/%s:EnableLowPriorityAnimate /bEnable:%d ", kCommandPrefix, enable ? 1 : 0));
}

int LunvaraIpcWrap::Navigate(rz::IBundle* bundle, void*, HWND window) {
    if (!bundle) return 0;
    uint32_t size = 0;
    const uint8_t* bytes = bundle->Serialize(&size);
    m_param = rz::Base64Encode(bytes, size);
    m_paramWide = rz::Utf8ToWide(m_param);
    return NavigateText(m_paramWide, window);
}

int LunvaraIpcWrap::NavigateText(std::wstring_view text, HWND window) {
    // The text lands on a command line: anything but Base64 could add switches of its own.
    constexpr std::wstring_view kBase64 = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    if (text.find_first_not_of(kBase64) != std::wstring_view::npos) return 0;
    m_commandLine = rz::Format(L"/%s:Navigate /param:%s ", kCommandPrefix, std::wstring(text).c_str());
    Launch(window);
    return 0;
}

int LunvaraIpcWrap::Send(std::wstring command) {
    m_commandLine = std::move(command);
    Launch(BallWindow());
    return 0;
}

void LunvaraIpcWrap::Launch(HWND window) {
    const HWND ball = window == BallWindow() ? m_ball : window;
    m_commandLine = LunvaraCommandLine(m_commandLine, ball, m_allAnimate, m_lowPriorityAnimate, ::GetTickCount());
    ::ShellExecuteW(nullptr, L"open", m_programPath.c_str(), m_commandLine.c_str(), nullptr, SW_SHOWNORMAL);
}
