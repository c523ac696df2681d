// The ball's page from the module's resources, in a plain page window whose natives record their
// calls and give set answers: what it draws in each state and what it tells the window.
#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/image_encoder.h"
#include "common/text.h"
#include "glidepad/small_glide_pad.h"
#include "glidepad/wave_format_native.h"
#include "scripthost/kxr_win.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include "support/page_pump.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace rz;

namespace {

using rz::test::PumpUntil;

const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

// The size of the ball's window. Frame computes its pixel index from kWidth, and Draw makes its
// bitmap this large, so the window, the bitmap and the checked coordinates all depend on these
// two.
constexpr int kWidth = 300, kHeight = 200;

// The natives the page may call, recorded by name; CppFastWaveFormat is the module's own.
constexpr const wchar_t* kRecorded[] = {
    L"CppNotifyStatus",         L"CppChangeToFullFloatWnd",   L"CppOnMouseHoveTimeOut",  L"CppGetMemoryUsedPercent",
    L"CppNotifyClick",          L"CppNotifyDoubleClick",      L"CppNotifyClickArea",     L"CppGetTailDir",
    L"CppReportDClick",         L"CppReportVelmBallClickNew", L"CppNotifyShrinkRestore", L"CppGetAqiNum",
    L"CppGetIsUpLoading",       L"CppGetRestoreElapseMS",     L"cppresetwndpos",         L"cppiscanclick",
    L"CppGetCurrentSkinScript", L"CppRequestHardInfo",        L"CppGetGlidePadColor",    L"CppShowTail",
    L"CppUpdatePadding",        L"CppGetSkinScript",
};
// Sets how many recorders are made, so a name added to kRecorded is registered without further
// code. It answers with no value unless Answer gets a branch for it.
constexpr size_t kRecordedCount = std::size(kRecorded);

// Takes the ball window's place for the page. The page's native calls become text in calls, in the
// order they came, and the public fields below are the answers. They are read at the moment of the
// call, so a test sets them before the step that makes the page ask.
class BallPageWin : public KXrWin {
public:
    std::vector<std::wstring> calls;
    std::vector<std::wstring> errors;
    bool ready = false;
    // Answers of the natives that give one.
    bool canClick = true;
    // 1 gives the green water, 2 the amber and 3 the red.
    int colour = 1;
    int memNow = 40;
    int aqi = 56;
    int restoreMs = 200;
    int uploading = 0;
    std::wstring tailDir = L"right";
    std::wstring skinScript;
    std::wstring dockSkin;

    int LoadPage(const wchar_t* url) override {
        KXrWin::LoadPage(url);
        // Registered after the base call because it needs m_pPage. The page keeps a raw pointer to
        // this window for its reports.
        Api().XrRegisterError(m_pPage, &BallPageWin::Error, this);
        return 0;
    }
    void OnPageReady() override { ready = true; }
    void RegisterScriptFunctions(HSQUIRRELVM vm) override {
        KXrWin::RegisterScriptFunctions(vm);
        // A recorder is a plain function without data of its own, so it could not tell under which
        // name it was called. The index sequence makes one Record for each entry of kRecorded, and
        // the index leads back to the name.
        RegisterRecorders(vm, std::make_index_sequence<kRecordedCount>());
        Api().SbuRegisterGlobalFunc(vm, &rz::CppFastWaveFormat, L"CppFastWaveFormat");
    }
    // The calls of native `name`, or the calls equal to `name` when it holds the arguments.
    [[nodiscard]] std::vector<std::wstring> Calls(const std::wstring& name) const {
        std::vector<std::wstring> out;
        // rfind with position 0 tests only the start of the text. The bracket added to the name
        // keeps CppNotifyClick from also collecting CppNotifyClickArea(2).
        for (const auto& c : calls)
            if (c == name || c.rfind(name + L"(", 0) == 0) out.push_back(c);
        return out;
    }
    // Compares the whole text, arguments included: a call made with arguments is not found by its
    // bare name. Use Calls for that.
    [[nodiscard]] bool Called(const std::wstring& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

private:
    template <size_t... I>
    void RegisterRecorders(HSQUIRRELVM vm, std::index_sequence<I...>) {
        (Api().SbuRegisterGlobalFunc(vm, &BallPageWin::Record<I>, kRecorded[I]), ...);
    }

    // Writes one argument the way the expected texts in the tests have it: floats with one
    // decimal, truth values as words, and a question mark for types such as tables or null.
    static std::wstring ArgText(HSQUIRRELVM v, SQInteger i) {
        switch (Api().sq_gettype(v, i)) {
            case OT_INTEGER:
                return std::to_wstring(xr::ArgInt(v, i));
            case OT_FLOAT:
                return Format(L"%.1f", double(xr::ArgFloat(v, i)));
            case OT_BOOL:
                return xr::ArgBool(v, i) ? L"true" : L"false";
            case OT_STRING:
                return xr::ArgString(v, i);
            default:
                return L"?";
        }
    }

    template <size_t I>
    static SQInteger Record(HSQUIRRELVM v) {
        auto* self = static_cast<BallPageWin*>(XrWinOf(v));
        if (!self) return 0;
        const std::wstring name = kRecorded[I];
        std::wstring call = name;
        const SQInteger top = xr::GetTop(v);
        // Slot 1 of a Squirrel call holds the this object, so the arguments start at 2. With
        // arguments 0 and nettab the top is 4 and the text becomes
        // CppOnMouseHoveTimeOut(0,nettab); without arguments the top is 1 and the bare name stays.
        for (SQInteger i = 2; i <= top; ++i) call += (i == 2 ? L"(" : L",") + ArgText(v, i);
        if (top >= 2) call += L")";
        self->calls.push_back(call);
        return self->Answer(v, name);
    }

    // The returned number tells Squirrel whether a result lies on top of the stack: 1 after a
    // push, 0 for none, which the script sees as null. Every branch that pushes must therefore
    // return 1.
    SQInteger Answer(HSQUIRRELVM v, const std::wstring& name) {
        if (name == L"cppiscanclick") return xr::PushBool(v, canClick), 1;
        if (name == L"CppGetGlidePadColor") return xr::PushInteger(v, colour), 1;
        if (name == L"CppGetMemoryUsedPercent") return xr::PushInteger(v, memNow), 1;
        if (name == L"CppGetAqiNum") return xr::PushInteger(v, aqi), 1;
        if (name == L"CppGetTailDir") return xr::PushString(v, tailDir.c_str()), 1;
        if (name == L"CppGetCurrentSkinScript") return xr::PushString(v, skinScript.c_str()), 1;
        if (name == L"CppGetSkinScript") return xr::PushString(v, dockSkin.c_str()), 1;
        // The page expects a table here and reads the time from its nTimeMS slot, so a bare number
        // would not do.
        if (name == L"CppGetRestoreElapseMS") {
            xr::NewTable(v);
            xr::SetScriptTableInt(v, L"nTimeMS", restoreMs);
            return 1;
        }
        if (name == L"CppGetIsUpLoading") {
            xr::NewTable(v);
            xr::SetScriptTableInt(v, L"bIsUploading", uploading);
            return 1;
        }
        return 0;
    }

    // Collects script errors instead of failing on the spot. TearDown turns whatever is left into
    // test failures, so a test that expects an error has to clear the list itself.
    static int XR_CALL Error(void* user, HSQUIRRELVM, const wchar_t* kind, intptr_t, intptr_t, intptr_t, intptr_t) {
        static_cast<BallPageWin*>(user)->errors.emplace_back(kind);
        return 0;
    }
};

// The page as drawn, premultiplied 0xAARRGGBB.
struct Frame {
    std::vector<uint32_t> px;
    // Rows run from the top down, as Draw stores them. There is no bounds check, so x must stay
    // below kWidth and y below kHeight.
    [[nodiscard]] uint32_t At(int x, int y) const { return px[size_t(y) * kWidth + x]; }
    [[nodiscard]] unsigned Alpha(int x, int y) const { return At(x, y) >> 24; }
    // Pixels in the box whose colour is near `rgb` (premultiplied colours of opaque pixels).
    [[nodiscard]] int Near(uint32_t rgb, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = At(x, y);
                // In premultiplied form a translucent pixel has its colour scaled down by its
                // alpha and cannot be compared with a plain colour, so edges and shadows are left
                // out.
                if ((p >> 24) < 250) continue;
                int d = 0;
                // Adds up the differences of the three channels. Amber 0xF5A623 against red
                // 0xE5484D gives 16 + 94 + 42 = 152, far beyond 60, while a slightly blended shade
                // of the same colour stays within it.
                for (int s : {0, 8, 16}) d += std::abs(int((p >> s) & 0xFF) - int((rgb >> s) & 0xFF));
                n += d < 60;
            }
        return n;
    }
    // Looks at the alpha alone, whatever the colour, over a box whose right and bottom edges are
    // not included.
    [[nodiscard]] int Opaque(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Alpha(x, y) > 200;
        return n;
    }
};

constexpr uint32_t kGreen = 0x2DBE6C, kAmber = 0xF5A623, kRed = 0xE5484D, kAccent = 0x3BA0F2;

class BallPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        Api().XrInitThread();
    }
    void SetUp() override {
        const RECT r{300, 200, 300 + kWidth, 200 + kHeight};
        ASSERT_EQ(win.Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, r, 0, 0), 0);
        // Each test gets a new window and page, so no state of the script carries over. The wait
        // below holds the test until the page can take calls.
        win.LoadPage(L"res:///smallfloatwndmain2_60.svg");
        win.ShowWindow(TRUE);
        ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    }
    void TearDown() override {
        // Read before the window goes, so a script error during any test fails that test even if
        // its own checks passed.
        for (const auto& e : win.errors) ADD_FAILURE() << WideToUtf8(e);
        win.Destroy();
        PumpUntil([] { return true; });
    }

    HSQUIRRELVM Vm() const { return win.GetVM(); }

    Frame Draw() {
        PumpUntil([] { return true; });
        UniqueDc dc(::CreateCompatibleDC(nullptr));
        BITMAPINFO info{};
        // The negative height makes a top-down bitmap: the first row in memory is the top one, as
        // Frame::At counts. With a positive height every picture would be upside down.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        Frame f;
        f.px.assign(size_t(kWidth) * kHeight, 0);
        // Without a bitmap the result is a frame of the full size, wholly transparent, so the
        // checks fail on their numbers instead of reading past the end.
        if (!target) return f;
        SelectedObject selected(dc.get(), target.get());
        const RECT client{0, 0, kWidth, kHeight};
        Api().XrCopyMemoryDC(win.GetPage(), dc.get(), &client);
        const auto* px = static_cast<const uint32_t*>(bits);
        // Copies the pixels out, because the bitmap that owns them is freed when the function
        // returns.
        f.px.assign(px, px + f.px.size());
        return f;
    }

    // With KGP_BALL_SHOTS naming a folder, the frame over a desktop colour goes there as NAME.png,
    // doubled in size so that its edges can be judged.
    void Shot(const Frame& f, const char* name) {
        const wchar_t* folder = _wgetenv(L"KGP_BALL_SHOTS");
        if (!folder) return;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return;
        {
            // The bitmap lives in a block of its own so that it is destroyed before
            // GdiplusShutdown; GDI+ objects must not outlive it.
            Gdiplus::Bitmap out(kWidth * 2, kHeight * 2, PixelFormat32bppARGB);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t p = f.At(x, y);
                    const unsigned a = p >> 24;
                    // Squares of ten pixels in two shades make the transparent parts of the frame
                    // visible in the picture.
                    const bool checker = ((x / 10) + (y / 10)) % 2;
                    const unsigned back = checker ? 0x5A7088 : 0x6C8299;
                    uint32_t c = 0xFF000000u;
                    // The colour is already multiplied by its alpha, so only the background is
                    // weighted. With alpha 128, a channel of 64 over 108 gives 64 + 108 * 127 /
                    // 255 = 117.
                    for (int s : {0, 8, 16})
                        c |= std::min(255u, ((p >> s) & 0xFF) + ((back >> s) & 0xFF) * (255 - a) / 255) << s;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) out.SetPixel(x * 2 + dx, y * 2 + dy, Gdiplus::Color(c));
                }
            CLSID png{};
            if (rz::FindPngEncoder(png))
                out.Save((std::wstring(folder) + L"\\" + Utf8ToWide(name) + L".png").c_str(), &png, nullptr);
        }
        Gdiplus::GdiplusShutdown(token);
    }

    // Sends the messages straight to the window without moving the real cursor. Each one has been
    // handled when SendMessageW returns, so the page's direct calls are recorded by the time Click
    // ends.
    void Click(int x, int y) {
        ::SendMessageW(win.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessageW(win.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(win.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // Calls a script function without arguments and returns its answer. A missing function or a
    // failed call also gives false, so an expected false is worth more next to a true read from
    // the same function.
    bool ReadBool(const wchar_t* function) {
        const SQInteger top = xr::GetTop(Vm());
        xr::PushRootTable(Vm());
        xr::PushString(Vm(), function);
        bool result = false;
        if (SQ_SUCCEEDED(xr::SqGetFromTop(Vm()))) {
            // Squirrel counts the this object as a parameter, hence the root table pushed here and
            // the 1 in the call.
            xr::PushRootTable(Vm());
            if (SQ_SUCCEEDED(xr::SqCall(Vm(), 1, true))) {
                SQBool b = SQFalse;
                Api().sq_getbool(Vm(), -1, &b);
                result = b != SQFalse;
            }
        }
        // Puts the stack back to its old height on every path, so the function, the tables and the
        // result do not pile up.
        xr::SetTop(Vm(), top);
        return result;
    }

    // Gives the page a measurement: mem is the load in per cent that the ball shows, up and down
    // are the speeds written on the tail.
    void Feed(int mem, float up, float down) { CallScriptIntsFloats(Vm(), L"SqSetHardInfo", 20, mem, up, down); }

    BallPageWin win;
};

// The script functions the module calls on the ball's page.
constexpr const wchar_t* kModuleCalls[] = {
    L"SFShowTail",
    L"SqSetHardInfo",
    L"SqBallShowOptionChange",
    L"SqSpeedUp",
    L"SqIsSpeedUp",
    L"SqSetBallPanelScore",
    L"SqNotifyStatus",
    L"SqCloseRightClickGuide",
    L"SvgCombineAnimatePrepare",
    L"SqSetGameModeAutoStopFlag",
    L"SvgCombineAnimate",
    L"SqSetStatus",
    L"ShowTailAnim",
    L"SqOnWeatherUpdata",
    L"SFShowGlidePad",
    L"SqOnWindowPosChanging",
    L"SFOnDraging",
    L"SqIsShrinkImgShow",
    L"SqNotifyMouseMove",
    L"SFSetHoverState",
    L"SFRestoreHoverState",
    L"SqNotifyMouseLeave",
    L"SFGetSkinPaddingLeft",
    L"SFGetSkinPaddingTop",
    L"SFGetSkinPaddingRight",
    L"SFGetSkinPaddingBottom",
    L"SqShrink",
    L"SqRestore",
    L"SqLevel",
    L"SqLevelCheck",
    L"sksvg_OnSkinListChanged",
    L"SvgOnShrinkSkinChanged",
    L"sksvg_OnSkinChanged",
    L"SqSetCanShowBigWndWherHover",
    L"SqSetFadeOpacity",
    L"SqWaveShake",
    L"SqSetForceHideTail",
    L"SvgOnSpeedUpResultTipHide",
    L"SqShowRightBallGuide",
    L"SqUpdataBattery",
    L"SqSetBallSpecialModel",
    L"SqSeHandTipExNeedShow",
    L"SqRestoreCore",
    L"SvgInGameMode",
    L"SwitchTable",
    L"svgUpdateAqiNum",
};

// Looks each name up in the root table without calling it. A function missing from the page shows
// up here by name, not as a silent gap in some later feature.
TEST_F(BallPage, DefinesEveryFunctionTheModuleCalls) {
    for (const wchar_t* name : kModuleCalls) {
        const SQInteger top = xr::GetTop(Vm());
        xr::PushRootTable(Vm());
        xr::PushString(Vm(), name);
        EXPECT_TRUE(SQ_SUCCEEDED(xr::SqGetFromTop(Vm()))) << WideToUtf8(name);
        xr::SetTop(Vm(), top);
    }
}

TEST_F(BallPage, CallsOnlyNativesTheBallRegisters) {
    // Reads the page as text instead of running it, so natives in branches that no other test
    // reaches are checked too.
    HRSRC res = ::FindResourceW(nullptr, L"SMALLFLOATWNDMAIN2_60", L"XRRES");
    ASSERT_NE(res, nullptr);
    const char* data = static_cast<const char*>(::LockResource(::LoadResource(nullptr, res)));
    // Resource data has no closing zero, so the length must come from SizeofResource.
    const std::string page(data, ::SizeofResource(nullptr, res));
    std::vector<std::wstring> known = KSmallGlidePad::NativeNames();
    // Natives whose state belongs to the ball's other features; they register with those.
    for (const wchar_t* later : {L"CppNotifyShrinkRestore", L"cppiscanclick", L"CppUpdatePadding", L"CppGetSkinScript"})
        known.emplace_back(later);
    // The first group demands that no letter or underscore stands before the name, so the end of a
    // longer word is not taken for a native. The name itself is group 2.
    const std::regex native(R"((^|[^A-Za-z_])((Cpp|cpp)[A-Za-z_]+))");
    int found = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), native), end; it != end; ++it) {
        const std::wstring name = Utf8ToWide((*it)[2].str());
        if (name == L"Cpp") continue;  // the page's own guard
        ++found;
        EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << WideToUtf8(name);
    }
    // Without this a pattern that matches nothing would let the test pass unnoticed.
    EXPECT_GT(found, 15);
}

TEST_F(BallPage, DrawsTheLoadOverAWaveInItsColour) {
    const struct {
        int mem, colour;
        uint32_t rgb;
    } cases[] = {{30, 1, kGreen}, {75, 2, kAmber}, {92, 3, kRed}};
    // Carries the water of the previous case, so the cases have to stay in order of rising load.
    int lastWater = 0;
    for (const auto& c : cases) {
        // The page learns its colour by calling CppGetGlidePadColor, so the answer must be set
        // before the feed.
        win.colour = c.colour;
        Feed(c.mem, 0, 0);
        const Frame f = Draw();
        Shot(f, c.mem == 30 ? "ball_load30" : c.mem == 75 ? "ball_load75" : "ball_load92");
        // The box is the square around the ball: centre (170, 80), radius 30, thus 140 to 200
        // across and 50 to 110 down.
        const int water = f.Near(c.rgb, 140, 50, 200, 110);
        EXPECT_GT(water, 300) << c.mem;
        EXPECT_GT(water, lastWater) << "more water at " << c.mem;
        lastWater = water;
        for (uint32_t other : {kGreen, kAmber, kRed}) {
            if (other == c.rgb) continue;
            EXPECT_LT(f.Near(other, 140, 50, 200, 110), 30) << c.mem;
        }
        EXPECT_EQ(f.Alpha(170, 80), 255u);
        EXPECT_EQ(f.Alpha(20, 20), 0u) << "transparent beside the ball";
        int soft = 0;
        // Counts the half-transparent pixels where row 80 crosses the ball's left edge at x = 140.
        // A hard edge would jump from 0 to 255 and leave none.
        for (int x = 138; x < 146; ++x) soft += f.Alpha(x, 80) > 0 && f.Alpha(x, 80) < 250;
        EXPECT_GT(soft, 0) << "the ball's edge is anti-aliased";
    }
    // The figures: dark ink in the middle of the ball above the water at a low load.
    Feed(20, 0, 0);
    EXPECT_GT(Draw().Near(0x1F2A36, 155, 68, 185, 82), 8);
}

TEST_F(BallPage, WritesTheLoadWholeInOneInkAtEveryWaterLine) {
    // The calm water line lies 57.5 - 0.55 x load pixels below the ball's top (y 50) and swells by
    // 2.2 around it; the figures stand in rows 73 to 87, columns 150 to 190.
    constexpr uint32_t kInk = 0x1F2A36, kWhite = 0xFFFFFF;
    const struct {
        int mem;
        uint32_t ink, other;
    } cases[] = {{50, kInk, kWhite}, {58, kInk, kWhite}, {63, kInk, kWhite}, {70, kWhite, kInk}, {92, kWhite, kInk}};
    for (const auto& c : cases) {
        win.colour = c.mem < 70 ? 1 : c.mem < 80 ? 2 : 3;
        Feed(c.mem, 0, 0);
        const Frame f = Draw();
        // The first row that is under water even in a trough of the wave. Load 58 gives 50 + 57.5
        // - 31.9 + 2.2 = 77.8, so row 78; load 92 gives 60, and max raises it to 73, where the
        // figures begin.
        const int underWater = std::max(73, int(std::ceil(50 + 57.5 - 0.55 * c.mem + 2.2)));
        EXPECT_GT(f.Near(c.ink, 150, underWater, 190, 88), 5) << c.mem << ": the figures are written under the water";
        EXPECT_EQ(f.Near(c.other, 150, underWater, 190, 88), 0) << c.mem << ": in one ink";
        // With white ink the whole figure lies under the water, so dark ink may not appear in any
        // of its rows, the upper ones included.
        if (c.ink == kWhite) {
            EXPECT_EQ(f.Near(kInk, 150, 73, 190, 88), 0) << c.mem;
        }
    }
}

TEST_F(BallPage, TheWaveDriftsAtTheLoadWhileShown) {
    Feed(50, 0, 0);
    const Frame first = Draw();
    const int water = first.Near(kGreen, 140, 50, 200, 110);
    Frame later;
    // Every try draws a new frame, and one differing pixel is enough to show that the wave has
    // moved.
    ASSERT_TRUE(PumpUntil([&] {
        later = Draw();
        return later.px != first.px;
    }));
    // A gentle drift: the water line stays where the load puts it.
    EXPECT_NEAR(later.Near(kGreen, 140, 50, 200, 110), water, water / 10);
    // At load 50 the calm line is at y = 80 and the crests reach about 77.8, so rows 50 to 73 must
    // stay free of water at any point of the drift.
    EXPECT_EQ(later.Near(kGreen, 140, 50, 200, 74), 0) << "no water above the half";
}

TEST_F(BallPage, ShowsTheTailOnTheSideTheWindowGives) {
    const struct {
        const wchar_t* dir;
        int tailX, freeX;
        const char* shot;
    } cases[] = {{L"right", 240, 60, "tail_right"}, {L"left", 100, 240, "tail_left"}};
    for (const auto& c : cases) {
        win.tailDir = c.dir;
        CallScriptInt(Vm(), L"SqBallShowOptionChange", 3);
        Feed(45, 12.3f, 1536.0f);
        CallScriptInt(Vm(), L"SFShowTail", 1);
        // Out once its far end is in place.
        const int farEnd = c.tailX > 170 ? 268 : 72;
        // The box is 4 by 20, so more than 60 of its 80 pixels must be opaque. The tail slides
        // out, and its far end arrives last.
        ASSERT_TRUE(PumpUntil([&] { return Draw().Opaque(farEnd - 2, 70, farEnd + 2, 90) > 60; })) << c.shot;
        const Frame f = Draw();
        Shot(f, c.shot);
        EXPECT_EQ(f.Opaque(c.freeX - 5, 70, c.freeX + 5, 90), 0) << c.shot;
        const int textLeft = c.tailX > 170 ? 214 : 82;
        EXPECT_GT(f.Near(0x1F2A36, textLeft, 66, textLeft + 40, 96), 10) << "the speeds are written " << c.shot;
        // Dragging hides it at once.
        CallScriptIntInt(Vm(), L"SFShowTail", 0, 1);
        // No wait here: the second argument 1 skips the slide, so the very next frame must be
        // without the tail.
        EXPECT_EQ(Draw().Opaque(c.tailX - 5, 70, c.tailX + 5, 90), 0) << c.shot;
    }
    // Weather and air quality for option 16; no tail for 17.
    win.tailDir = L"right";
    CallScriptInt(Vm(), L"SqBallShowOptionChange", 16);
    CallScriptStringString(Vm(), L"SqOnWeatherUpdata", L"多云", L"23");
    CallScriptBool(Vm(), L"SFShowTail", true);
    ASSERT_TRUE(PumpUntil([&] { return Draw().Opaque(266, 70, 270, 90) > 60; }));
    Shot(Draw(), "tail_weather");
    // The air-quality number as the weather side sends it; none for the texts that are no number.
    const int inked = Draw().Near(0x7A8794, 214, 84, 270, 96);
    // Texts that are no number must leave the line with less ink than before. The 56 sent
    // afterwards equals the answer of CppGetAqiNum, so the pixel count has to come back exactly.
    for (const wchar_t* none : {L"offline", L"", L"n/a"}) {
        CallScriptString(Vm(), L"svgUpdateAqiNum", none);
        EXPECT_LT(Draw().Near(0x7A8794, 214, 84, 270, 96), inked) << WideToUtf8(none);
    }
    CallScriptString(Vm(), L"svgUpdateAqiNum", L"56");
    EXPECT_EQ(Draw().Near(0x7A8794, 214, 84, 270, 96), inked);
    // The tail's tab follows the option: with 16 a click leads to the weather tab, with 3 to the
    // network tab.
    Click(250, 80);
    EXPECT_TRUE(win.Called(L"CppChangeToFullFloatWnd(weathertab)"));
    CallScriptInt(Vm(), L"SqBallShowOptionChange", 17);
    CallScriptInt(Vm(), L"SFShowTail", 1);
    EXPECT_TRUE(PumpUntil([&] { return Draw().Opaque(220, 70, 260, 90) == 0; })) << "the tail slides in for good";
    EXPECT_TRUE(win.Calls(L"CppShowTail").empty()) << "only the tail animation tells the window";
}

TEST_F(BallPage, TellsTheWindowWhenTheTailAnimationHasPlayed) {
    CallScriptBool(Vm(), L"ShowTailAnim", true);
    // The window is told at the end of the animation, not at its start, so the test waits for the
    // call before it looks at the argument.
    ASSERT_TRUE(PumpUntil([&] { return !win.Calls(L"CppShowTail").empty(); }));
    EXPECT_EQ(win.Calls(L"CppShowTail"), std::vector<std::wstring>{L"CppShowTail(true)"});
    CallScriptBool(Vm(), L"ShowTailAnim", false);
    ASSERT_TRUE(PumpUntil([&] { return win.Calls(L"CppShowTail").size() == 2; }));
    EXPECT_EQ(win.Calls(L"CppShowTail").back(), L"CppShowTail(false)");
}

TEST_F(BallPage, AClickOnTheBallReportsAndSpeedsUpOnce) {
    Feed(70, 0, 0);
    // The answer changes before the click so that the load measured after the speed-up, 41,
    // differs from the 70 fed above.
    win.memNow = 41;
    Click(170, 80);
    EXPECT_EQ(win.Calls(L"CppNotifyClick"), std::vector<std::wstring>{L"CppNotifyClick"});
    EXPECT_TRUE(win.Called(L"CppNotifyClickArea(2)"));
    EXPECT_TRUE(win.Called(L"CppReportVelmBallClickNew(1)"));
    EXPECT_TRUE(win.Called(L"CppNotifyStatus(BeginOptimize)"));
    EXPECT_TRUE(ReadBool(L"SqIsSpeedUp"));
    // The panel's answer may come twice while it runs; neither ends it early.
    CallScriptString(Vm(), L"SqNotifyStatus", L"NotifyOptimizeEnd");
    CallScriptString(Vm(), L"SqNotifyStatus", L"NotifyOptimizeEnd");
    Shot(Draw(), "speedup");
    ASSERT_TRUE(PumpUntil([&] { return win.Called(L"CppNotifyStatus(EndOptimize)"); }));
    EXPECT_FALSE(ReadBool(L"SqIsSpeedUp"));
    EXPECT_EQ(win.Calls(L"CppNotifyStatus(EndOptimize)").size(), 1u);
    EXPECT_TRUE(win.Calls(L"CppNotifyStatus(GameModeEndOptimize)").empty());
    // At 70 the figures are white, so dark ink here proves that the new, lower load has replaced
    // the old one.
    EXPECT_GT(Draw().Near(0x1F2A36, 150, 66, 190, 84), 8) << "the load measured after the speed-up";

    // With no speed-up of the page's own, the panel's answer plays a short ending.
    CallScriptString(Vm(), L"SqNotifyStatus", L"NotifyOptimizeEnd");
    ASSERT_TRUE(PumpUntil([&] { return win.Called(L"CppNotifyStatus(EnableShrink)"); }));
    const auto status = win.Calls(L"CppNotifyStatus");
    // Only the last two entries belong to this ending. The two reports of the first speed-up come
    // before them, so stepping back by two stays inside the list.
    EXPECT_EQ(std::vector<std::wstring>(status.end() - 2, status.end()),
              (std::vector<std::wstring>{L"CppNotifyStatus(GameModeEndOptimize)", L"CppNotifyStatus(EnableShrink)"}));
}

TEST_F(BallPage, ClicksCountOnlyWhenAllowedAndNotDragged) {
    // Marks the press as a drag; the button release that follows would otherwise count as a click.
    CallScript(Vm(), L"SFOnDraging");
    ::SendMessageW(win.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(170, 80));
    EXPECT_TRUE(win.Calls(L"CppNotifyClick").empty()) << "a drag that ends on the ball";
    win.canClick = false;
    Click(170, 80);
    EXPECT_TRUE(win.Calls(L"CppNotifyClick").empty()) << "during the level preview";
    win.canClick = true;
    // The tail opens the panel on the network tab.
    CallScriptInt(Vm(), L"SqBallShowOptionChange", 3);
    CallScriptIntInt(Vm(), L"SFShowTail", 1, 1);
    Draw();
    Click(250, 80);
    // Area 3 is the tail and area 2 the ball. The list holds just this one entry, which also shows
    // that the two refused clicks above reported no area.
    EXPECT_EQ(win.Calls(L"CppNotifyClickArea"), std::vector<std::wstring>{L"CppNotifyClickArea(3)"});
    EXPECT_TRUE(win.Called(L"CppChangeToFullFloatWnd(nettab)"));
    EXPECT_TRUE(win.Calls(L"CppNotifyClick").empty());
    // Two clicks in quick succession on the ball: a click, then a double click.
    Click(170, 80);
    // Follows without any pumping in between, so it falls within the double-click time. It reports
    // a double click and adds no second CppNotifyClick.
    Click(170, 80);
    EXPECT_EQ(win.Calls(L"CppNotifyClick").size(), 1u);
    EXPECT_TRUE(win.Called(L"CppNotifyDoubleClick"));
    EXPECT_TRUE(win.Called(L"CppReportDClick"));
}

TEST_F(BallPage, DocksAsAHalfDiscAtEachEdge) {
    Feed(55, 0, 0);
    // The edges are numbered 0 left, 1 top, 2 right, 3 bottom. The ball covers x 140 to 200 and y
    // 50 to 110, and docking keeps the half at the named edge: at the left (150, 80) stays, (190,
    // 80) disappears, and (138, 80) lies just outside the ball.
    const struct {
        int edge;
        POINT inside, outside, beyond;
        const char* shot;
    } cases[] = {
        {0, {150, 80}, {190, 80}, {138, 80}, "docked_left"},
        {1, {170, 60}, {170, 100}, {170, 48}, "docked_top"},
        {2, {190, 80}, {150, 80}, {202, 80}, "docked_right"},
        {3, {170, 100}, {170, 60}, {170, 112}, "docked_bottom"},
    };
    for (const auto& c : cases) {
        // Empties the record for each edge, so that the counts and the first entry belong to this
        // docking alone.
        win.calls.clear();
        CallScriptInt(Vm(), L"SqShrink", c.edge);
        EXPECT_EQ(win.Calls(L"cppresetwndpos").size(), 1u);
        const std::vector<std::wstring> expected{L"CppNotifyStatus(ShrinkHide)",
                                                 L"CppNotifyStatus(setIsAutoShrinking,false)"};
        EXPECT_EQ(win.Calls(L"CppNotifyStatus"), expected) << c.shot;
        EXPECT_EQ(win.calls.front(), L"cppresetwndpos") << "back inside the work area first";
        EXPECT_TRUE(ReadBool(L"SqIsShrinkImgShow"));
        const Frame f = Draw();
        Shot(f, c.shot);
        EXPECT_EQ(f.Alpha(c.inside.x, c.inside.y), 255u) << c.shot;
        EXPECT_EQ(f.Alpha(c.outside.x, c.outside.y), 0u) << c.shot;
        EXPECT_EQ(f.Alpha(c.beyond.x, c.beyond.y), 0u) << "nothing past the edge " << c.shot;
        CallScript(Vm(), L"SqRestore");
        EXPECT_EQ(win.Calls(L"CppNotifyStatus").back(), L"CppNotifyStatus(ShrinkRestore)");
        EXPECT_TRUE(win.Called(L"CppNotifyShrinkRestore"));
        EXPECT_FALSE(ReadBool(L"SqIsShrinkImgShow"));
        // The point that was cut away while docked must be covered again.
        EXPECT_EQ(Draw().Alpha(c.outside.x, c.outside.y), 255u) << "the whole ball again";
    }
    // A restore while not docked, at almost every mouse leave, tells nothing.
    win.calls.clear();
    CallScript(Vm(), L"SqRestore");
    EXPECT_TRUE(win.calls.empty());
}

TEST_F(BallPage, PreviewsTheEdgeWhileDragging) {
    const Frame before = Draw();
    CallScriptInt(Vm(), L"SqLevel", 2);
    const Frame preview = Draw();
    Shot(preview, "level_preview_right");
    // The preview is a mark in the accent colour just right of the ball, in columns 200 to 209.
    // Level -1 takes it away again.
    EXPECT_GT(preview.Near(kAccent, 200, 50, 210, 110), 40);
    EXPECT_EQ(before.Near(kAccent, 200, 50, 210, 110), 0);
    CallScriptInt(Vm(), L"SqLevel", -1);
    EXPECT_EQ(Draw().Near(kAccent, 200, 50, 210, 110), 0);
}

TEST_F(BallPage, HoveringADockedBallRestoresItAfterTheWindowsDelay) {
    CallScriptInt(Vm(), L"SqShrink", 0);
    win.calls.clear();
    // The page asks for the delay when the mouse comes in. The leave that follows must cancel this
    // wait of 150 ms; the next one runs for 60 ms.
    win.restoreMs = 150;
    CallScript(Vm(), L"SqNotifyMouseMove");
    CallScript(Vm(), L"SqNotifyMouseLeave");
    win.restoreMs = 60;
    CallScript(Vm(), L"SqNotifyMouseMove");
    // A second move during the wait must not start another one; the count of two restores further
    // down would be exceeded.
    CallScript(Vm(), L"SqNotifyMouseMove");
    ASSERT_TRUE(PumpUntil([&] { return win.Called(L"CppNotifyStatus(ShrinkRestore)"); }));
    // The first wait was cancelled: give it the time it would have needed, and more.
    win.calls.push_back(L"mark");
    CallScriptInt(Vm(), L"SqShrink", 0);
    // Longer than the first wait of 150 ms, so if that one were still running it would fire within
    // this time and add a restore too many.
    win.restoreMs = 400;
    CallScript(Vm(), L"SqNotifyMouseMove");
    ASSERT_TRUE(PumpUntil([&] { return win.Calls(L"CppNotifyStatus(ShrinkRestore)").size() == 2; }));
    EXPECT_EQ(win.Calls(L"CppNotifyStatus(onRestorePopShortDistance)").size(), 2u);
    const auto status = win.Calls(L"CppNotifyStatus");
    EXPECT_EQ(
        std::vector<std::wstring>(status.begin(), status.begin() + 2),
        (std::vector<std::wstring>{L"CppNotifyStatus(onRestorePopShortDistance)", L"CppNotifyStatus(ShrinkRestore)"}))
        << "the window starts its auto-shrink while it still sees the ball docked";
}

TEST_F(BallPage, TakesItsLookFromTheSkin) {
    // "snet": the slim speed bar and its paddings.
    NotifyScriptSkinChanged(Vm(), L"snet", 1);
    // The paddings leave 300 - 94 - 55 = 151 pixels across and 200 - 113 - 68 = 19 down, so the
    // bar fills (94, 113) to (245, 132). That is why (170, 122) is opaque and (170, 60) empty.
    EXPECT_TRUE(win.Called(L"CppUpdatePadding(94,113,55,68)"));
    EXPECT_EQ(CallScriptReadInt(Vm(), L"SFGetSkinPaddingLeft"), 94);
    EXPECT_EQ(CallScriptReadInt(Vm(), L"SFGetSkinPaddingTop"), 113);
    EXPECT_EQ(CallScriptReadInt(Vm(), L"SFGetSkinPaddingRight"), 55);
    EXPECT_EQ(CallScriptReadInt(Vm(), L"SFGetSkinPaddingBottom"), 68);
    Feed(63, 2.0f, 2048.0f);
    Frame f = Draw();
    Shot(f, "skin_snet");
    EXPECT_EQ(f.Alpha(170, 60), 0u) << "no ball above the bar";
    EXPECT_EQ(f.Alpha(170, 122), 255u) << "the bar";

    // A skin that draws its own ball, with the load in its text.
    test::ScratchFolder folder;
    const std::wstring script = folder.Put(
        L"script.svg",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" "
        "height=\"80\">"
        "<circle cx=\"40\" cy=\"40\" r=\"39\" fill=\"#E5484D\"/>"
        "<text id=\"load\" x=\"40\" y=\"46\" text-anchor=\"middle\" font-size=\"15\" fill=\"#FFFFFF\">0%</text></svg>");
    // The path is the answer to CppGetCurrentSkinScript, so it has to be in place before the skin
    // change is announced.
    win.skinScript = script;
    NotifyScriptSkinChanged(Vm(), L"glacier", 1);
    Feed(20, 0, 0);
    f = Draw();
    Shot(f, "skin_package");
    EXPECT_GT(f.Near(kRed, 140, 50, 200, 110), 1500) << "the skin's ball";
    // Back to 140 from the bar's 94: the skin's ball stands where the built-in one does, and the
    // window places itself by this number.
    EXPECT_EQ(CallScriptReadInt(Vm(), L"SFGetSkinPaddingLeft"), 140);

    // A skin that gives no look keeps the built-in one.
    win.skinScript.clear();
    win.colour = 1;
    NotifyScriptSkinChanged(Vm(), L"winter", 1);
    Feed(50, 0, 0);
    f = Draw();
    EXPECT_LT(f.Near(kRed, 140, 50, 200, 110), 30);
    EXPECT_GT(f.Near(kGreen, 140, 50, 200, 110), 300);
}

TEST_F(BallPage, ASkinWhoseScriptFailsLeavesTheBuiltInLook) {
    test::ScratchFolder folder;
    // The red disc comes before the faulty script in the file. If the page kept what had loaded up
    // to the error, the red would show.
    const std::string ball =
        "<circle cx=\"40\" cy=\"40\" r=\"39\" fill=\"#E5484D\"/>"
        "<text id=\"load\" x=\"40\" y=\"46\" text-anchor=\"middle\" font-size=\"15\">0%</text>";
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        {"a script that throws", "<script>throw \"broken\";</script>"},
        {"a script that does not compile", "<script>function (</script>"},
        {"a missing include", "<script href=\"res:///no_such_skin_part.nut\"/>"},
    };
    for (const auto& c : cases) {
        win.skinScript =
            folder.Put(L"script.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"80\">" + ball +
                                          c.script + "</svg>");
        win.colour = 1;
        NotifyScriptSkinChanged(Vm(), L"broken", 1);
        Feed(50, 0, 0);
        const Frame f = Draw();
        EXPECT_LT(f.Near(kRed, 140, 50, 200, 110), 30) << c.what;
        EXPECT_GT(f.Near(kGreen, 140, 50, 200, 110), 300) << c.what << ": the built-in ball";
        EXPECT_FALSE(win.errors.empty()) << c.what << ": the error is reported";
        // These errors are expected; left in the list they would fail the test in TearDown.
        win.errors.clear();
        // Returns to the built-in look so that the next case starts from the same state.
        NotifyScriptSkinChanged(Vm(), L"default", 1);
    }
}

TEST_F(BallPage, GrowsInGameModeUntilTheNextSkinChange) {
    // x = 137 lies left of the normal ball, which begins at 140, but inside the enlarged one,
    // which begins at 135. The one pixel tells the two sizes apart.
    EXPECT_EQ(Draw().Alpha(137, 80), 0u);
    CallScript(Vm(), L"SvgInGameMode");
    CallScriptIntInt(Vm(), L"SwitchTable", 4, -1);
    const Frame f = Draw();
    Shot(f, "game_mode");
    EXPECT_EQ(f.Alpha(137, 80), 255u) << "70 x 70 at (135, 45)";
    EXPECT_GT(f.Near(kAccent, 185, 45, 205, 65), 20) << "the game mark";
    EXPECT_EQ(CallScriptReadInt(Vm(), L"SFGetSkinPaddingLeft"), 135);
    // Docked, the bigger ball is cut at its own edge.
    CallScriptInt(Vm(), L"SqShrink", 0);
    const Frame docked = Draw();
    Shot(docked, "game_mode_docked_left");
    EXPECT_EQ(docked.Alpha(137, 80), 255u);
    EXPECT_EQ(docked.Alpha(134, 80), 0u);
    // The enlarged ball is cut at its middle, x = 170, so 175 is already empty, while 134 lies
    // outside its left edge.
    EXPECT_EQ(docked.Alpha(175, 80), 0u);
    CallScript(Vm(), L"SqRestore");
    NotifyScriptSkinChanged(Vm(), L"default", 1);
    EXPECT_EQ(Draw().Alpha(137, 80), 0u);
}

TEST_F(BallPage, ShowsItsMarksAndFades) {
    // Set before the calls below, since the page gets this state by asking CppGetIsUpLoading.
    win.uploading = 1;
    CallScriptBool(Vm(), L"SqSetBallSpecialModel", true);
    CallScriptInt(Vm(), L"SqUpdataBattery", 15);
    CallScriptInt(Vm(), L"SqSetStatus", 0);
    Frame f = Draw();
    Shot(f, "marks");
    // Each mark has its own corner of the ball's square, so the boxes do not overlap: warning top
    // left, upload bottom right, battery bottom left.
    EXPECT_GT(f.Near(kRed, 140, 50, 160, 70), 20) << "warning";
    EXPECT_GT(f.Near(kAccent, 180, 90, 200, 110), 20) << "upload";
    EXPECT_GT(f.Near(kAmber, 140, 90, 160, 110), 3) << "low battery";
    CallScriptFloat(Vm(), L"SqSetFadeOpacity", 0.5f);
    f = Draw();
    // Half of 255 is 127.5; the tolerance of 3 leaves room for rounding when the page is blended.
    EXPECT_NEAR(int(f.Alpha(170, 80)), 128, 3);
}

TEST_F(BallPage, HoveringOpensNoPanelUnlessAsked) {
    // The first hover happens before hovering may open the panel: it draws the ring but must not
    // start the wait. Had it done so, the list below would hold two calls.
    CallScript(Vm(), L"SFSetHoverState");
    EXPECT_GT(Draw().Near(kAccent, 138, 48, 202, 112), 40) << "the hover ring";
    CallScript(Vm(), L"SFRestoreHoverState");
    CallScriptInt(Vm(), L"SqSetCanShowBigWndWherHover", 1);
    CallScript(Vm(), L"SFSetHoverState");
    ASSERT_TRUE(PumpUntil([&] { return !win.Calls(L"CppOnMouseHoveTimeOut").empty(); }));
    EXPECT_EQ(win.Calls(L"CppOnMouseHoveTimeOut"), std::vector<std::wstring>{L"CppOnMouseHoveTimeOut(0,nettab)"})
        << "once, and not for the first hover";
    EXPECT_GT(Draw().Near(kAccent, 138, 48, 202, 112), 40);
    CallScript(Vm(), L"SFRestoreHoverState");
    // The box is two pixels wider than the ball on each side to take in the ring, and nothing of
    // it may remain after the hover.
    EXPECT_EQ(Draw().Near(kAccent, 138, 48, 202, 112), 0);
}

}  // namespace
