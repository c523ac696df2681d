// Full paths that must stay inside a given folder: a program or file named relative to the
// suite's folder, resolved with ".." steps and all, and refused when it lands outside.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// The full path of `relative` below `base`; empty when the result does not lie inside `base`.
[[nodiscard]] std::wstring NormalizePath(std::wstring_view base, std::wstring_view relative);
// True when `path` is `folder` or lies below it; any case, either slash, repeated or trailing
// backslashes alike.
[[nodiscard]] bool IsPathWithinDir(std::wstring_view folder, std::wstring_view path);
// Slashes become backslashes, runs of backslashes one, trailing ones go.
void NormalizeSlashes(std::wstring& path);
// Every run of backslashes becomes one; true when anything changed.
bool CollapseBackslashRuns(std::wstring& text);

}  // namespace rz
