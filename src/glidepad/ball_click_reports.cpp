/*
 * Writes the ball's click, panel, right-click and close records, each as a chain of named columns
 * ended by a write whose result is returned. The click and close records use WriteTyped with a
 * table text that lists columns and types, while the other two give WriteText just a name.
 * BallReportMode and BallPanelOpenCode reduce the ball's state and the panel's tab to small codes.
 */
#include "glidepad/ball_click_reports.h"

#include "common/glidepad_settings.h"
#include "glidepad/ball_record.h"

namespace rz {
namespace {

// The adjacent literals join into one string. The run of spaces is part of it and keeps "ver:byte"
// apart from "background:string".
constexpr wchar_t kClickTable[] =
    L"velm_ball_click:4604 click:byte balltype:byte popname:string skintype:string mode:byte ver:byte"
    L"                    "
    L"background:string newmessage:bit hoverclick:int skin_id:string";

constexpr wchar_t kCloseTable[] =
    L"velm_ball_close:4903 from_:byte typeis:bit ver:byte cpu:string cpufrequency:string cpuuse:byte memory:string "
    L"memoryuse:byte mode:byte test:byte skin_id:string";
constexpr int kCloseVer = 11;

// The ball is the floating ball, not one of its sibling looks.
constexpr int kBallType = 1;

constexpr int kModeGame = 3;
constexpr int kStatusMode2 = 4;
constexpr int kStatusMode1 = 14;

}  // namespace

// The game scene is tested first and wins: with it on, status 4 gives 3, not 2.
int BallReportMode(bool gameSceneOn, int ballStatus) {
    if (gameSceneOn) return kModeGame;
    if (ballStatus == kStatusMode2) return 2;
    if (ballStatus == kStatusMode1) return 1;
    return 0;
}

// The tab name must match exactly, including case; an empty or unknown name gives 1.
int BallPanelOpenCode(std::wstring_view tab) {
    if (tab == L"weatherTab") return 3;
    if (tab == L"netTab") return 2;
    return 1;
}

// The caller has no say in newmessage, background and hoverclick, which are always sent as 0,
// empty and 0 to fill the table's columns.
int ReportBallClick(int ver, int click, std::wstring_view popName, std::wstring_view skinType, int mode,
                    std::wstring_view skinId) {
    return BallRecord()
        .Int(L"click", click)
        .Int(L"balltype", kBallType)
        .Text(L"popname", popName)
        .Int(L"ver", ver)
        .Int(L"newmessage", 0)
        .Text(L"background", L"")
        .Text(L"skintype", skinType)
        .Int(L"mode", mode)
        .Int(L"hoverclick", 0)
        .Text(L"skin_id", skinId)
        .WriteTyped(kClickTable);
}

// Both parameters are int with the version first, so swapped arguments would compile unnoticed.
int ReportBallPanel(int ver, int open) {
    return BallRecord().Int(L"open", open).Int(L"ver", ver).WriteText(L"velm_ball_panel");
}

// `skinTypeSelect` comes before `skinType` and both have the same type, so check their order at
// each call.
int ReportBallRightClick(int ver, int open, int rightClick, std::wstring_view popName, std::wstring_view skinTypeSelect,
                         std::wstring_view skinType, int mode) {
    return BallRecord()
        .Int(L"open", open)
        .Int(L"rclick", rightClick)
        .Int(L"balltype", kBallType)
        .Text(L"popname", popName)
        .Int(L"ver", ver)
        .Text(L"skintype_select", skinTypeSelect)
        .Text(L"skintype", skinType)
        .Int(L"mode", mode)
        .WriteText(L"velm_ball_rclick");
}

// The test group and the skin name are not parameters: they are read from the settings when the
// record is built. `typeis` fills a bit column, so it should be 0 or 1.
int ReportBallClose(int from, int typeis, std::wstring_view cpu, std::wstring_view cpuFrequency, int cpuUse,
                    std::wstring_view memory, int memoryUse, int mode) {
    return BallRecord()
        .Int(L"from_", from)
        .Int(L"typeis", typeis)
        .Int(L"ver", kCloseVer)
        .Text(L"cpu", cpu)
        .Text(L"cpufrequency", cpuFrequency)
        .Int(L"cpuuse", cpuUse)
        .Text(L"memory", memory)
        .Int(L"memoryuse", memoryUse)
        .Int(L"mode", mode)
        .Int(L"test", GetGlidePadAbResult())
        .Text(L"skin_id", GetLastSkinName())
        .WriteTyped(kCloseTable);
}

}  // namespace rz
