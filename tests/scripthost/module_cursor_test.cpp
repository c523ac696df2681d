#include "common/win.h"
#include "scripthost/xr_resources.h"

#include <gtest/gtest.h>

// The pages select the module's own hand cursor by name; without it the pointer would vanish.
TEST(ModuleCursor, TheHandIsAResourceOfTheModuleWithItsFingertipAsHotSpot) {
    const HCURSOR hand = ::LoadCursorW(rz::ThisModuleHandle(), L"cj_hand");
    ASSERT_NE(hand, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 12u);
    EXPECT_EQ(info.yHotspot, 2u);
    BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr);
    ASSERT_NE(::GetObjectW(info.hbmColor, sizeof(colour), &colour), 0);
    EXPECT_EQ(colour.bmWidth, 32);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
}
