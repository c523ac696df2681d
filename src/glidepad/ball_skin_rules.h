// How the ball's page addresses the files of its skin packages: "res:///SKIN/PATH" for the
// current skin, "res:///LOOK/PATH" for the current docked look.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rz {

// The stream path of the skin `skin` that `requested` names, with "/" between its parts: every
// "res:///SKIN/" taken out after backslashes became slashes. Nothing when none was there.
[[nodiscard]] std::optional<std::wstring> SkinResourcePath(std::wstring_view requested, const std::wstring& skin);

// The stream path after a leading "res:///LOOK/" of the docked look `look`; nothing without it.
[[nodiscard]] std::optional<std::wstring> ShrinkResourcePath(std::wstring_view requested, const std::wstring& look);

// The page's opacity in opacity mode 1 to 5; nothing for another mode.
[[nodiscard]] std::optional<float> OpacityOfMode(int mode);

}  // namespace rz
