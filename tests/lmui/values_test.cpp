// The library's small decisions: value syntax, positions, strips, scroll arithmetic, font sizes,
// face and scaled-image choice.
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_png_skin.h"
#include "lmui/lm_position.h"
#include "lmui/lm_scroll_bar.h"
#include "lmui/lm_values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Both parsers stop at the first character that is not theirs and keep what they have, so "3ba0f2"
// is 3 in decimal and the whole value in hex. A sign is no hex digit, which makes "-7" 0 there.
// Eleven nines clamp to the largest int in decimal but keep only the low 32 bits in hex.
TEST(LmValues, ParseAsFarAsTheyGo) {
    const struct {
        const char* text;
        int decimal;
        uint32_t hex;
    } cases[] = {
        {"12", 12, 0x12},
        {"-7", -7, 0},
        {"+3", 3, 0},
        {"24", 24, 0x24},
        {"3ba0f2", 3, 0x3BA0F2},
        {"", 0, 0},
        {"x1", 0, 0},
        {"9z", 9, 0},
        {"99999999999", 2147483647, 0x99999999u},
        {"FE00", 0, 0xFE00},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lm::ParseInt(c.text), c.decimal) << c.text;
        EXPECT_EQ(lm::ParseHex(c.text), c.hex) << c.text;
    }
    EXPECT_EQ(lm::ParseInt(nullptr), 0);
    // The text is in red, green, blue order, while a COLORREF holds red in its low byte.
    EXPECT_EQ(lm::ParseColor("3ba0f2"), RGB(0x3B, 0xA0, 0xF2));
    // Stricter than ParseHex, which would keep the leading digits.
    EXPECT_EQ(lm::ParseColor("3bq0f2"), 0u) << "a character that is no hex digit makes the colour 0";
    // The empty item between two commas is skipped, not read as 0. The second argument limits how
    // many values are taken.
    EXPECT_EQ(lm::ParseIntList("0,0,40,,40,0,270", 20), (std::vector<int>{0, 0, 40, 40, 0, 270}));
    EXPECT_EQ(lm::ParseIntList("1,2,3", 2), (std::vector<int>{1, 2}));
}

// Plain values count from the near edge and negative ones from the far edge: -30 gives 110 - 30 =
// 80. The minus in "-0" matters, as it means 110 and not 10. A bar counts from the middle, 60, so
// |-10 gives 50. A w or h value is a length added to the resolved first corner, so 5 and w20 give
// 15 and 35.
TEST(LmPosition, ResolvesAgainstTheParentsInnerRectangle) {
    // Inner rectangle from 10 to 110 (width 100) both ways.
    const struct {
        const char* pos;
        int count;
        RECT rect;
    } cases[] = {
        {"0,0,-0,-0", 4, {10, 10, 110, 110}},
        {"-30,169,-0,196", 4, {80, 179, 110, 206}},
        {"|-10,0,|10,20", 4, {50, 10, 70, 30}},
        {"5,7,w20,h10", 4, {15, 17, 35, 27}},
        {"12,3", 2, {22, 13, 0, 0}},
        {"1,2,3", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        LmPosValue v[4];
        int count = LmParsePos(c.pos, v, nullptr);
        // Only two or four values make a position, so other counts are folded to 0.
        if (count != 2 && count != 4) count = 0;
        EXPECT_EQ(count, c.count) << c.pos;
        if (!count) continue;
        const int x1 = LmResolveCoord(v[0], 10, 100), y1 = LmResolveCoord(v[1], 10, 100);
        EXPECT_EQ(x1, c.rect.left) << c.pos;
        EXPECT_EQ(y1, c.rect.top) << c.pos;
        // Two values place just the top left corner; the zeros in that row are not compared.
        if (count < 4) continue;
        // A relative value needs the resolved x1 or y1, so the first corner has to be worked out
        // before the second.
        EXPECT_EQ(v[2].relative ? x1 + v[2].value : LmResolveCoord(v[2], 10, 100), c.rect.right) << c.pos;
        EXPECT_EQ(v[3].relative ? y1 + v[3].value : LmResolveCoord(v[3], 10, 100), c.rect.bottom) << c.pos;
    }
    LmPosValue v[4];
    // The callback is applied to each parsed number, 3 * 2 = 6. The cases above pass null and keep
    // the numbers as written.
    LmParsePos("3,4", v, [](int x) { return x * 2; });
    EXPECT_EQ(v[0].value, 6) << "every value is scaled";
}

// The index wraps by an unsigned remainder. As unsigned, -1 is 4294967295, which leaves 1 when
// divided by 2 and 0 when divided by 3. With a count of 0 nothing is divided and the index comes
// back unchanged.
TEST(LmStrip, PicksThePictureOfAnIndex) {
    const struct {
        int index, count, picture;
    } cases[] = {{1, 2, 1}, {2, 2, 0}, {0, 3, 0}, {-1, 2, 1}, {-1, 3, 0}, {5, 0, 5}, {-1, 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(LmStripPicture(c.index, c.count), c.picture) << c.index << "/" << c.count;
}

// 200 / 80 is 2.5 and becomes 3, with the same size for negative values, while exact quotients
// stay as they are. A divisor of 0 gives 0.
TEST(LmScrollMath, RoundsAwayFromZero) {
    EXPECT_EQ(LmDivideAwayFromZero(200, 80), 3);
    EXPECT_EQ(LmDivideAwayFromZero(-200, 80), -3);
    EXPECT_EQ(LmDivideAwayFromZero(160, 80), 2);
    EXPECT_EQ(LmDivideAwayFromZero(0, 80), 0);
    EXPECT_EQ(LmDivideAwayFromZero(5, 0), 0);
}

// The high byte of an id is a signed change of size and the low byte holds style flags. 0x02 turns
// -12 into -14, and 0xFE, which is -2, turns it into -10. The scale comes last: 14 * 1.5 = 21.
TEST(LmFontPool, SizesFontIdsFromTheDefaultHeight) {
    const struct {
        WORD id;
        double scale;
        int height;
    } cases[] = {{0x0205, 1.0, -14}, {0xFE00, 1.0, -10}, {0x0000, 1.0, -12}, {0x0200, 1.5, -21}, {0x0004, 2.0, -24}};
    for (const auto& c : cases) EXPECT_EQ(LmFontPool::FontIdHeight(c.id, -12, c.scale), c.height) << c.id;

    LmFontPool& pool = LmFontPool::Instance();
    LOGFONTW font{};
    ASSERT_TRUE(::GetObjectW(pool.GetFont(0x0205, FALSE), sizeof(font), &font));
    EXPECT_TRUE(font.lfItalic);
    EXPECT_FALSE(font.lfUnderline);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfHeight, -14);
    HFONT plain = pool.GetFont(0x0200, FALSE), aware = pool.GetFont(0x0200, TRUE);
    // Both fonts have the same height here, so only separate cache entries can explain different
    // handles.
    EXPECT_NE(plain, aware) << "the DPI flag is part of the key";
    EXPECT_EQ(pool.GetFont(0x0200, FALSE), plain) << "cached";
    LOGFONTW a{}, b{};
    ::GetObjectW(plain, sizeof(a), &a);
    ::GetObjectW(aware, sizeof(b), &b);
    EXPECT_EQ(a.lfHeight, b.lfHeight) << "the same size at scale 1.0";
}

// The rows fix the order of preference: each YaHei name comes before the SimSun names, and the
// Chinese spelling before the English one. With nothing installed the Chinese SimSun name is still
// returned. An installed entry may list two faces, but only the face name itself comes back.
TEST(LmFontPool, ChoosesTheFirstInstalledFace) {
    const struct {
        std::set<std::wstring> installed;
        const wchar_t* face;
        bool yahei;
    } cases[] = {
        {{L"SimSun & NSimSun (TrueType)"}, L"SimSun", false},
        {{L"宋体 & 新宋体 (TrueType)", L"SimSun & NSimSun (TrueType)"}, L"宋体", false},
        {{L"Microsoft YaHei & Microsoft YaHei UI (TrueType)", L"宋体 & 新宋体 (TrueType)"}, L"Microsoft YaHei", true},
        {{L"微软雅黑 (TrueType)", L"Microsoft YaHei (TrueType)"}, L"微软雅黑", true},
        {{}, L"宋体", false},
    };
    for (const auto& c : cases) {
        // The set of the row stands for the installed fonts, so the result does not depend on the
        // machine.
        const std::wstring face =
            LmFontPool::ChooseFace([&](const wchar_t* name) { return c.installed.count(name) > 0; });
        EXPECT_EQ(face, c.face);
    }
}

TEST(LmDpiScale, IsOneWithoutTheSkinManagerLibrary) {
    LmDpiScale& scale = LmDpiScale::Instance();
    scale.Load(L"");  // an empty folder never loads a library of that name from elsewhere
    EXPECT_EQ(scale.GetScale(), 1.0f);
    EXPECT_FALSE(scale.IsScalingOn());
    EXPECT_TRUE(scale.GetScaleList().empty());
    EXPECT_EQ(scale.ScaleLength(27), 27);
    // The empty item between the two bars is skipped.
    EXPECT_EQ(LmDpiScale::ParseScaleList(L"1.25|1.5||2"), (std::vector<double>{1.25, 1.5, 2.0}));
}

// A scale of 1.0 keeps the plain name even if a 1.0 picture exists. At 1.25 the 1.2 picture wins
// when present; otherwise the list leads to 1.5, passing over 1.0. At 2.5 the 2.0 picture is
// taken, and a 2.5 one alone is not.
TEST(LmPngPool, ChoosesTheScaledResourceName) {
    const std::wstring base = L"kglidepad";
    const struct {
        double scale;
        std::set<std::wstring> present;
        std::vector<double> list;
        // Null means that no scaled name is chosen.
        const wchar_t* name;
    } cases[] = {
        {1.0, {L"kglidepad_png_815_1.0"}, {}, nullptr},
        {1.25, {L"kglidepad_png_815_1.2", L"kglidepad_png_815_1.5"}, {1.5}, L"kglidepad_png_815_1.2"},
        {1.25, {L"kglidepad_png_815_1.5"}, {1.0, 1.5, 2.0}, L"kglidepad_png_815_1.5"},
        {2.5, {L"kglidepad_png_815_2.0"}, {}, L"kglidepad_png_815_2.0"},
        {2.5, {L"kglidepad_png_815_2.5"}, {}, nullptr},
        {1.5, {L"kglidepad_png_815_2.0"}, {2.5, 1.2}, nullptr},
    };
    for (const auto& c : cases) {
        const auto chosen = LmPngPool::ChooseScaledName(base, 815, c.scale, c.list,
                                                        [&](const std::wstring& n) { return c.present.count(n) > 0; });
        EXPECT_EQ(chosen.has_value(), c.name != nullptr) << c.scale;
        if (chosen && c.name) {
            EXPECT_EQ(chosen->name, c.name);
        }
    }
}

// The last point inside is (99, 79). 97 and 77, three short of the width and height, already count
// as border, while (4, 4) is inside. Where two borders meet, the corner code wins over either
// side.
TEST(LmDialogView, FindsTheSizingBorderOfAResizableWindow) {
    const RECT client{0, 0, 100, 80};
    const struct {
        POINT point;
        bool resizable;
        int code;
    } cases[] = {
        {{50, 40}, true, HTCLIENT}, {{1, 1}, true, HTTOPLEFT},       {{98, 2}, true, HTTOPRIGHT},
        {{50, 0}, true, HTTOP},     {{0, 40}, true, HTLEFT},         {{2, 79}, true, HTBOTTOMLEFT},
        {{50, 77}, true, HTBOTTOM}, {{99, 79}, true, HTBOTTOMRIGHT}, {{97, 40}, true, HTRIGHT},
        {{4, 4}, true, HTCLIENT},   {{1, 1}, false, HTCLIENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLmDialogViewEx::BorderHitCode(client, c.point, c.resizable), c.code)
            << c.point.x << "," << c.point.y;
    // With no width or height the origin would touch every border at once, so the empty case has
    // to be settled first.
    EXPECT_EQ(CLmDialogViewEx::BorderHitCode(RECT{}, POINT{0, 0}, true), HTCLIENT) << "an empty client area";
}
