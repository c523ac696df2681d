// Starting a program as the user at the desktop, also from a service running as LocalSystem or an
// elevated process: through the token of that user's shell.
#pragma once

#include "common/win.h"

#include <string>
#include <string_view>

namespace rz {

// Why a start as the desktop user failed; 0 is success.
enum ConsoleLaunchResult : int {
    kLaunchOk = 0,
    kLaunchNoActiveSession = -2,
    kLaunchNoExplorer = -3,
    kLaunchNoOwnToken = -7,
    kLaunchNoOwnUser = -8,
    kLaunchNoShellWindow = -10,
    kLaunchNoShellProcessId = -11,
    kLaunchNoVersion = -12,
    kLaunchCannotOpenShell = -13,
    kLaunchCannotOpenExplorer = -15,
    kLaunchStartFailed = -16,
    kLaunchNoEntry = -17,
    kLaunchNoLibrary = -18,
    kLaunchCannotDuplicate = -19,
    kLaunchCannotOpenShellToken = -20,
    kLaunchOlderStartFailed = -21,
};

// The program in double quotes (unless it already starts with one), then a blank and the
// parameters when there are any. The parameters are a command-line tail that the caller built.
[[nodiscard]] std::wstring ConsoleUserCommandLine(std::wstring_view program, const wchar_t* parameters);

// Starts the program in the desktop user's session, with that user's profile and environment
// when the module runs as LocalSystem. 0, or a ConsoleLaunchResult.
int RunAsConsoleUser(const wchar_t* program, const wchar_t* parameters);
// The same without loading the user's profile or environment.
int RunProcessAsConsoleUser(const wchar_t* program, const wchar_t* parameters);

// Sets the secondary-logon service to start on demand unless it already does; true only when
// its configuration was changed.
bool EnableSeclogonOnDemand();

// The main image path of a process into `buffer` of `length` characters; `length` becomes the
// path's length. False when the process cannot be opened or no path came back.
bool GetProcessImagePath(DWORD processId, wchar_t* buffer, DWORD& length);

}  // namespace rz
