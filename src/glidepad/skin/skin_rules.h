// The skin manager's decisions about names, logic ids and availability windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A skin name comes from callers, ini files and pages and becomes a file name: one holding a
// path separator or a drive or stream colon names no package.
[[nodiscard]] bool IsSafeSkinName(std::wstring_view name);

// "%sdata\floatskin\%s.skin" of moduleDir and name; empty for a name that is not safe.
[[nodiscard]] std::wstring GetSkinFilePath(std::wstring_view moduleDir, std::wstring_view name);

// The ball logics this module runs (case-sensitive).
[[nodiscard]] bool IsKnownLogicId(std::wstring_view logicId);

// The built-in and ball names that have no package of their own to fetch.
[[nodiscard]] bool IsNeverDownloaded(std::wstring_view name);

struct SkinWindow {
    int outOfWindow = 0;
    int beforeBegin = 0;
};
// Where `now` lies against a skin's availability [begt, endt], all in seconds since 1970. An
// unknown time (0) counts as before the beginning.
[[nodiscard]] SkinWindow ClassifySkinWindow(int64_t now, int64_t begt, int64_t endt);

// What the automatic-skin chooser says about its skin while the lists are read.
struct AutoSkinView {
    std::wstring skinName;
    int outOfWindow = 0;
    int beforeBegin = 0;
};
// Whether a listed skin whose package says `keepskin` is taken into the list: a skin kept only
// for festivals ("0") while it is the chooser's skin inside its window, any other while it is
// not the chooser's skin waiting for its beginning.
[[nodiscard]] bool IsListedForAutoSkin(std::wstring_view name, std::wstring_view keepskin, const AutoSkinView& chooser);
