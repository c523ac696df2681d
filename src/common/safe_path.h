// Keeps a path that comes from outside (a package, a download, a page) inside the folder it
// belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rz {

// True when `relative` names something below a folder: not empty, not absolute, no drive or
// stream (":"), no "." or ".." component. Either slash separates.
[[nodiscard]] bool IsConfinedRelativePath(std::wstring_view relative);

// `folder` joined with `relative`, backslashes only; nothing when `relative` would leave `folder`.
[[nodiscard]] std::optional<std::wstring> ConfinePath(std::wstring_view folder, std::wstring_view relative);

// `folder` and `name` joined by exactly one backslash.
[[nodiscard]] std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

}  // namespace rz
