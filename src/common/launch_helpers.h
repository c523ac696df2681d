// Starting the suite's cleaner tool and other programs, and the host executable's folder that
// the suite's files are found beside.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// Opens the cleaner tool beside the host executable with `arguments` (a command-line tail, quoted
// by the caller where it holds outside text); true when the shell started it.
bool LaunchCleanerTool(const wchar_t* arguments);
// Starts a program as RunProcess does; true when the process was created.
bool RunCommandLine(const wchar_t* exePath, const wchar_t* arguments);
// The host executable's folder, ending in "\".
[[nodiscard]] std::wstring GetExeDirWithSeparator();
// `path` cut before its last "\" (all of it when it has none), ending in "\".
[[nodiscard]] std::wstring GetDirOfPathWithSeparator(std::wstring_view path);
// The host executable's path up to and including its last slash; empty when it has none.
[[nodiscard]] std::wstring GetExeDir();

}  // namespace rz
