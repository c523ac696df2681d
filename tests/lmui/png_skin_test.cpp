// The PNG skin and the bitmap helpers, checked on the pixels they draw.
#include "lm_fixture.h"

#include "lmui/lm_bmp_pool.h"
#include "lmui/lm_jpg_pool.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_png_skin.h"
#include "lmui/lm_skin_table.h"

#include <gtest/gtest.h>

namespace {
using namespace lmtest;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

class PngSkin : public ::testing::Test {
protected:
    void SetUp() override {
        UseOnly(folder);
        // 40 x 20: left picture red, right picture blue.
        WritePng(folder / L"8001.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
        // 30 x 30 with a 10-pixel frame: corners red, edges green, centre white; one blue pixel top-left.
        WritePng(folder / L"8002.png", 30, 30, [](int x, int y) {
            const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            if (x == 0 && y == 0) return kBlue;
            return edgeX && edgeY ? kRed : (edgeX || edgeY) ? kGreen : kWhite;
        });
        // 60 x 20: three pictures red, green, blue.
        WritePng(folder / L"8003.png", 60, 20, [](int x, int) { return x < 20 ? kRed : x < 40 ? kGreen : kBlue; });
        LmSkinTable::Instance().LoadSkinsFromText(R"(<skins>
            <png name="strip" src="8001" subwidth="20"/>
            <png name="strip_again" src="8001" subwidth="20"/>
            <png name="frame" src="8002" margin_left="10" margin_right="10" margin_top="10" margin_bottom="10"/>
            <png name="flipped" src="8002" flip="1" fliptype="1"/>
            <png name="turned" src="8003" fliptype="5"/>
            <png name="tiles" src="8001"/>
            <png name="endless" src="8002" margin_left="20" margin_right="20" middle_tile="1"/>
            <png name="narrow" src="8002" subwidth="50"/>
            <png name="three" src="8003" subwidth="20"/>
          </skins>)");
    }
    void TearDown() override { ResetTables(); }
    CLmPngSkin* Skin(const char* name) { return static_cast<CLmPngSkin*>(LmSkinTable::Instance().GetSkin(name)); }
    ScratchFolder folder;
};

TEST_F(PngSkin, DrawsOnePictureOfAStripAtNaturalSize) {
    Canvas canvas(30, 30);
    Skin("strip")->Draw(canvas.dc.get(), RECT{0, 0, 30, 30}, 1, 255);
    EXPECT_EQ(canvas.At(5, 5), kBlue) << "picture 1 starts at x = 20";
    EXPECT_EQ(canvas.At(25, 5), 0u) << "20 pixels wide";
    EXPECT_EQ(canvas.At(5, 25), 0u) << "at natural height";
    EXPECT_EQ(Skin("strip")->GetSkinSize().cx, 20);
    EXPECT_EQ(Skin("strip")->Image(), Skin("strip_again")->Image()) << "one decode, one image shared";
}

TEST_F(PngSkin, DrawsANineGridFrame) {
    Canvas canvas(60, 50);
    Skin("frame")->DrawFrame(canvas.dc.get(), RECT{0, 0, 60, 50}, -1, FALSE, 255);
    const struct {
        int x, y;
        uint32_t colour;
    } cases[] = {{0, 0, kBlue},   {5, 5, kRed},    {55, 5, kRed},    {55, 45, kRed},   {5, 45, kRed},
                 {30, 5, kGreen}, {5, 25, kGreen}, {55, 25, kGreen}, {30, 45, kGreen}, {30, 25, kWhite}};
    for (const auto& c : cases) EXPECT_EQ(canvas.At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(PngSkin, TurnsThePoolImageBackAfterEveryDrawing) {
    CLmPngSkin* flipped = Skin("flipped");
    Gdiplus::Color corner;
    Canvas canvas(30, 30);
    flipped->Draw(canvas.dc.get(), RECT{0, 0, 30, 30}, 0, 255);
    EXPECT_EQ(flipped->FlipType(), 4) << "flip makes the type a left-right mirror for good";
    EXPECT_EQ(canvas.At(29, 0), kBlue) << "drawn mirrored";
    flipped->Image()->GetPixel(0, 0, &corner);
    EXPECT_EQ(corner.GetValue(), kBlue) << "the pool image keeps its stored orientation";

    CLmPngSkin* turned = Skin("turned");
    for (int i = 0; i < 2; ++i) {
        Canvas again(60, 60);
        turned->Draw(again.dc.get(), RECT{0, 0, 60, 60}, 0, 255);
        EXPECT_EQ(turned->Image()->GetWidth(), 60u);
        turned->Image()->GetPixel(59, 0, &corner);
        EXPECT_EQ(corner.GetValue(), kBlue) << "after drawing " << i + 1;
    }
}

TEST_F(PngSkin, TilesOnlyWholeCopiesAndNeverLoops) {
    Canvas narrow(30, 30);
    Skin("tiles")->DrawTiled(narrow.dc.get(), RECT{0, 0, 30, 30}, 255);
    EXPECT_EQ(narrow.At(5, 5), 0u) << "a rect narrower than the image gets no tile";
    Canvas wide(90, 45);
    Skin("tiles")->DrawTiled(wide.dc.get(), RECT{0, 0, 90, 45}, 255);
    EXPECT_EQ(wide.At(45, 25), kRed) << "second column, second row";
    EXPECT_EQ(wide.At(85, 5), 0u) << "no partial tile";
    // Side margins as wide as the image leave no middle to tile: the drawing ends.
    Canvas endless(100, 30);
    Skin("endless")->Draw(endless.dc.get(), RECT{0, 0, 100, 30}, 0, 255);
    EXPECT_EQ(endless.At(0, 0), kBlue);
}

TEST_F(PngSkin, KeepsTheIndexOfAStripWithNoWholePicture) {
    Canvas canvas(30, 30);
    // The image is narrower than one picture: the frame takes it as one picture.
    Skin("narrow")->DrawFrame(canvas.dc.get(), RECT{0, 0, 30, 30}, 3, FALSE, 255);
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    Canvas other(30, 30);
    Skin("narrow")->DrawFrameWithMargins(other.dc.get(), 3, RECT{0, 0, 30, 30}, RECT{5, 5, 5, 5}, 255);
    EXPECT_EQ(other.At(15, 15), 0u) << "picture 3 lies beyond the image";
}

TEST_F(PngSkin, GraysPicturesKeepingTheirAlpha) {
    Canvas canvas(20, 20);
    Skin("three")->DrawGray(canvas.dc.get(), RECT{0, 0, 20, 20}, RECT{0, 0, 20, 20});
    const uint32_t p = canvas.At(10, 10);
    EXPECT_EQ(Alpha(p), 255);
    EXPECT_EQ(Red(p), 255 * 30 / 100);
    EXPECT_EQ(Red(p), Green(p));
    EXPECT_EQ(Green(p), Blue(p));
}

TEST(LmBitmap, BlendsAndScalesWithinItsPixels) {
    CLmBitmap none;
    EXPECT_FALSE(none.Create(0, 10));
    EXPECT_FALSE(none.Exists());
    CLmBitmap source;
    ASSERT_TRUE(source.Create(10, 10));
    source.Clear();
    source.SetPixel(2, 2, 0xFF112233);
    EXPECT_EQ(source.GetPixel(2, 2), 0xFF112233u);
    EXPECT_EQ(source.GetPixel(20, 2), 0u);
    Canvas canvas(10, 10);
    EXPECT_TRUE(LmAlphaBlendBitmap(canvas.dc.get(), 0, 0, 10, 10, source, 12, 0, 5, 5, 255));
    EXPECT_EQ(canvas.At(2, 2), 0u) << "a source beyond the bitmap draws nothing";
    EXPECT_TRUE(LmAlphaBlendBitmap(canvas.dc.get(), 0, 0, 10, 10, source, 0, 0, 10, 10, 255));
    EXPECT_EQ(canvas.At(2, 2), 0xFF112233u);

    ScratchFolder folder;
    ASSERT_TRUE(WritePng(folder / L"strip.png", 60, 20, [](int x, int) {
        return x < 20 ? kRed : x < 40 ? kGreen : kBlue;
    }));
    std::unique_ptr<Gdiplus::Bitmap> strip(Gdiplus::Bitmap::FromFile((folder / L"strip.png").c_str()));
    CLmBitmap scaled;
    ASSERT_TRUE(scaled.FromImageScaled(strip.get(), 20, 1.5));
    EXPECT_EQ(scaled.Width(), 90);
    EXPECT_EQ(scaled.Height(), 30);
    EXPECT_EQ(scaled.GetPixel(15, 15), kRed);
    EXPECT_EQ(scaled.GetPixel(45, 15), kGreen);
    EXPECT_EQ(scaled.GetPixel(75, 15), kBlue);
}

TEST(LmPools, KeepOneImageForEachId) {
    ScratchFolder folder;
    UseOnly(folder);
    auto grey = [](int, int) { return 0xFF808080u; };
    ASSERT_TRUE(WriteImage(folder / L"8201.jpg", L"image/jpeg", 16, 8, grey));
    ASSERT_TRUE(WriteImage(folder / L"8202.bmp", L"image/bmp", 12, 6, grey));
    Gdiplus::Bitmap* jpeg = LmJpgPool::Instance().GetImage(8201);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->GetWidth(), 16u);
    EXPECT_EQ(LmJpgPool::Instance().GetImage(8201), jpeg);
    EXPECT_EQ(LmJpgPool::Instance().GetImage(8299), nullptr);
    HBITMAP bitmap = LmBmpPool::Instance().GetBitmap(8202);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 12);
    EXPECT_EQ(LmBmpPool::Instance().GetBitmap(8202), bitmap);
    EXPECT_EQ(LmBmpPool::Instance().GetBitmap(8299), nullptr);
    EXPECT_EQ(LmPngPool::Instance().GetImage(8299), nullptr) << "a missing picture has no pixels";
}

}  // namespace
