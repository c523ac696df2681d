// The image, icon, font-text, progress and slider controls at work in a real view host window,
// painted into a 32-bit bitmap and driven with the real mouse.
#include "lm_fixture.h"

#include "common/text.h"
#include "lmui/lm_control_creator.h"
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_font_text.h"
#include "lmui/lm_hicon.h"
#include "lmui/lm_imgbtnsized.h"
#include "lmui/lm_memory_image.h"
#include "lmui/lm_progress.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_slider.h"
#include "lmui/lm_static.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using namespace lmtest;

constexpr uint32_t kThumbNormal = 0xFF2E7D32, kThumbHover = 0xFFFFA000, kThumbDrag = 0xFF3BA0F2;
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
constexpr int kSlider = 301;

uint32_t Rgb(uint32_t p) { return p & 0xFFFFFF; }

const char kSkins[] = R"(<skins>
  <png name="c_thumb" src="9301" subwidth="20"/>
  <png name="c_track" src="9302"/>
  <png name="c_blue" src="9303"/>
  <png name="c_tile" src="9304"/>
  <png name="c_halves" src="9305"/>
  <png name="c_tall" src="9306"/>
</skins>)";

// A host that keeps the slider records it gets and may refuse every change.
class SliderView : public CLmDialogViewEx {
public:
    struct Record {
        UINT code;
        WPARAM senderId;
        uint32_t sliderId;
        int oldPosition;
        int newPosition;
    };
    std::vector<Record> records;
    bool refuse = false;

protected:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_NOTIFY && wParam != WPARAM(lm::kLibraryNotifyId)) {
            auto* record = reinterpret_cast<LmSliderNotify*>(lParam);
            if (record->header.code == LmSlider::kPositionChanging ||
                record->header.code == LmSlider::kPositionChanged) {
                records.push_back(
                    {record->header.code, wParam, record->sliderId, record->oldPosition, record->newPosition});
                if (refuse && record->header.code == LmSlider::kPositionChanging) record->result = 1;
                return true;
            }
        }
        return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        UseOnly(folder);
        auto solid = [](uint32_t c) { return [c](int, int) { return c; }; };
        const uint32_t thumbs[] = {kThumbNormal, kThumbHover, kThumbDrag};
        ASSERT_TRUE(WritePng(folder / L"9301.png", 60, 20, [&](int x, int) { return thumbs[x / 20]; }));
        ASSERT_TRUE(WritePng(folder / L"9302.png", 100, 6, solid(0xFF808080)));
        ASSERT_TRUE(WritePng(folder / L"9303.png", 20, 20, solid(kBlue)));
        ASSERT_TRUE(WritePng(folder / L"9304.png", 10, 10, solid(kRed)));
        ASSERT_TRUE(WritePng(folder / L"9305.png", 20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; }));
        ASSERT_TRUE(
            WritePng(folder / L"9306.png", 40, 100, [](int, int y) { return 0xFF000000u | uint32_t(y * 2) << 16; }));
        const uint32_t strip[] = {kRed, kGreen, kBlue};
        ASSERT_TRUE(WritePng(folder / L"strip.png", 60, 10, [&](int x, int) { return strip[x / 20]; }));
        ASSERT_TRUE(LmSkinTable::Instance().LoadSkinsFromText(kSkins));
    }
    void TearDown() override {
        view.DestroyViewWnd();
        ResetTables();
    }

    std::string Layout() {
        const std::string strip = rz::WideToUtf8(folder / L"strip.png");
        return R"(<layer width="240" height="200" noborder="1" nomove="1"><body width="full" height="full">
          <progress id="201" pos="10,10,110,30" min="100" max="0" value="150"/>
          <progress id="202" pos="10,100,110,120" max="100" value="100" posskin="c_blue" skinposx="80"/>
          <progressex id="203" pos="10,130,110,150" max="100" value="50" posskin="c_blue" posimg_left="10"/>
          <slider id="301" pos="10,50,110,70" skin="c_thumb" skinbg="c_track" bgtopmargin="7" bgbottommargin="7"/>
          <imgex id="401" pos="130,10" skin="c_blue" alpha="128"/>
          <imgbg id="402" pos="160,10" skin="c_tile" fill="1" cx="25" cy="10"/>
          <imgrotale id="403" pos="130,40" skin="c_halves" angle="180"/>
          <storageimage id="404" pos="160,40,w20,h10" filepath=")" +
               strip + R"(" subwidth="20" sub="5"/>
          <scrollimg id="405" pos="190,40" skin="c_tall" vscroll="1" cx="40" cy="30"/>
          <imggray id="406" pos="130,80" skin="c_halves" gray="1"/>
          <memimage id="407" pos="160,80,w10,h10" mempointer="1234"/>
          <storageimageex id="408" pos="190,80,w20,h10" filepath=")" +
               strip + R"(" alpha="128"/>
        </body></layer>)";
    }

    // Shown for the real mouse; hidden, the virtual display makes destroying the window slow.
    HWND Open(bool show = true) {
        EXPECT_TRUE(view.LoadLayer(Layout().c_str()));
        HWND window = view.CreateViewWnd(nullptr);
        EXPECT_NE(window, nullptr);
        if (show) ::SetWindowPos(window, HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return window;
    }

    CLmBitmap Snapshot() { return PrintClient(view.Hwnd(), 240, 200); }

    // Real input: the cursor goes there, then the button or the move is injected.
    void Input(int x, int y, DWORD flags) {
        RECT window{};
        ::GetWindowRect(view.Hwnd(), &window);
        const int sx = window.left + x, sy = window.top + y;
        ::SetCursorPos(sx, sy);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = LONG(sx * 65535.0 / (::GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
        input.mi.dy = LONG(sy * 65535.0 / (::GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ASSERT_EQ(::SendInput(1, &input, sizeof(input)), 1u);
    }

    LmSlider* Slider() { return dynamic_cast<LmSlider*>(view.FindChildByCmdID(kSlider)); }

    size_t Count(UINT code) {
        size_t n = 0;
        for (const auto& r : view.records) n += r.code == code;
        return n;
    }

    ScratchFolder folder;
    SliderView view;
};

TEST_F(Controls, PaintTheirPicturesAndBars) {
    ASSERT_NE(Open(false), nullptr);
    CLmBitmap shot = Snapshot();

    // The progress bar put its range in order and drew a full bar.
    auto* progress = dynamic_cast<CLmProgress*>(view.FindChildByCmdID(201));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->Min(), 0);
    EXPECT_EQ(progress->Max(), 100);
    EXPECT_EQ(progress->Value(), 100);
    EXPECT_EQ(Rgb(shot.GetPixel(100, 20)), 0x426190u) << "the bar reaches the right end";

    const struct {
        const char* what;
        int x, y;
        uint32_t rgb;
        int alpha;
    } probes[] = {
        {"a bar inset by half its width is empty: the drawn track", 60, 110, 0xFFFFFF, 0},
        {"own inset, half way", 50, 140, Rgb(kBlue), 255},
        {"own inset, beyond half way: the drawn track", 65, 140, 0xFFFFFF, 0},
        {"slider track inside its margins", 60, 60, 0x808080, 255},
        {"slider track margin", 60, 52, 0, 0},
        {"thumb at position 0", 20, 60, Rgb(kThumbNormal), 255},
        {"imgex at its own alpha", 140, 20, 0x000080, 128},
        {"first whole tile", 175, 15, Rgb(kRed), 255},
        {"no part of a tile", 182, 15, 0, 0},
        {"turned half way round", 133, 50, Rgb(kBlue), 255},
        {"turned half way round", 147, 50, Rgb(kRed), 255},
        {"picture 5 of 3", 165, 45, Rgb(kBlue), 255},
        {"gray of red", 133, 90, 0x4C4C4C, 255},
        {"gray keeps blue's gray", 147, 90, 0x1C1C1C, 255},
        {"no image from a layout's address", 165, 85, 0, 0},
        {"file picture at its own alpha", 195, 85, 0x800000, 128},
    };
    for (const auto& p : probes) {
        const uint32_t pixel = shot.GetPixel(p.x, p.y);
        EXPECT_NEAR(Alpha(pixel), p.alpha, 2) << p.what;
        EXPECT_NEAR(Red(pixel), Red(p.rgb), 3) << p.what;
        EXPECT_NEAR(Green(pixel), Green(p.rgb), 3) << p.what;
        EXPECT_NEAR(Blue(pixel), Blue(p.rgb), 3) << p.what;
    }
    // The view counts from the picture's bottom: control row 10 shows picture row 80.
    EXPECT_NEAR(Red(shot.GetPixel(200, 40 + 10)), 160, 3);

    // An image that the program hands over is drawn, and never freed by the control.
    auto* memory = dynamic_cast<CLmMemoryImage*>(view.FindChildByCmdID(407));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->Image(), nullptr);
    Gdiplus::Bitmap green(10, 10, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&green);
        g.Clear(Gdiplus::Color(kGreen));
    }
    memory->SetImage(&green);
    EXPECT_EQ(Rgb(Snapshot().GetPixel(165, 85)), Rgb(kGreen));
    memory->SetImage(nullptr);
}

TEST_F(Controls, SizedButtonPicksItsPictureByState) {
    CLmImgbtnsized button;
    ASSERT_EQ(button.SetAttribute("skin", "c_thumb", TRUE), S_OK);
    ASSERT_EQ(button.SetAttribute("skinmid", "c_thumb", TRUE), S_OK);
    ASSERT_EQ(button.SetAttribute("left", "25", TRUE), S_OK);
    button.SetRect(RECT{0, 0, 60, 20});
    const struct {
        const char* what;
        uint32_t state;
        uint32_t picture;
    } cases[] = {
        {"normal", 0, kThumbNormal},
        {"hovered", LMS_HOVER, kThumbHover},
        {"pushed and hovered", LMS_HOVER | LMS_PUSHED, kThumbDrag},
    };
    for (const auto& c : cases) {
        button.ModifyState(c.state, ~c.state);
        Canvas canvas(60, 20);
        button.Send(WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc.get()));
        EXPECT_EQ(canvas.At(5, 10), c.picture) << c.what;
        EXPECT_EQ(canvas.At(30, 10), c.picture) << c.what << ": the middle skin, inset";
        EXPECT_EQ(Alpha(canvas.At(50, 10)), 0) << c.what << ": at natural size";
    }
    SIZE size{100, 100};
    EXPECT_EQ(button.Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size)), 1);
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 20);
}

// Press on the thumb, drag, release, all with the real mouse; then a press on the track.
TEST_F(Controls, SliderDragsAndReportsToItsHost) {
    ASSERT_NE(Open(), nullptr);
    LmSlider* slider = Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->Thumb().left, 10);

    Input(15, 60, 0);
    ASSERT_TRUE(PumpUntil([&] { return view.HotControl() == slider->Handle(); }));
    EXPECT_EQ(Rgb(Snapshot().GetPixel(20, 60)), Rgb(kThumbHover));
    Input(15, 60, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return slider->IsDragging(); }));
    EXPECT_TRUE(view.records.empty()) << "a press on the thumb moves nothing";
    Input(55, 60, 0);
    ASSERT_TRUE(PumpUntil([&] { return slider->Position() == 50; }));
    EXPECT_EQ(slider->Thumb().left, 50) << "the thumb keeps the offset of the press";
    EXPECT_EQ(Rgb(Snapshot().GetPixel(60, 60)), Rgb(kThumbDrag));
    Input(55, 60, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return Count(LmSlider::kPositionChanged) == 1; }));
    EXPECT_FALSE(slider->IsDragging());
    ASSERT_FALSE(view.records.empty());
    const auto& first = view.records.front();
    EXPECT_EQ(first.code, LmSlider::kPositionChanging);
    EXPECT_EQ(first.senderId, WPARAM(::GetDlgCtrlID(view.Hwnd())));
    EXPECT_EQ(first.sliderId, uint32_t(kSlider));
    EXPECT_EQ(first.oldPosition, 0);
    const auto& last = view.records.back();
    EXPECT_EQ(last.code, LmSlider::kPositionChanged);
    EXPECT_EQ(last.oldPosition, 50);
    EXPECT_EQ(last.newPosition, 50);

    // A press on the track centres the thumb under the cursor, and the drag goes on from there
    // without a jump.
    view.records.clear();
    Input(80, 60, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return slider->IsDragging(); }));
    EXPECT_EQ(slider->Thumb().left, 70);
    EXPECT_EQ(slider->Position(), 75);
    EXPECT_EQ(Count(LmSlider::kPositionChanging), 1u);
    Input(82, 60, 0);
    ASSERT_TRUE(PumpUntil([&] { return slider->Thumb().left != 70; }));
    EXPECT_EQ(slider->Thumb().left, 72);
    Input(82, 60, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return Count(LmSlider::kPositionChanged) == 1; }));
}

TEST_F(Controls, SliderStaysWhereItsHostRefusesEveryChange) {
    ASSERT_NE(Open(), nullptr);
    LmSlider* slider = Slider();
    ASSERT_NE(slider, nullptr);
    view.refuse = true;
    Input(15, 60, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return slider->IsDragging(); }));
    Input(55, 60, 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(LmSlider::kPositionChanging) >= 1; }));
    Input(95, 60, 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(LmSlider::kPositionChanging) >= 2; }));
    EXPECT_EQ(slider->Thumb().left, 10);
    EXPECT_EQ(slider->Position(), 0);
    Input(95, 60, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return Count(LmSlider::kPositionChanged) == 1; }));
    EXPECT_EQ(view.records.back().newPosition, 0);

    // Out-of-range positions from the program are kept to 0..100.
    slider->SetAttribute("sliderpos", "150", FALSE);
    EXPECT_EQ(slider->Position(), 100);
    EXPECT_EQ(slider->Thumb().left, 90);
    slider->SetAttribute("sliderpos", "-5", FALSE);
    EXPECT_EQ(slider->Position(), 0);
}

// A thumb wider than the slider: every position is 0 and the thumb stays at the left edge.
TEST_F(Controls, SliderNarrowerThanItsThumbStaysAtTheLeft) {
    ASSERT_TRUE(view.LoadLayer(R"(<layer width="60" height="40" noborder="1"><body width="full" height="full">
      <slider id="301" pos="10,10,w12,h20" skin="c_thumb"/></body></layer>)"));
    ASSERT_NE(view.CreateViewWnd(nullptr), nullptr);
    LmSlider* slider = Slider();
    ASSERT_NE(slider, nullptr);
    slider->SetAttribute("sliderpos", "80", FALSE);
    EXPECT_EQ(slider->Thumb().left, 10);
    slider->Send(WM_LBUTTONDOWN, MK_LBUTTON, lm::PackPoint(18, 20));
    slider->Send(WM_MOUSEMOVE, MK_LBUTTON, lm::PackPoint(40, 20));
    EXPECT_EQ(slider->Thumb().left, 10);
    EXPECT_EQ(slider->Position(), 80) << "no position is reported, so none is taken";
    EXPECT_TRUE(view.records.empty());
}

TEST(IconControl, DestroysOnlyAnIconItNoLongerUses) {
    auto makeIcon = [] {
        const BYTE andMask[32 * 4] = {}, xorMask[32 * 4] = {};
        return ::CreateIcon(nullptr, 32, 32, 1, 1, andMask, xorMask);
    };
    auto alive = [](HICON icon) {
        ICONINFO info{};
        if (!::GetIconInfo(icon, &info)) return false;
        ::DeleteObject(info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        return true;
    };
    HICON first = makeIcon(), second = makeIcon();
    ASSERT_TRUE(alive(first));
    auto asText = [](HICON icon) { return std::to_string(reinterpret_cast<uintptr_t>(icon)); };
    {
        CLmHIcon control;
        ASSERT_EQ(control.SetAttribute("autodel", "1", TRUE), S_OK);
        ASSERT_EQ(control.SetAttribute("handle", asText(first).c_str(), TRUE), S_OK);
        control.SetAttribute("handle", asText(first).c_str(), FALSE);
        EXPECT_TRUE(alive(first)) << "the same icon again";
        EXPECT_EQ(control.Icon(), first);
        control.SetAttribute("handle", asText(second).c_str(), FALSE);
        EXPECT_FALSE(alive(first)) << "the replaced icon";
        EXPECT_TRUE(alive(second));
    }
    EXPECT_FALSE(alive(second)) << "destroyed with the control";

    HICON kept = makeIcon();
    {
        CLmHIcon control;
        control.SetAttribute("handle", asText(kept).c_str(), TRUE);
    }
    EXPECT_TRUE(alive(kept)) << "not owned without autodel";
    ::DestroyIcon(kept);
}

TEST(FontTextControl, UsesItsFaceOnlyWhenInstalled) {
    CLmStatic plain;
    CLmFontText missing;
    missing.SetAttribute("fontname", "No Such Face 4711", TRUE);
    EXPECT_EQ(missing.ResolveFont(), plain.ResolveFont());

    // Any face that the machine's font list names.
    rz::UniqueKey key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                              KEY_READ, key.put()),
              ERROR_SUCCESS);
    std::wstring face;
    for (DWORD i = 0; face.empty(); ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (::RegEnumValueW(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::wstring value(name, length);
        const size_t suffix = value.find(L" (TrueType)");
        if (suffix != std::wstring::npos && suffix > 0 && suffix < 31) face = value.substr(0, suffix);
    }
    ASSERT_FALSE(face.empty());
    CLmFontText installed;
    installed.SetAttribute("fontname", rz::WideToUtf8(face).c_str(), TRUE);
    HFONT font = installed.ResolveFont();
    ASSERT_NE(font, plain.ResolveFont());
    EXPECT_EQ(font, installed.ResolveFont()) << "made once";
    LOGFONTW logFont{};
    ASSERT_TRUE(::GetObjectW(font, sizeof(logFont), &logFont));
    EXPECT_EQ(std::wstring(logFont.lfFaceName), face);
    EXPECT_EQ(logFont.lfCharSet, DEFAULT_CHARSET);
}

TEST(ControlFactory, MakesEveryImageBarAndPlaceControl) {
    const char* builtIn[] = {"imgbg", "scrollimg", "progress",     "progressex",     "realwnd",     "realwnd2",
                             "link",  "memimage",  "storageimage", "storageimageex", "imgbtnsized", "imggray",
                             "imgex", "imgrotale", "slider",       "hicon",          "fonttext"};
    for (const char* tag : builtIn) {
        std::unique_ptr<CLmWindow> made(LmControlFactory::CreateBuiltIn(tag));
        ASSERT_NE(made, nullptr) << tag;
        EXPECT_STREQ(made->GetObjectClass(), tag);
        EXPECT_TRUE(made->IsClass(tag));
    }
    CLmControlCreator creator;
    std::unique_ptr<CLmWindow> extended(creator.CreateControl("realwndex"));
    ASSERT_NE(extended, nullptr);
    EXPECT_STREQ(extended->GetObjectClass(), "realwndex");
    EXPECT_EQ(LmControlFactory::CreateBuiltIn("realwndex"), nullptr) << "only the extended creator knows it";
}

}  // namespace
