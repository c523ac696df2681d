/*
 * Checks the drawing helpers as plain functions, with no page or window: text wrapping, colour and
 * transform parsing, blending, and the parsing and indexing of a document. Wrapping takes its
 * measuring function as an argument, so the tests pass one that gives each character the same
 * width and the expected lines can be counted by hand.
 */
#include "raster.h"
#include "document.h"

#include <gtest/gtest.h>

using namespace sorvane;

TEST(Raster, WrapsChineseBetweenCharactersAndLatinAtBlanks) {
    // Every character is 10 wide.
    auto measure = [](std::wstring_view s) { return int(s.size()) * 10; };
    // A width of 40 holds four characters. In the second case the comma would be the fifth and may
    // not begin a line, so the character before it moves down too. At 110 the Latin text breaks at
    // the blank, which is dropped. Width 0 breaks only at line ends, and empty text gives one
    // empty line.
    const struct {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"内存占用过高请加速", 40, {L"内存占用", L"过高请加", L"速"}},
        {L"占用过高，请加速", 40, {L"占用过", L"高，请加", L"速"}},
        {L"free up memory now", 110, {L"free up", L"memory now"}},
        {L"abcdefghij", 40, {L"abcd", L"efgh", L"ij"}},
        {L"一行\n两行", 0, {L"一行", L"两行"}},
        {L"", 40, {L""}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width, measure), c.lines) << c.width;
}

TEST(Raster, WrapsALongParagraphMeasuringEachLineAFewTimes) {
    std::wstring text;
    for (int i = 0; i < 20000; ++i) text += i % 7 ? L'内' : L'，';
    size_t measured = 0;
    auto measure = [&](std::wstring_view s) {
        measured += s.size();
        return int(s.size()) * 10;
    };
    const std::vector<std::wstring> lines = WrapText(text, 100, measure);
    std::wstring joined;
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), 10u);
        joined += line;
    }
    // The text has no blanks to drop, so the lines put together must give it back whole.
    EXPECT_EQ(joined, text);
    // Full lines would make exactly 2000; commas that may not begin a line leave some lines
    // shorter, so there are more.
    EXPECT_GT(lines.size(), text.size() / 10);
    // Measuring the rest of the paragraph at each line would take 20 million characters.
    EXPECT_LT(measured, 100 * text.size());
}

TEST(Raster, ReadsColoursAndTransforms) {
    // Channels above 255 are cut to 255, and a hex colour of five digits is refused.
    const struct {
        const char* text;
        bool ok;
        Color c;
    } colours[] = {
        {"#3BA0F2", true, {0x3B, 0xA0, 0xF2}}, {"#fff", true, {255, 255, 255}}, {"rgb(1, 2, 300)", true, {1, 2, 255}},
        {"white", true, {255, 255, 255}},      {"#12345", false, {}},           {"url(#g)", false, {}}};
    for (const auto& c : colours) {
        const auto got = ParseColor(c.text);
        ASSERT_EQ(got.has_value(), c.ok) << c.text;
        if (got) {
            EXPECT_TRUE(got->r == c.c.r && got->g == c.c.g && got->b == c.c.b) << c.text;
        }
    }
    const Matrix m = ParseTransform("translate(10,20) scale(2)");
    // The scale applies first: 1 becomes 2, and the shift makes it 12.
    EXPECT_FLOAT_EQ(m.X(1, 1), 12);
    EXPECT_FLOAT_EQ(m.Y(1, 1), 22);
    const Matrix r = ParseTransform("rotate(90 10 10)");
    // The point lies 10 to the right of the centre (10,10), and a quarter turn puts it 10 below.
    EXPECT_NEAR(r.X(20, 10), 10, 1e-4);
    EXPECT_NEAR(r.Y(20, 10), 20, 1e-4);
    int dx = 0, dy = 0;
    EXPECT_TRUE(ParseTransform("translate(3,4)").SameButShift(ParseTransform("translate(5,1)"), dx, dy));
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, -3);
    // A shift of 2.5 pixels is no whole number, so it does not count as a mere shift.
    EXPECT_FALSE(ParseTransform("translate(3,4)").SameButShift(ParseTransform("translate(5.5,1)"), dx, dy));
}

TEST(Raster, BlendsPremultipliedPixels) {
    Sprite dst, src;
    dst.Allocate({0, 0, 2, 1});
    dst.px = {0xFF0000FFu, 0};
    src.Allocate({0, 0, 2, 1});
    src.px = {0x80800000u, 0x80800000u};  // half-covered red
    Blend(src, dst, 255);
    // Alpha 0x80 lets 127/255 of the blue through, which is 0x7F, and the alphas add up to 0xFF.
    EXPECT_EQ(dst.px[0], 0xFF80007Fu);
    EXPECT_EQ(dst.px[1], 0x80800000u);
    Blend(src, dst, 0);
    EXPECT_EQ(dst.px[1], 0x80800000u);
}

TEST(Document, ParsesIndexesAndRefusesBrokenXml) {
    EXPECT_FALSE(ParseSvg("<svg><g></svg>").root);
    EXPECT_FALSE(ParseSvg("<html/>").root);
    ParseResult r = ParseSvg(
        "\xEF\xBB\xBF<svg width=\"60\" height=\"40\"><g id=\"a\" opacity=\"0.5\"><rect id=\"b\"/></g>"
        "<text id=\"t\">天气</text></svg>");
    ASSERT_TRUE(r.root);
    Document doc;
    doc.Reset(std::move(r.root));
    EXPECT_EQ(doc.Width(), 60);
    ASSERT_NE(doc.ById("b"), nullptr);
    EXPECT_EQ(doc.ById("t")->text, "天气");
    EXPECT_TRUE(doc.ById("a")->HasEffects());
    doc.Remove(doc.ById("a"), [](Node*) {});
    // Removing a group also takes its children out of the index.
    EXPECT_EQ(doc.ById("b"), nullptr);
}
