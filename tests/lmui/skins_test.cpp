// The bitmap, frame, bar, button, gradient, JPEG and user-folder skins, checked on the pixels
// they draw.
#include "lm_fixture.h"

#include "common/module_path.h"
#include "common/safe_path.h"
#include "lmui/lm_bitmap.h"
#include "lmui/lm_bmp_pool.h"
#include "lmui/lm_skin_table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
using namespace lmtest;

// Pixels are 0xAARRGGBB, so these constants are opaque. Probes that do not test alpha compare them
// through Rgb().
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr uint32_t kMagenta = 0xFFFF00FF;
// The grey that Draw() paints first. Its channels are equal, so the RRGGBB pixel and the COLORREF,
// which keeps red in its low byte, mean the same colour.
constexpr uint32_t kUntouched = 0x202020;
constexpr COLORREF kUntouchedRef = RGB(0x20, 0x20, 0x20);

uint32_t Rgb(uint32_t p) { return p & 0xFFFFFF; }

// A 32-bit bitmap file with its alpha bytes, which the image encoders do not all keep.
bool WriteBmp32(const std::wstring& path, int width, int height, const std::function<uint32_t(int, int)>& argb) {
    std::vector<uint32_t> pixels;
    // A positive biHeight stores rows bottom up, so the last row is written first.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) pixels.push_back(argb(x, y));
    // At four bytes a pixel every row is a multiple of four bytes long, so the rows need no
    // padding.
    BITMAPINFOHEADER info{sizeof(info), width, height, 1, 32, BI_RGB, DWORD(pixels.size() * 4), 0, 0, 0, 0};
    // The type field reads "BM" on disk. A 20 x 10 picture gives 14 + 40 + 800 = 854 bytes, with
    // the pixels starting at 54.
    BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(file) + sizeof(info) + info.biSizeImage), 0, 0,
                          DWORD(sizeof(file) + sizeof(info))};
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    bool written = fwrite(&file, sizeof(file), 1, out) == 1 && fwrite(&info, sizeof(info), 1, out) == 1 &&
                   fwrite(pixels.data(), 4, pixels.size(), out) == pixels.size();
    // fclose is evaluated first, so the file is closed even after a failed write, and a failed
    // final flush also counts as failure.
    return fclose(out) == 0 && written;
}

// Gives each test a scratch folder of pictures and a skin table that refers to them by number. The
// pictures are written before the table is loaded, and the tests then fetch skins by name.
class Skins : public ::testing::Test {
protected:
    void SetUp() override {
        UseOnly(folder);
        // The file name is the number that a skin's src attribute gives. A failed ASSERT returns
        // from this lambda only, so setup goes on while the test is marked as failed.
        auto bmp = [&](int id, int w, int h, std::function<uint32_t(int, int)> argb) {
            ASSERT_TRUE(WriteImage(folder / (std::to_wstring(id) + L".bmp"), L"image/bmp", w, h, argb));
        };
        // Two 10 x 10 pictures: red, then green.
        bmp(7001, 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
        // Magenta around a blue centre.
        bmp(7002, 10, 10, [](int x, int y) { return x >= 3 && x < 7 && y >= 3 && y < 7 ? kBlue : kMagenta; });
        // A frame cut at column and row 5: red corners, green strips, a white centre pixel.
        bmp(7003, 11, 11, [](int x, int y) {
            // The centre is tested first because it also lies on the green strips.
            if (x == 5 && y == 5) return kWhite;
            return (x == 5 || y == 5) ? kGreen : kRed;
        });
        ASSERT_TRUE(WritePng(folder / L"7101.png", 10, 10, [](int, int) { return kBlue; }));
        // JPEG is lossy, so the test that reads this picture uses wide limits instead of exact
        // colours.
        ASSERT_TRUE(
            WriteImage(folder / L"7201.jpg", L"image/jpeg", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; }));
        // No file is written for 7199, which makes "nouser" the skin without a picture. The file
        // named by "user" does not exist either, but its src 7101 does, and that is the picture
        // the tests expect. The raw string keeps the backslash in that path as it is.
        ASSERT_TRUE(LmSkinTable::Instance().LoadSkinsFromText(R"(<skins>
          <imglst name="strip" src="7001" subwidth="10"/>
          <imglst name="whole" src="7001"/>
          <imglst name="masked" src="7002" mode="mask"/>
          <imglst name="stretched" src="7002" stretch-x="20" stretch-y="20"/>
          <imglst name="badmode" src="7002" mode="blend"/>
          <imgframe name="frame" src="7003" left="5" top="5"/>
          <imgframe name="sides" src="7003" left="5" top="5" part="middle" crbg="0000ff"/>
          <imghorzex name="bar" src="7001" left="5"/>
          <button name="face" bg="ff0000" border="00ff00" bgup="0000ff" bgdown="0000ff"/>
          <gradation name="fade" from="0000ff" to="ff0000" size="10" direction="vert"/>
          <jpg name="photo" src="7201" subwidth="10"/>
          <skinpng name="user" src="7101" file="no\such.png" extern_alpha_key="h20ball"/>
          <skinpng name="nouser" src="7199"/>
          <skinpng name="notile" src="7101" margin_left="5" margin_right="5" middle_tile="1"/>
        </skins>)"));
    }
    void TearDown() override { ResetTables(); }

    // Paints the whole 40 x 40 canvas grey, then draws the named skin at full alpha, so a pixel
    // the skin skipped still reads kUntouched. An unknown name is reported and not dereferenced.
    void Draw(Canvas& canvas, const char* skin, RECT rect, int index) {
        LmGdiFillSolidRect(canvas.dc.get(), RECT{0, 0, 40, 40}, kUntouchedRef);
        CLmSkinBase* found = LmSkinTable::Instance().GetSkin(skin);
        EXPECT_NE(found, nullptr) << skin;
        if (found) found->Draw(canvas.dc.get(), rect, index, 255);
    }

    // As a fixture member this lives until after TearDown, so the tables are reset before the
    // folder object goes.
    ScratchFolder folder;
};

TEST_F(Skins, DrawTheirPartsWhereTheAttributesSay) {
    // Picture 1 of "strip" starts at source column 10, so the probe at 5 reads column 15, green,
    // and 15 is past its 10 pixels. In "frame" the 5-pixel corners stay at the ends of the
    // 40-pixel square, so 37 is in the right corner and 20 is on a strip. "bar" is given 10 pixels
    // but covers 20, so 15 is green and 22 is grey.
    const struct {
        const char* what;
        const char* skin;
        RECT rect;
        int index;
        // Each probe is x, y and the expected colour without alpha. Several sit just outside the
        // drawn area to catch a skin that paints too far.
        std::vector<std::tuple<int, int, uint32_t>> probes;
    } cases[] = {
        {"one picture of a strip", "strip", {0, 0, 40, 40}, 1, {{5, 5, Rgb(kGreen)}, {15, 5, kUntouched}}},
        {"an index without a sub-image width", "whole", {0, 0, 40, 40}, 2, {{5, 5, kUntouched}}},
        {"no index: the whole bitmap", "whole", {0, 0, 40, 40}, -1, {{5, 5, Rgb(kRed)}, {15, 5, Rgb(kGreen)}}},
        {"the mask colour left out", "masked", {0, 0, 40, 40}, -1, {{1, 1, kUntouched}, {5, 5, Rgb(kBlue)}}},
        {"stretched", "stretched", {0, 0, 40, 40}, -1, {{19, 19, Rgb(kMagenta)}, {21, 21, kUntouched}}},
        {"an unknown mode keeps the plain copy", "badmode", {0, 0, 40, 40}, -1, {{1, 1, Rgb(kMagenta)}}},
        {"frame",
         "frame",
         {0, 0, 40, 40},
         -1,
         {{2, 2, Rgb(kRed)}, {20, 2, Rgb(kGreen)}, {2, 20, Rgb(kGreen)}, {37, 37, Rgb(kRed)}, {20, 20, kUntouched}}},
        {"side columns and the centre only",
         "sides",
         {0, 0, 40, 40},
         -1,
         {{2, 2, Rgb(kGreen)}, {37, 2, Rgb(kGreen)}, {20, 2, Rgb(kBlue)}, {20, 20, Rgb(kBlue)}}},
        {"a bar narrower than its bitmap is drawn as wide as it",
         "bar",
         {0, 0, 10, 10},
         0,
         {{2, 5, Rgb(kRed)}, {15, 5, Rgb(kGreen)}, {22, 5, kUntouched}}},
        {"button face", "face", {0, 0, 20, 20}, 0, {{10, 10, Rgb(kBlue)}, {0, 0, Rgb(kGreen)}}},
        {"disabled button: background and border",
         "face",
         {0, 0, 20, 20},
         0x10,
         {{10, 10, Rgb(kRed)}, {0, 0, Rgb(kGreen)}}},
        {"gradient band at the top",
         "fade",
         {0, 0, 20, 30},
         0,
         {{5, 20, Rgb(kRed)}, {5, 29, Rgb(kRed)}, {25, 5, kUntouched}}},
        {"a user-folder skin whose picture is missing", "nouser", {0, 0, 40, 40}, 0, {{5, 5, kUntouched}}},
    };
    for (const auto& c : cases) {
        // Every case gets its own canvas, so nothing drawn by an earlier skin can satisfy a probe.
        Canvas canvas(40, 40);
        Draw(canvas, c.skin, c.rect, c.index);
        for (const auto& [x, y, rgb] : c.probes)
            EXPECT_EQ(Rgb(canvas.At(x, y)), rgb) << c.what << " at " << x << "," << y;
    }
    // Row 1 is already a blend of the two colours, so the start of the band is checked by which
    // channel is stronger, not by an exact value.
    Canvas gradient(40, 40);
    Draw(gradient, "fade", RECT{0, 0, 20, 30}, 0);
    const uint32_t top = gradient.At(5, 1);
    EXPECT_GT(Blue(top), Red(top)) << "the band starts in the first colour";
}

// The gradient narrows the clip region only while it draws: what is painted after it appears.
TEST_F(Skins, GradientLeavesTheCallersClipRegionAsItWas) {
    Canvas canvas(40, 40);
    // SelectClipRgn works on a copy of the region, so the test goes on owning this one.
    rz::UniqueRegion clip(::CreateRectRgn(0, 0, 30, 40));
    ::SelectClipRgn(canvas.dc.get(), clip.get());
    LmSkinTable::Instance().GetSkin("fade")->Draw(canvas.dc.get(), RECT{0, 0, 10, 10}, 0, 255);
    // This fill lies wholly below the gradient's 10 x 10 rectangle. Had the gradient's own clip
    // stayed selected, nothing of it would show at (20, 30).
    LmGdiFillSolidRect(canvas.dc.get(), RECT{0, 20, 40, 40}, RGB(0, 255, 0));
    EXPECT_EQ(Rgb(canvas.At(20, 30)), Rgb(kGreen)) << "outside the gradient, inside the caller's clip";
    // Column 35 is beyond the caller's 30. The grey background is not painted in this test, so an
    // unpainted pixel reads 0.
    EXPECT_EQ(Rgb(canvas.At(35, 30)), 0u) << "the caller's clip still holds";
}

TEST_F(Skins, JpegSkinDrawsOnePictureOfItsStrip) {
    CLmSkinBase* photo = LmSkinTable::Instance().GetSkin("photo");
    ASSERT_NE(photo, nullptr);
    // The size is that of one picture, the subwidth of 10, not the 20 of the whole file.
    EXPECT_EQ(photo->GetSkinSize().cx, 10);
    EXPECT_EQ(photo->GetSkinSize().cy, 10);
    Canvas canvas(40, 40);
    photo->Draw(canvas.dc.get(), RECT{0, 0, 40, 40}, 1, 255);
    // Index 1 starts at source column 10, so this reads column 15, in the middle of the green half
    // and away from the blurred colour edge.
    const uint32_t p = canvas.At(5, 5);
    EXPECT_GT(Green(p), 200);
    EXPECT_LT(Red(p), 60);
    // Drawn without the grey background, so alpha 0 shows that the 40 x 40 rectangle did not
    // stretch the picture.
    EXPECT_EQ(Alpha(canvas.At(15, 5)), 0) << "natural size";
}

// The skin configuration beside the module sets the user-folder skin's alpha, whatever the caller asks.
TEST_F(Skins, UserFolderSkinTakesItsAlphaFromTheConfiguration) {
    const std::filesystem::path dir =
        std::filesystem::path(rz::GetModuleDir(rz::GetCurrentModule())) / L"data" / L"skin";
    std::filesystem::create_directories(dir);
    const std::wstring ini = (dir / L"skincfg.ini").wstring();
    // The key is the skin's extern_alpha_key.
    ASSERT_TRUE(::WritePrivateProfileStringW(L"alpha", L"h20ball", L"128", ini.c_str()));
    // The file exists only around this call, after the skin text was loaded, so the alpha has to
    // be read here and kept for the later draws.
    CLmSkinBase* user = LmSkinTable::Instance().GetSkin("user");
    // Removed before the ASSERT, so a failure cannot leave the file behind for other tests.
    std::filesystem::remove(ini);
    ASSERT_NE(user, nullptr);
    Canvas canvas(40, 40);
    user->Draw(canvas.dc.get(), RECT{0, 0, 40, 40}, -1, 255);
    EXPECT_NEAR(Alpha(canvas.At(5, 5)), 128, 1);
    // Full blue at alpha 128 is stored as 255 * 128 / 255 = 128.
    EXPECT_NEAR(Blue(canvas.At(5, 5)), 128, 1) << "premultiplied";
    EXPECT_EQ(Alpha(canvas.At(35, 5)), 128) << "the middle stretched across";
    EXPECT_EQ(Alpha(canvas.At(5, 15)), 0) << "at the picture's height";

    // Tiles of nothing, or tiles of width 0, end at once.
    Canvas other(40, 40);
    // A loop that steps by the tile width would not end at width 0. "nouser" has no picture at
    // all, and the margins of "notile", 5 + 5, use up its 10 columns and leave a middle of 0.
    LmSkinTable::Instance().GetSkin("nouser")->DrawTiled(other.dc.get(), RECT{0, 0, 40, 40}, 255);
    LmSkinTable::Instance().GetSkin("notile")->Draw(other.dc.get(), RECT{0, 0, 40, 10}, -1, 255);
    // Tiles of 10 fit at 0 and 10. A third would cover 20 to 30, past the right edge at 25, so
    // column 22 stays empty.
    user->DrawTiled(other.dc.get(), RECT{0, 20, 25, 40}, 255);
    EXPECT_EQ(Alpha(other.At(5, 25)), 128) << "a whole tile";
    EXPECT_EQ(Alpha(other.At(22, 25)), 0) << "no part of a tile";
}

TEST_F(Skins, AlphaStripBlendsOnlyWhatLiesInsideTheBitmap) {
    // The left picture is blue at alpha 128 with its colour not premultiplied; the right one is
    // opaque red.
    ASSERT_TRUE(
        WriteBmp32(folder / L"7004.bmp", 20, 10, [](int x, int) { return x < 10 ? 0x800000FFu : 0xFFFF0000u; }));
    ASSERT_TRUE(LmSkinTable::Instance().LoadSkinsFromText(
        R"(<skins><imglst name="alphastrip" src="7004" subwidth="10" mode="alpha"/></skins>)"));
    Canvas beyond(40, 40);
    // Picture 5 would start at column 50 of a bitmap 20 wide.
    Draw(beyond, "alphastrip", RECT{0, 0, 40, 40}, 5);
    EXPECT_EQ(Rgb(beyond.At(5, 5)), kUntouched) << "a picture beyond the strip draws nothing";
    // The depth of the loaded bitmap decides which result is right, so the test asks the pool's
    // own handle instead of relying on the file's 32 bits.
    BITMAP loaded{};
    ASSERT_TRUE(::GetObjectW(LmBmpPool::Instance().GetBitmap(7004), sizeof(loaded), &loaded));
    Canvas inside(40, 40);
    Draw(inside, "alphastrip", RECT{0, 0, 40, 40}, 0);
    const uint32_t p = inside.At(5, 5);
    if (loaded.bmBitsPixel != 32) {
        EXPECT_EQ(Rgb(p), kUntouched) << "only a 32-bit bitmap has alpha to blend with";
        return;
    }
    // Blue is (32 * 127 + 255 * 128) / 255 = 143. Red comes from the background alone, 32 * 127 /
    // 255 = 15.
    EXPECT_NEAR(Blue(p), (0x20 * 127 + 255 * 128) / 255, 2);
    EXPECT_NEAR(Red(p), 0x20 * 127 / 255, 2);
}

}  // namespace
