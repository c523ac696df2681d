#include "common/launch/console_user_launch.h"

#include "common/console_session.h"
#include "common/handle.h"
#include "common/lazy_library.h"
#include "common/system_info.h"
#include "common/telvo/k_telvo_report_client.h"

#include <userenv.h>

#include <memory>
#include <vector>

namespace rz {

namespace {

using UniqueServiceHandle = Owned<SC_HANDLE, handle_traits::NullIsInvalid<SC_HANDLE, &::CloseServiceHandle>>;
using CreateProcessWithTokenFn = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                                               LPPROCESS_INFORMATION);

STARTUPINFOW ShownStartupInfo() {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    return startup;
}

void CloseProcessInformation(PROCESS_INFORMATION& process) {
    if (process.hThread) ::CloseHandle(process.hThread);
    if (process.hProcess) ::CloseHandle(process.hProcess);
    process = {};
}

// The user of a token; empty when it cannot be read.
std::vector<BYTE> TokenUserOf(HANDLE token) {
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<BYTE> user(size);
    if (!::GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
    return user;
}

// From LocalSystem: as the owner of explorer.exe in the active console session.
int StartFromSystem(std::wstring& commandLine, bool withProfile) {
    DWORD session = 0;
    if (!GetActiveSessionId(session)) return kLaunchNoActiveSession;
    DWORD explorerId = 0;
    if (!FindExplorerPidInSession(explorerId, session)) return kLaunchNoExplorer;
    UniqueHandle explorer(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, explorerId));
    if (!explorer) return kLaunchCannotOpenExplorer;
    UniqueHandle token;
    if (!::OpenProcessToken(explorer.get(), TOKEN_ALL_ACCESS, token.put())) return kLaunchCannotOpenExplorer;

    // The profile library is needed only here.
    static const auto loadProfile =
        SystemLibraryProcAs<decltype(&::LoadUserProfileW)>(L"userenv.dll", "LoadUserProfileW");
    static const auto unloadProfile =
        SystemLibraryProcAs<decltype(&::UnloadUserProfile)>(L"userenv.dll", "UnloadUserProfile");
    static const auto createEnvironment =
        SystemLibraryProcAs<decltype(&::CreateEnvironmentBlock)>(L"userenv.dll", "CreateEnvironmentBlock");
    static const auto destroyEnvironment =
        SystemLibraryProcAs<decltype(&::DestroyEnvironmentBlock)>(L"userenv.dll", "DestroyEnvironmentBlock");
    PROFILEINFOW profile = {};
    profile.dwSize = sizeof(profile);
    bool profileLoaded = false;
    void* environment = nullptr;
    if (withProfile) {
        profileLoaded = loadProfile && unloadProfile && loadProfile(token.get(), &profile);
        if (!profileLoaded) ::OutputDebugStringW(L"can't load user profile\n");
        if (!createEnvironment || !destroyEnvironment || !createEnvironment(&environment, token.get(), FALSE)) {
            environment = nullptr;
            ::OutputDebugStringW(L"can't create environment block\n");
        }
    }

    STARTUPINFOW startup = ShownStartupInfo();
    PROCESS_INFORMATION process = {};
    const BOOL started =
        ::CreateProcessAsUserW(token.get(), nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                               environment ? CREATE_UNICODE_ENVIRONMENT : 0, environment, nullptr, &startup, &process);
    CloseProcessInformation(process);
    if (environment) destroyEnvironment(environment);
    if (profileLoaded) unloadProfile(token.get(), profile.hProfile);
    return started ? kLaunchOk : kLaunchStartFailed;
}

// Elevated on Vista and later: as the user whose shell owns the shell window.
int StartThroughShell(HANDLE ownToken, std::wstring& commandLine) {
    EnableQuotaPrivilege(ownToken);
    const HWND shell = ::GetShellWindow();
    if (!shell) return kLaunchNoShellWindow;
    DWORD shellId = 0;
    ::GetWindowThreadProcessId(shell, &shellId);
    if (shellId == 0) return kLaunchNoShellProcessId;
    UniqueHandle shellProcess(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, shellId));
    if (!shellProcess) return kLaunchCannotOpenShell;
    UniqueHandle shellToken;
    if (!::OpenProcessToken(shellProcess.get(), TOKEN_DUPLICATE, shellToken.put())) return kLaunchCannotOpenShellToken;
    UniqueHandle primary;
    constexpr DWORD kPrimaryAccess =
        TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_SESSIONID;
    if (!::DuplicateTokenEx(shellToken.get(), kPrimaryAccess, nullptr, SecurityImpersonation, TokenPrimary,
                            primary.put())) {
        return kLaunchCannotDuplicate;
    }
    if (!::GetModuleHandleW(L"advapi32.dll")) return kLaunchNoLibrary;
    const auto createWithToken = LoadedModuleProc<CreateProcessWithTokenFn>(L"advapi32.dll", "CreateProcessWithTokenW");
    if (!createWithToken) return kLaunchNoEntry;

    auto start = [&] {
        STARTUPINFOW startup = ShownStartupInfo();
        PROCESS_INFORMATION process = {};
        const BOOL started =
            createWithToken(primary.get(), 0, nullptr, commandLine.data(), 0, nullptr, nullptr, &startup, &process);
        CloseProcessInformation(process);
        return started != FALSE;
    };
    if (start()) return kLaunchOk;
    // The secondary-logon service carries these starts; a disabled one is switched on once.
    if (::GetLastError() == ERROR_SERVICE_DISABLED && EnableSeclogonOnDemand() && start()) return kLaunchOk;
    return kLaunchStartFailed;
}

int StartOnOlderSystem(std::wstring& commandLine) {
    STARTUPINFOW startup = ShownStartupInfo();
    PROCESS_INFORMATION process = {};
    const BOOL started =
        ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    CloseProcessInformation(process);
    return started ? kLaunchOk : kLaunchOlderStartFailed;
}

// Every start as the desktop user is reported, whatever its result.
void ReportConsoleUserStart(int result, const std::wstring& commandLine) {
    KTelvoReportClient record;
    record.SetTable(L"velm_createprocess_by_svc");
    record.SetDataFormat(L"from=1&ver=0.3&errcode=%d", result);
    record.AddString(L"cmdline", commandLine.c_str());
    record.Write();
}

int RunAsDesktopUser(const wchar_t* program, const wchar_t* parameters, bool withProfile) {
    std::wstring commandLine = ConsoleUserCommandLine(program ? program : L"", parameters);
    int result = kLaunchOk;
    UniqueHandle ownToken;
    std::vector<BYTE> user;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ALL_ACCESS, ownToken.put())) {
        result = kLaunchNoOwnToken;
    } else if ((user = TokenUserOf(ownToken.get())).empty()) {
        result = kLaunchNoOwnUser;
    } else if (IsLocalSystemSid(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid)) {
        result = StartFromSystem(commandLine, withProfile);
    } else {
        DWORD platform = 0, major = 0, minor = 0;
        if (!GetPlatformAndVersion(platform, major, minor)) {
            result = kLaunchNoVersion;
        } else if (platform == VER_PLATFORM_WIN32_NT && major >= 6) {
            result = StartThroughShell(ownToken.get(), commandLine);
        } else {
            result = StartOnOlderSystem(commandLine);
        }
    }
    ReportConsoleUserStart(result, commandLine);
    return result;
}

}  // namespace

std::wstring ConsoleUserCommandLine(std::wstring_view program, const wchar_t* parameters) {
    std::wstring commandLine;
    if (!program.empty() && program.front() == L'"') {
        commandLine = program;
    } else {
        commandLine = L"\"";
        commandLine += program;
        commandLine += L"\"";
    }
    if (parameters) {
        commandLine += L' ';
        commandLine += parameters;
    }
    return commandLine;
}

int RunAsConsoleUser(const wchar_t* program, const wchar_t* parameters) {
    return RunAsDesktopUser(program, parameters, true);
}

int RunProcessAsConsoleUser(const wchar_t* program, const wchar_t* parameters) {
    return RunAsDesktopUser(program, parameters, false);
}

bool EnableSeclogonOnDemand() {
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return false;
    UniqueServiceHandle service(
        ::OpenServiceW(manager.get(), L"seclogon", SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG));
    if (!service) return false;
    DWORD size = 0;
    ::QueryServiceConfigW(service.get(), nullptr, 0, &size);
    if (size > 0) {
        std::vector<BYTE> buffer(size);
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
        if (::QueryServiceConfigW(service.get(), config, size, &size) && config->dwStartType == SERVICE_DEMAND_START) {
            return false;
        }
    }
    return ::ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, SERVICE_DEMAND_START, SERVICE_NO_CHANGE, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) != FALSE;
}

bool GetProcessImagePath(DWORD processId, wchar_t* buffer, DWORD& length) {
    using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
    if (!buffer || length == 0) return false;
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) return false;
    // By full path: a psapi.dll in the host's folder must not be the one loaded.
    KLazyLibrary psapi(GetSystemDirWithSeparator() + L"psapi.dll");
    if (!psapi.Load()) return false;
    const auto moduleFileName = psapi.GetProcAs<GetModuleFileNameExFn>("GetModuleFileNameExW");
    if (!moduleFileName) return false;
    const DWORD copied = moduleFileName(process.get(), nullptr, buffer, length);
    if (copied == 0) return false;
    length = copied;
    return true;
}

}  // namespace rz
