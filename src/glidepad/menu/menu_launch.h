// The programs that the menu's rows start: which program, from which folder and with which
// command line, and the start of the assistant's settings program with its runtime folder on
// the search path.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace menu {

struct MenuFolders {
    std::wstring exeDir;      // the host executable's folder, ending in a separator
    std::wstring installDir;  // the suite's install folder, ending in a separator; empty when unknown
};

struct MenuLaunch {
    enum class How {
        None,         // nothing to start
        Shell,        // opened by the shell, shown normally
        ShellHidden,  // opened by the shell, hidden
        Process,      // created as a process: the path in quotes, a blank, the arguments
    };
    How how = How::None;
    std::wstring program;
    std::wstring arguments;
};

using FileProbe = std::function<bool(const std::wstring& path)>;

// What the row's command starts. A program looked for in an unknown install folder counts as
// absent, so that nothing of that name from the current folder or the search path runs.
[[nodiscard]] MenuLaunch MenuLaunchOf(int command, const MenuFolders& folders, const FileProbe& exists);

// The forum's feedback page on the server `baseUrl`; empty, for no request, when it is empty.
[[nodiscard]] std::wstring FeedbackForumUrl(std::wstring_view baseUrl);

// Starts what MenuLaunchOf gave; true when a program was started.
bool StartMenuLaunch(const MenuLaunch& launch);

// The search path with `folder` in front, or the path unchanged when one of its entries is
// `folder` (same text, case ignored).
[[nodiscard]] std::wstring PathWithFolderInFront(std::wstring_view path, std::wstring_view folder);

// Starts the assistant's settings program of the install folder with `arguments`, its runtime
// folder "cef" first on this process's search path; false when either is missing or it did not
// start.
bool RunAssistantSettings(const std::wstring& installDir, const std::wstring& arguments);

}  // namespace menu
