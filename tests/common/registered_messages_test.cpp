#include "common/registered_messages.h"

#include <gtest/gtest.h>

#include <set>

TEST(RegisteredMessages, AreRegisteredAtLoadUnderTheSharedNames) {
    const struct {
        UINT id;
        const wchar_t* name;
    } cases[] = {
        {g_uMsgFloatWeather, L"floatweather{479CC4D4-CB0D-4835-B18E-694B6B0EA3B6}"},
        {g_uMsgFloatWeatherNotify, L"floatweather{479CC4D4-CB0D-4835-B18E-694B6B0EA3B6}"},
        {g_uMsgLmItemHover, L"{24F8405F-BB3A-455e-B5B3-87220CD2E244}"},
        {g_uMsgLmItemLeave, L"{AC6822FA-05D6-473b-BAE6-A5C2E0084549}"},
        {g_uMsgLmItemClick, L"{826C229B-7EF0-4d33-AA49-D02117D188CA}"},
        {g_uMsgGlidePadCommand, L"glidePad{F40661BA-2BAF-427d-A216-7D7EE91CD098}"},
        {g_uMsgGlidePadSkinChange, L"glidePadSkinChange{BD53D02E-52E6-4652-95E6-E40CC30CD848}"},
        {g_uMsgGlidePadCheckLoad, L"glidePadCheckLoad{4E5DAD53-7CB7-44d7-BD4D-ED4CE225CBFD}"},
        {g_uMsgVirtualAssistAction, L"virtualAssistAction{19E05358-A80D-4095-9D2B-F5C9EC992470}"},
        {g_uMsgFloatData, L"floatData{BF9670FF-D4E4-4cea-B015-D756F6DC0C11}"},
        {g_uMsgLockWeather, L"LockWeather{493B4810-0816-4acd-A1CE-016EDF376557}"},
        {g_uMsgToggleDesktop, L"ToogleDesktop_{FDF9F192-3444-4300-85ED-875F3D403E1D}"},
        {g_uMsgLahuoGlidePad, L"LahuoGlidePad{6A552B9B-6ADA-0C52-D469-13C0E52061B4}"},
        {g_uMsgSmallGlidePad, L"SmallGlidePad{BB324D25-6E16-4CA2-8C01-FC45F0E50686}"},
        {g_uMsgFloatBall, L"floatBall{B773221E-E59F-4fae-9094-DBA9310BB894}"},
        {g_uMsgTipMove, L"glidePad{F7E59EA9-A4EF-44b8-A628-E6DB948782E0}"},
        {g_uMsgTipClosed, L"glidePad{2D31B8D6-8A09-4438-AA9B-4948EC224AF4}"},
        {g_uMsgTaskbarWeather, L"89B97E08-9E17-4e5e-A0D0-2EDC58C1A7A8"},
    };
    std::set<UINT> distinct;
    for (const auto& c : cases) {
        // Registered messages live in 0xC000 to 0xFFFF; another program naming the same string
        // gets the same id.
        EXPECT_GE(c.id, 0xC000u) << c.name;
        EXPECT_EQ(c.id, ::RegisterWindowMessageW(c.name)) << c.name;
        distinct.insert(c.id);
    }
    EXPECT_EQ(g_uMsgFloatWeather, g_uMsgFloatWeatherNotify);
    EXPECT_EQ(distinct.size(), std::size(cases) - 1);
}
