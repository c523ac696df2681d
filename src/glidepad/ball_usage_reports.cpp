#include "glidepad/ball_usage_reports.h"

#include "common/module_path.h"
#include "glidepad/ball_record.h"

namespace rz {
namespace {

// The library reads runs of blanks between columns; the tables were declared with these.
constexpr wchar_t kMenuTable[] =
    L"velm_ball_menu:4930 open:bit tempclose:bit hide:bit disaster:bit today:bit tomorrow:bit weekend:bit holiday:bit"
    L"                    "
    L"garbage:bit front:bit location:byte city_locate:string city_select:string updated:bit showtype:byte ver:byte"
    L"                    "
    L"poplock:bit skintype:byte infoshow:bit qentry:bit glass:bit game:bit autohide:bit push:bit phone:bit "
    L"message:bit"
    L"                    "
    L"newmessage:byte wentry:bit deskhide:bit skintype1:string city_locate1:string city_select1:string test:byte"
    L"                    "
    L"skin_id:string pops:byte rclick_mode:byte";
constexpr wchar_t kWeltTable[] = L"velm_ball_welt:4582 hide:byte position:byte ver:byte test:byte";
constexpr wchar_t kWelt1Table[] = L"velm_ball_welt1:4581 hide:byte position:byte source:byte test:byte ver:byte";

constexpr int kMenuVersion = 20;
constexpr int kWeltVersion = 4;
constexpr int kWelt1Version = 3;
constexpr int kWeltShrunk = 1;
constexpr int kWeltFull = 2;
// The welt record numbers positions from 1, undocked, then the edges from 2.
constexpr int kWeltPositionBase = 2;
constexpr int kSkinPopFailedType = 13;
// How far beyond the work area the quarters reach.
constexpr int kQuarterOverhang = 200;

}  // namespace

int ReportMenuState(const MenuStateFigures& f) {
    return BallRecord()
        .Int(L"open", f.open)
        .Int(L"tempclose", f.tempClose)
        .Int(L"hide", f.autoHide)
        .Int(L"disaster", f.warnOff)
        .Int(L"today", 0)
        .Int(L"tomorrow", f.tomorrowOff)
        .Int(L"weekend", f.weekendOff)
        .Int(L"holiday", f.holidayOff)
        .Int(L"garbage", 1)
        .Int(L"front", f.topmost)
        .Int(L"location", f.location)
        .Text(L"city_locate", CityLastPart(f.locateCity))
        .Text(L"city_select", CityLastPart(f.selectedCity))
        .Int(L"updated", f.antivirusUnread)
        .Int(L"showtype", f.showType)
        .Int(L"ver", kMenuVersion)
        .Int(L"poplock", f.startupPopPinned)
        .Int(L"skintype", f.skinType)
        .Int(L"infoshow", f.newsRemind)
        .Int(L"qentry", f.panelButton)
        .Int(L"glass", 0)
        .Int(L"game", f.gameAccelerate)
        .Int(L"autohide", f.autoHide)
        .Int(L"push", f.pushMessage)
        .Int(L"phone", f.phoneNotify)
        .Int(L"message", f.newMessageShow)
        .Int(L"newmessage", f.freshNewsCount)
        .Int(L"wentry", f.football)
        .Int(L"deskhide", 0)
        .Text(L"skintype1", L"")
        .Text(L"city_locate1", GetCityParentPart(f.locateCity))
        .Text(L"city_select1", GetCityParentPart(f.selectedCity))
        .Int(L"test", f.abResult)
        .Text(L"skin_id", f.skinId)
        .Int(L"pops", 0)
        .Int(L"rclick_mode", f.rightClickMode)
        .WriteTyped(kMenuTable);
}

int ReportWelt(bool ballShown, bool pageShrunk, Edge edge, int abResult) {
    if (!ballShown) return 0;
    return BallRecord()
        .Int(L"hide", pageShrunk ? kWeltShrunk : kWeltFull)
        .Int(L"position", static_cast<int>(edge) + kWeltPositionBase)
        .Int(L"test", abResult)
        .Int(L"ver", kWeltVersion)
        .WriteTyped(kWeltTable);
}

int ReportWelt1(int abResult) {
    return BallRecord()
        .Int(L"hide", kWeltShrunk)
        .Int(L"position", 0)
        .Int(L"source", 0)
        .Int(L"test", abResult)
        .Int(L"ver", kWelt1Version)
        .WriteTyped(kWelt1Table);
}

int ReportWeatherShortcut(const std::wstring& commonDesktop) {
    const bool shortcut = !commonDesktop.empty() && FileExists(commonDesktop + kWeatherAssistantShortcut);
    return BallRecord()
        .Int(L"open", shortcut ? 1 : 0)
        .Int(L"ver", 1)
        .WriteText(L"velm_weather_bigpanel_desktop_shortcut_show");
}

int ReportLocation(int screenWidth, int screenHeight, const RECT& ball) {
    const int x = ball.left + kBallReferenceOffset.x;
    const int y = ball.top + kBallReferenceOffset.y;
    return BallRecord()
        .Int(L"vga1", screenWidth)
        .Int(L"vga2", screenHeight)
        .Int(L"loc_u", y)
        .Int(L"loc_d", screenHeight - y)
        .Int(L"loc_l", x)
        .Int(L"loc_r", screenWidth - x)
        .WriteText(L"velm_ball_location");
}

int GetBallLocationCode(const std::optional<RECT>& ball, const std::optional<RECT>& workArea) {
    if (!ball || !workArea) return 0;
    const RECT& w = *workArea;
    const LONG hx = w.right / 2;
    const LONG hy = w.bottom / 2;
    const LONG left = w.left - kQuarterOverhang, top = w.top - kQuarterOverhang;
    const LONG right = w.right + kQuarterOverhang, bottom = w.bottom + kQuarterOverhang;
    const RECT quarters[] = {
        {left, top, hx, hy}, {hx, top, right, hy}, {hx, hy, right, bottom}, {left, hy, hx, bottom}};
    const POINT reference{ball->left + kBallReferenceOffset.x, ball->top + kBallReferenceOffset.y};
    for (int i = 0; i < 4; ++i) {
        if (::PtInRect(&quarters[i], reference)) return i + 1;
    }
    return 0;
}

std::wstring CityLastPart(std::wstring_view city) {
    const std::wstring text(city);
    return ::PathFindFileNameW(text.c_str());
}

std::wstring GetCityParentPart(std::wstring_view city) {
    const size_t slash = city.rfind(L'/');
    if (slash == std::wstring_view::npos) return {};
    return CityLastPart(city.substr(0, slash));
}

int ReportBallOpen(int open) { return BallRecord().Int(L"open", open).WriteText(L"velm_ball_open"); }

int ReportSpeedTime(int milliseconds) {
    return BallRecord().Int(L"speedtime", milliseconds).WriteText(L"velm_ball_speedtime");
}

int ReportSkinPopFailed(int reason) {
    return BallRecord().Int(L"type_", kSkinPopFailedType).Int(L"reason", reason).WriteText(L"velm_ball_popfailed");
}

}  // namespace rz
