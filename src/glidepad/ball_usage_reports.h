// The ball's records of how it is set up and used: the daily state of its settings, its docking
// and shrinking, where it stands on the screen, how it was reopened, how long a speed-up took and
// a refused skin tip. The ball gathers the figures and calls these; each answers the library's
// result of the write, 0 when nothing was written.
#pragma once

#include "common/win.h"
#include "glidepad/ball_docking.h"

#include <optional>
#include <string>
#include <string_view>

namespace rz {

// Everything the daily settings record carries, in the order of its columns.
struct MenuStateFigures {
    bool open = false;       // the ball-show setting
    bool tempClose = false;  // closed temporarily
    bool autoHide = false;
    // The weather reminders that are off, by day kind.
    bool warnOff = false;
    bool tomorrowOff = false;
    bool weekendOff = false;
    bool holidayOff = false;
    bool topmost = false;
    int location = 0;             // GetBallLocationCode
    std::wstring locateCity;      // the setting "user_locate_city"
    std::wstring selectedCity;    // the weather's current city
    bool antivirusUnread = true;  // the antivirus "updated" value could not be read
    int showType = 0;             // the ball-show option
    bool startupPopPinned = false;
    int skinType = 0;  // the style number of the current skin
    bool newsRemind = false;
    bool panelButton = false;
    bool gameAccelerate = false;
    bool pushMessage = false;
    bool phoneNotify = true;
    bool newMessageShow = true;
    int freshNewsCount = 0;  // 0 when the ball has no manager
    bool football = false;
    int abResult = 0;
    std::wstring skinId;  // the automatic skin changer's current skin
    int rightClickMode = 1;
};

// The daily record of the ball's settings.
int ReportMenuState(const MenuStateFigures& figures);

// The daily record of the ball's look and docking; nothing while the ball-show setting is off.
int ReportWelt(bool ballShown, bool pageShrunk, Edge edge, int abResult);
// The page was shrunk.
int ReportWelt1(int abResult);

// The point of the ball window that the location figures are measured at.
inline constexpr POINT kBallReferenceOffset{163, 125};

// Where the ball stands: screen size and the reference point's distances to the screen's sides.
// An unreadable window rectangle is given as an empty one.
int ReportLocation(int screenWidth, int screenHeight, const RECT& ball);

// The quarter of the work area that holds the ball's reference point: 1 top left, 2 top right,
// 3 bottom right, 4 bottom left, each reaching 200 pixels beyond the work area; 0 beyond those
// or when a rectangle cannot be read. The halves are taken at half the work area's right and
// bottom.
[[nodiscard]] int GetBallLocationCode(const std::optional<RECT>& ball, const std::optional<RECT>& workArea);

// The last part of a city text ("a/b/c" gives "c") and the part before it ("b"; empty when the
// text has no "/").
[[nodiscard]] std::wstring CityLastPart(std::wstring_view city);
[[nodiscard]] std::wstring GetCityParentPart(std::wstring_view city);

// Whether the weather assistant's shortcut lies on the desktop common to all users,
// `commonDesktop` (ending in a separator; empty when the system names none).
inline constexpr wchar_t kWeatherAssistantShortcut[] = L"天气助手.lnk";
int ReportWeatherShortcut(const std::wstring& commonDesktop);

// The ball was opened again; `open` says from where.
int ReportBallOpen(int open);
// A speed-up ended after `milliseconds`.
int ReportSpeedTime(int milliseconds);
// The automatic skin-change tip was refused for `reason`.
int ReportSkinPopFailed(int reason);

}  // namespace rz
