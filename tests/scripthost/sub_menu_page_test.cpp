// The sub-menu page beside the ball's right-click menu, from the module's resources: each of its
// two menus hands the item of the row clicked to the window, and the opacity menu marks the one
// in use.
#include "common/handle.h"
#include "scripthost/kxr_win.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include "support/page_click.h"
#include "support/page_pump.h"
#include "support/page_shot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace rz;

namespace {

using rz::test::PumpUntil;

const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

// The window, the bitmap that Draw makes and the row stride of the pixel indices all take their
// size from these two.
constexpr int kWidth = 120, kHeight = 180;

class SubMenuWin : public KXrWin {
public:
    std::vector<int> items;
    std::vector<std::wstring> errors;
    bool ready = false;

    // The page's error callback is a plain function, so it is registered with this object as its
    // user pointer; Error casts that back to reach `errors`.
    int LoadPage(const wchar_t* url) override {
        KXrWin::LoadPage(url);
        Api().XrRegisterError(m_pPage, &SubMenuWin::Error, this);
        return 0;
    }
    void OnPageReady() override { ready = true; }
    void RegisterScriptFunctions(HSQUIRRELVM vm) override {
        KXrWin::RegisterScriptFunctions(vm);
        Api().SbuRegisterGlobalFunc(vm, &SubMenuWin::OnMenuItem, L"cpp_OnMenuItem");
    }

private:
    // Squirrel keeps the call's `this` at stack position 1, so the script's first argument, the
    // item number, is read at 2. The window is looked up from the VM because a native function has
    // no object of its own, and a call with no window behind it is dropped. Returning 0 tells
    // Squirrel that there is no result.
    static SQInteger OnMenuItem(HSQUIRRELVM v) {
        if (auto* self = static_cast<SubMenuWin*>(XrWinOf(v))) self->items.push_back(int(xr::ArgInt(v, 2)));
        return 0;
    }
    static int XR_CALL Error(void* user, HSQUIRRELVM, const wchar_t* kind, intptr_t, intptr_t, intptr_t, intptr_t) {
        static_cast<SubMenuWin*>(user)->errors.emplace_back(kind);
        return 0;
    }
};

// The page as drawn, premultiplied 0xAARRGGBB.
std::vector<uint32_t> Draw(SubMenuWin& win) {
    PumpUntil([] { return true; });
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down, so pixel (x, y) is at y * kWidth +
    // x. With 32 bits a pixel the rows need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    // Without a bitmap the result is all zeros, which fails the opacity checks of the callers
    // instead of reading through a null pointer.
    if (!target) return pixels;
    SelectedObject selected(dc.get(), target.get());
    const RECT client{0, 0, kWidth, kHeight};
    Api().XrCopyMemoryDC(win.GetPage(), dc.get(), &client);
    const auto* px = static_cast<const uint32_t*>(bits);
    // The bits belong to the bitmap, which is freed on return, so the caller gets a copy.
    pixels.assign(px, px + pixels.size());
    return pixels;
}

// Accent-blue pixels where a row keeps its check.
int MarkPixels(const std::vector<uint32_t>& pixels, int rowCentre) {
    // The band is 16 rows high and 18 columns wide. For the first row, centred at 45, it covers y
    // 37 to 52 and x 88 to 105, and it stays clear of the neighbour centred at 69.
    int count = 0;
    for (int y = rowCentre - 8; y < rowCentre + 8; ++y)
        for (int x = 88; x < 106; ++x) {
            // Blue is the low byte and red is bits 16 to 23. A pixel such as 0xFF3BA0F2 counts,
            // while white has too much red and dark text too little blue.
            const uint32_t p = pixels[size_t(y) * kWidth + x];
            count += (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x90;
        }
    return count;
}

using rz::test::Click;

class SubMenuPage : public ::testing::Test {
protected:
    // The engine is loaded once for the suite, and its thread set up on the thread that later
    // creates the windows.
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        Api().XrInitThread();
    }
    void SetUp() override {
        const RECT r{300, 200, 300 + kWidth, 200 + kHeight};
        ASSERT_EQ(win.Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, r, 0, 0), 0);
        win.LoadPage(L"res:///floatSubMenu2.svg");
        win.ShowWindow(TRUE);
        // The tests call the page's script functions straight away, so each waits here until
        // OnPageReady has run.
        ASSERT_TRUE(PumpUntil([&] { return win.ready; }));
    }
    void TearDown() override {
        // A script error has no effect on the clicks or pixels by itself, so each one collected is
        // turned into a failure of the test that raised it.
        for (const auto& e : win.errors) ADD_FAILURE() << std::string(e.begin(), e.end());
        win.Destroy();
        PumpUntil([] { return true; });
    }
    SubMenuWin win;
};

TEST_F(SubMenuPage, OffersTheFiveOpacitiesWithTheOneInUseMarked) {
    // Rows of 24 pixels below a title, centred at 45, 69, ...
    for (int mode : {1, 3, 5}) {
        CallScriptInt(win.GetVM(), L"InitChangeOpacityMenu", mode);
        const std::vector<uint32_t> pixels = Draw(win);
        if (mode == 3) rz::test::SavePageShot(win.GetPage(), kWidth, kHeight, L"sub_menu_opacity");
        EXPECT_EQ(pixels[size_t(100) * kWidth + 60] >> 24, 0xFFu) << "the card is opaque";
        for (int row = 0; row < 5; ++row) {
            // The centres are 45, 69, 93, 117 and 141, and mode 1 marks the first of them.
            const int marked = MarkPixels(pixels, 45 + 24 * row);
            if (row == mode - 1)
                EXPECT_GT(marked, 6) << "mode " << mode << " row " << row;
            else
                EXPECT_EQ(marked, 0) << "mode " << mode << " row " << row;
        }
    }
    for (int row = 0; row < 5; ++row) Click(win.GetHwnd(), 60, 45 + 24 * row);
    // Comparing the whole list catches a click that is lost, sent twice or handed to another row.
    EXPECT_EQ(win.items, (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(SubMenuPage, OffersTheCloseAndShowOptionsInTheirOrder) {
    CallScriptInt(win.GetVM(), L"InitSetTailMenu", 3);
    const std::vector<uint32_t> pixels = Draw(win);
    rz::test::SavePageShot(win.GetPage(), kWidth, kHeight, L"sub_menu_tail");
    EXPECT_EQ(pixels[size_t(100) * kWidth + 60] >> 24, 0xFFu) << "the card is opaque";
    // Two close rows, a gap with a line, then the three things the ball can show.
    for (int y : {19, 43, 76, 100, 124}) Click(win.GetHwnd(), 60, y);
    // This click falls in the gap between the rows at 43 and 76. The list below has five items for
    // six clicks, so it must add nothing.
    Click(win.GetHwnd(), 60, 59);
    EXPECT_EQ(win.items, (std::vector<int>{1, 2, 3, 16, 17}));
}

}  // namespace
