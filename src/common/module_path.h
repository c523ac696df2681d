// Folders and files around the module's own location: the roots of every data path.
#pragma once

#include "common/win.h"

#include <string>
#include <string_view>

namespace rz {

// The module whose code calls this: the plug-in itself, or the program it is linked into.
[[nodiscard]] HMODULE GetCurrentModule();

// The full path of `module` (null: the host executable); empty when it is unknown or longer than
// MAX_PATH.
[[nodiscard]] std::wstring GetModuleFileNameStr(HMODULE module);

// `path` up to and including its last backslash, or else its last forward slash; empty when it
// has neither.
[[nodiscard]] std::wstring GetDirOfPath(std::wstring_view path);

// Whether a module of this file name ("sorvane.dll", any case) is loaded in the process, wherever
// it was loaded from. Unlike GetModuleHandleW it never searches the disk for a name that is not
// loaded, which takes about a millisecond under Wine.
[[nodiscard]] bool IsModuleLoaded(std::wstring_view fileName);

// The folder of `module` with its trailing separator; the caller appends the relative part.
[[nodiscard]] std::wstring GetModuleDir(HMODULE module);

// `path` without one trailing backslash and then without its last component; `path` unchanged
// when nothing would be left.
[[nodiscard]] std::wstring GetParentPath(std::wstring_view path);

// Creates `folder` and the folders above it that are missing. True when it exists at the end
// (as anything: an existing file of that name counts).
bool CreateDirectoryTree(std::wstring_view folder);

// True when `path` exists and is not a folder.
[[nodiscard]] bool FileExists(std::wstring_view path);

}  // namespace rz
