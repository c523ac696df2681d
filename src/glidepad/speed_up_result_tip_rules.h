// What the speed-up result strip decides: the text it shows, where it goes beside the ball, the
// opacity of its mode, and what a click on its button, link or icon does. The commands come from
// downloaded result texts and skins, so they are read here and the window only acts on the answer.
#pragma once

#include "common/win.h"

#include <optional>
#include <string>

namespace rz {

// The record's text as the strip shows it: at most 16 characters, then "...".
[[nodiscard]] std::wstring ResultTipText(const std::wstring& text);

struct ResultTipPlace {
    POINT at{};
    bool right = true;  // the strip stands right of the ball
};
// The strip's first width, by which it stands left of the ball.
inline constexpr int kResultTipWidth = 250;
// How far the strip tucks in behind the ball.
inline constexpr int kResultTipOverlap = 15;
// Right of the ball when a strip of `width` fits inside the work area there, else left of it, and
// centred on the ball's height. Without a ball or a work area: just above and left of the origin.
[[nodiscard]] ResultTipPlace PlaceResultTip(const std::optional<RECT>& ball, const std::optional<RECT>& workArea,
                                            int width, int height);

// The page's opacity for opacity mode `mode`; modes outside 1 to 5 count as 1.
[[nodiscard]] float ResultTipOpacity(int mode);

// What a click does, from the first key of the command that is present.
struct ResultTipAction {
    enum class Kind { None, DeepOpt, Url, ModuleFile, WeatherBand, Share, CancelIntercept, CancelAutoClean };
    Kind kind = Kind::None;
    // Url: the address; ModuleFile: the path below the module's folder and its parameters;
    // CancelIntercept: the program's path.
    std::wstring target;
    std::wstring parameters;
    int number = 0;  // WeatherBand: the source; CancelAutoClean: the software
    // Share: the post for the share tool.
    int shareType = 4;
    std::wstring text;
    std::wstring image;
    std::wstring linkText;
    std::wstring linkAddress;
    int product = 0;
    int source = -1;
};
// `moduleFolder` holds the programs a "velmexe" may name; `defaultLink` is the share's link when
// the command gives none. A "velmexe" outside the module's folder, or an "img" outside its data
// folder, does nothing.
[[nodiscard]] ResultTipAction ReadResultTipCommand(const std::wstring& command, const std::wstring& moduleFolder,
                                                   const std::wstring& defaultLink);

// The click kind of what the page names: "btn" 1, "link" 2, "icon" 3, anything else 0; and the
// news-click kind of the same: "btn" 2, "link" 1, else 0.
[[nodiscard]] int ResultTipClickKind(const std::wstring& what);
[[nodiscard]] int ResultTipNewsClickKind(const std::wstring& what);

// The strip's usage record.
inline constexpr wchar_t kResultTipReportTable[] =
    L"velm_speedpage:4607 pagetype:byte click:byte name:string hover:bit memory:byte clicktimes:byte"
    L"                    ver:byte newscontent:string pagetypetest:byte skin_id:string";
struct ResultTipReport {
    std::wstring pageName;
    int type = 0;
    int click = 0;
    int hover = 0;
    int memoryLoad = 0;
    int clickTimes = 0;
    int testPageType = 0;
    std::wstring skinId;
};
// The record's "key=value" pairs.
[[nodiscard]] std::wstring ResultTipReportValues(const ResultTipReport& report);

}  // namespace rz
