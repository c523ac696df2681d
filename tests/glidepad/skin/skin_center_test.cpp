// The skin centre: its decisions by table, and its page over a skin manager of a scratch folder,
// picking skins and looks as the user's clicks do.
#include "common/image_encoder.h"
#include "glidepad/k_skin_center.h"

#include "common/disc_coverage.h"
#include "common/gdiplus.h"
#include "common/glidepad_settings.h"
#include "common/handle.h"
#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "glidepad/skin_center_rules.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "skin_fixture.h"
#include "support/package_writer.h"
#include "support/page_pump.h"
#include "support/page_shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

using namespace std::string_literals;

using skin_test::SkinFolder;

namespace {

using rz::test::PumpUntil;

constexpr int kLongAgo = 1000;
constexpr int kFarAhead = 2000000000;

TEST(SkinCenterRules, OpensAboveTheBallInsideTheWorkArea) {
    // The numbers follow from a window 600 wide and 290 high with a gap of 3. The first ball's
    // middle is 930, so x is 930 - 300 = 630 and y is 500 - 3 - 290 = 207. At the right side x
    // stops at 1920 - 3 - 600 = 1317. A ball at 100 leaves no room above, so y becomes 160 + 3 =
    // 163.
    const RECT work{0, 0, 1920, 1040};
    const struct {
        const char* what;
        RECT ball;
        POINT at;
    } cases[] = {
        {"centred above", {900, 500, 960, 560}, {630, 207}},
        {"kept off the right side", {1850, 500, 1910, 560}, {1317, 207}},
        {"kept off the left side", {0, 500, 60, 560}, {3, 207}},
        {"below when no room above", {900, 100, 960, 160}, {630, 163}},
    };
    for (const auto& c : cases) {
        const POINT at = skin_center::PlaceNearBall(c.ball, work);
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
    }
}

TEST(SkinCenterRules, ListsTheBuiltInLooksAndDearFirst) {
    // "Dear" is put third in the list, so its move to second place among the tiles cannot come
    // from the input order. "default" stays a tile of its own beside "defaultball".
    std::vector<FloatSkinInfo> listed(4);
    listed[0].id = L"default";
    listed[1].id = L"glacier";
    listed[2].id = L"Dear";
    listed[3].id = L"plain";
    std::vector<std::wstring> ids, tips;
    for (const auto& tile : skin_center::SkinTiles(listed)) {
        ids.push_back(tile.id);
        tips.push_back(tile.tiptext);
    }
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"defaultball", L"Dear", L"snet", L"weatherball", L"singleball",
                                              L"default", L"glacier", L"plain"}));
    EXPECT_EQ(tips[3], L"天气");
}

TEST(SkinCenterRules, ReadsTileNamesAndKeepsIdsOutOfPaths) {
    // The look is whatever stands before "Shrink": nothing at all when the item begins with it,
    // and the whole item when it does not occur.
    const struct {
        const wchar_t* item;
        const wchar_t* look;
    } looks[] = {{L"wendujiShrink", L"wenduji"}, {L"ShrinkWenduji", L""}, {L"plain", L"plain"}};
    for (const auto& c : looks) EXPECT_EQ(skin_center::ShrinkLookOfItem(c.item), c.look) << rz::WideToUtf8(c.item);

    // The part after the underscore is the state of the picture. Without an underscore the state
    // is empty and the whole name is the skin.
    EXPECT_EQ(skin_center::SplitAnimName(L"wtpic:///glacier_hover"), std::make_pair(L"glacier"s, L"hover"s));
    EXPECT_EQ(skin_center::SplitAnimName(L"wtpic:///glacier"), std::make_pair(L"glacier"s, L""s));
    // A parent path, a plain separator and a drive colon are refused alike, and no picture address
    // is formed from them even when the picture is said to exist.
    for (const wchar_t* id : {L"..\\..\\evil", L"a/b", L"C:evil"}) {
        EXPECT_FALSE(skin_center::IsPlainSkinId(id)) << rz::WideToUtf8(id);
        EXPECT_EQ(skin_center::SkinPictureUrl(id, L"C:\\icon.png", true), L"") << rz::WideToUtf8(id);
    }
    // snet takes its picture from the resources and needs no file, unless the last argument turns
    // that off. glacier depends on its file, so the address is empty when the file is said to be
    // absent.
    EXPECT_EQ(skin_center::SkinPictureUrl(L"snet", L"", false), L"res:///skincenter_snet_0.png");
    EXPECT_EQ(skin_center::SkinPictureUrl(L"snet", L"", false, false), L"");
    EXPECT_EQ(skin_center::SkinPictureUrl(L"glacier", L"C:\\g.png", true), L"file:///C:\\g.png");
    EXPECT_EQ(skin_center::SkinPictureUrl(L"glacier", L"C:\\g.png", false), L"");

    // What the ball shows matters only while the history names "default": 16 then marks
    // weatherball, but with glacier the same 16 still marks glacier.
    const struct {
        const wchar_t* history;
        int option;
        const wchar_t* tile;
    } current[] = {{L"default", 16, L"weatherball"},
                   {L"default", 3, L"defaultball"},
                   {L"default", 17, L"singleball"},
                   {L"glacier", 16, L"glacier"}};
    for (const auto& c : current) EXPECT_EQ(skin_center::CurrentTileId(c.history, c.option), c.tile) << c.option;

    // The flag comes first: when it is false the code is 0 even for a named look. When it is true,
    // "default" gives 1 and wenduji 2.
    EXPECT_EQ(skin_center::SideSkinCode(L"default", true), 1);
    EXPECT_EQ(skin_center::SideSkinCode(L"wenduji", true), 2);
    EXPECT_EQ(skin_center::SideSkinCode(L"wenduji", false), 0);
}

// A skin's tile picture: a disc in the skin's own colour, its edge anti-aliased as a drawn skin
// picture is. GDI+ fills shapes without anti-aliasing on some systems, so each pixel takes the
// share of its samples that the disc covers.
bool WriteIcon(const std::wstring& path, Gdiplus::ARGB colour) {
    constexpr int kSize = 56;
    // The centre is 28 and the radius 26, which leaves a clear border of 2 pixels on each side so
    // that the soft edge is not cut off.
    constexpr double kCentre = kSize / 2.0, kRadius = 26.0;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool saved = false;
    {
        // The bitmap lives in an inner block because it must be destroyed before GdiplusShutdown;
        // GDI+ objects may not outlive the library's session.
        Gdiplus::Bitmap icon(kSize, kSize, PixelFormat32bppARGB);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int inside = rz::DiscCoverage(x, y, kCentre, kCentre, kRadius);
                // The share of covered samples scales the alpha: an opaque colour with half its
                // samples inside gives 255 / 2 = 127, rounded down. The colour itself stays the
                // same, so the edge fades without darkening.
                const auto alpha = BYTE((colour >> 24) * inside / rz::kDiscSamples);
                icon.SetPixel(x, y, Gdiplus::Color((Gdiplus::ARGB(alpha) << 24) | (colour & 0xFFFFFFu)));
            }
        CLSID png{};
        saved = rz::FindPngEncoder(png) && icon.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

// Stands in for the ball. Its fixed rectangle lets the centre place its window, and its counters
// show what the centre asked of it.
class FakeOwner final : public ISkinCenterOwner {
public:
    RECT GetContentRect() override { return {900, 500, 960, 560}; }
    void MarkSkinChanged() override { ++changed; }
    void EnableShrink(int enable, const wchar_t* reason) override {
        // The flag and the reason are joined in one string, so a single comparison checks both
        // along with the order of the calls.
        shrink.push_back(std::to_wstring(enable) + L":" + reason);
    }
    int changed = 0;
    std::vector<std::wstring> shrink;
};

class ResSink final : public IXrResSink {
public:
    // Appends, so a resource that is delivered in several writes still comes out whole.
    void Write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
    std::string bytes;
};

class SkinCenterPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        // The engine is prepared for the thread that calls this, so it has to be the thread on
        // which the tests then make their pages.
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    void SetUp() override {
        std::vector<SkinFolder::Listed> listed;
        uint32_t colour = 0;
        const std::wstring icons = folder.skinDir() + L"skinicon\\";
        ASSERT_TRUE(rz::CreateDirectoryTree(icons));
        // Seven skins and the four built-in looks make more tiles than the page shows at once,
        // which the wheel test needs in order to scroll.
        for (const wchar_t* name : {L"glacier", L"s1", L"s2", L"s3", L"s4", L"s5", L"s6"}) {
            ASSERT_TRUE(folder.AddPackage(name, "[common]\r\nname=x\r\n"));
            listed.push_back({name, name, kLongAgo, kFarAhead});
            // Each icon gets its own colour. For the seventh the sum is 0x3BA0F2 + 6 * 0x1F3311 =
            // 0xF6D358, still within 24 bits; an eighth would run past them and its red would
            // wrap.
            ASSERT_TRUE(WriteIcon(icons + name + L"_skin_imgex.png", 0xFF000000u | (0x3BA0F2u + 0x1F3311u * colour++)));
        }
        ASSERT_TRUE(folder.WriteConfig(listed));
        // Only glacier gets an animation file, which is why s1 can serve as the skin without one.
        ASSERT_TRUE(rz::test::WritePackage(icons + L"glacier.anim", {{L"hover", "frame bytes"}}));
        ASSERT_EQ(manager.Start(), 1);
        // This setting is read without naming the scratch folder, and the tests change it by
        // picking tiles, so TearDown has to put it back.
        savedOption = rz::GetBallShowOption();
        centre.SetOwner(&owner);
        ASSERT_TRUE(centre.EnsureWindow());
        // The page becomes ready through messages. Script calls made before that would find no
        // loaded page.
        ASSERT_TRUE(PumpUntil([&] { return centre.IsPageReady(); }));
    }
    void TearDown() override {
        rz::SetBallShowOption(savedOption);
        // The centre goes first and its left-over messages are pumped, because it still holds a
        // pointer to the manager that is stopped last.
        centre.Destroy();
        PumpUntil([] { return true; });
        manager.Stop();
    }

    // A global of the page as an integer.
    SQInteger ReadGlobal(const wchar_t* name) {
        HSQUIRRELVM vm = centre.GetVM();
        // The stack height is remembered and restored on both paths, so a read leaves nothing
        // behind on the page's stack. A global that does not exist gives -1.
        const SQInteger top = rz::xr::GetTop(vm);
        rz::xr::PushRootTable(vm);
        rz::xr::PushString(vm, name);
        SQInteger value = -1;
        if (SQ_SUCCEEDED(rz::xr::SqGetFromTop(vm))) value = rz::xr::ArgInt(vm, -1, -1);
        rz::xr::SetTop(vm, top);
        return value;
    }

    // With KGP_BALL_SHOTS naming a folder, the page over a desktop colour goes there as NAME.png.
    void Shot(const char* name) {
        if (!rz::test::PageShotsWanted()) return;
        PumpUntil([] { return true; });
        rz::test::SavePageShot(centre.GetPage(), skin_center::kWidth, skin_center::kHeight, rz::Utf8ToWide(name));
    }

    void Pick(int tile) {
        // Calls the page's own function, so a choice takes the same way from script to manager as
        // a click. The pump afterwards lets posted work finish before the test looks.
        rz::CallScriptInt(centre.GetVM(), L"PickTile", tile);
        PumpUntil([] { return true; });
    }

    SkinFolder folder;
    KFloatSkinMgr manager{folder.moduleDir()};
    KShrinWelkery shrink{folder.moduleDir()};
    // Declared after the manager and the looks it refers to, so it is destroyed before them.
    KSkinCenter centre{&manager, shrink, folder.moduleDir()};
    FakeOwner owner;
    // TearDown runs even when SetUp stops early; this value is then written back if the real one
    // was never read.
    int savedOption = 3;
};

}  // namespace

TEST_F(SkinCenterPage, PicksAListedSkinAndRecordsIt) {
    // Tiles: defaultball, snet, weatherball, singleball, then the listed skins with a picture.
    Pick(4);
    FloatSkinInfo current;
    // One pick has to show in the manager, in user.ini and in the centre's own mark, and the owner
    // must be told exactly once.
    manager.GetCurrentSkin(current);
    EXPECT_EQ(current.id, L"glacier");
    EXPECT_EQ(folder.UserIniValue(L"history2", L"item0"), L"glacier");
    EXPECT_EQ(centre.GetCurrentSkinId(), L"glacier");
    EXPECT_TRUE(centre.IsSkinChanged());
    EXPECT_EQ(owner.changed, 1);
    Shot("skincenter_skins");
}

TEST_F(SkinCenterPage, TheBuiltInLooksSetTheDefaultSkinAndWhatTheBallShows) {
    const struct {
        int tile;
        int option;
        const wchar_t* marked;
    } cases[] = {{2, 16, L"weatherball"}, {3, 17, L"singleball"}, {0, 3, L"defaultball"}};
    for (const auto& c : cases) {
        // Going to glacier first makes sure that the next pick really has to return to "default"
        // and does not just find it there.
        Pick(4);
        Pick(c.tile);
        FloatSkinInfo current;
        manager.GetCurrentSkin(current);
        EXPECT_EQ(current.id, L"default") << c.option;
        EXPECT_EQ(rz::GetBallShowOption(), c.option);
        EXPECT_EQ(centre.GetCurrentSkinId(), c.marked);
    }
    // snet differs from the three looks above: it becomes the manager's current skin itself
    // instead of a way of showing "default".
    Pick(1);
    FloatSkinInfo current;
    manager.GetCurrentSkin(current);
    EXPECT_EQ(current.id, L"snet");
}

TEST_F(SkinCenterPage, ScrollsByRowsWithTheWheel) {
    const HWND window = centre.GetHwnd();
    // The eleven tiles allow one step down. The second turn down stays at row 1 and the second
    // turn up stays at row 0, so both ends are held.
    const struct {
        short delta;
        SQInteger row;
    } turns[] = {{-WHEEL_DELTA, 1}, {-WHEEL_DELTA, 1}, {WHEEL_DELTA, 0}, {WHEEL_DELTA, 0}};
    for (const auto& t : turns) {
        ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, t.delta), 0);
        EXPECT_EQ(ReadGlobal(L"firstRow"), t.row) << t.delta;
        if (t.row == 1) Shot("skincenter_scrolled");
    }
}

TEST_F(SkinCenterPage, ServesAnimationFramesOnlyForPlainSkinIds) {
    ResSink frame;
    EXPECT_EQ(centre.OnLoadRes(centre.GetPage(), L"wtpic:///glacier_hover", &frame), 0);
    EXPECT_EQ(frame.bytes, "frame bytes");
    ResSink escaped;
    // This path leads back to the very animation file served above, so the refusal comes from the
    // shape of the id and not from a missing file.
    EXPECT_EQ(centre.OnLoadRes(centre.GetPage(), L"wtpic:///..\\skinicon\\glacier_hover", &escaped), -1);
    EXPECT_TRUE(escaped.bytes.empty());
    EXPECT_TRUE(centre.IsCanShowAnim(L"glacier"));
    // snet may be animated although the folder has no animation file for it.
    EXPECT_TRUE(centre.IsCanShowAnim(L"snet"));
    EXPECT_FALSE(centre.IsCanShowAnim(L"s1"));
    EXPECT_FALSE(centre.IsCanShowAnim(L"..\\skinicon\\glacier"));
}

TEST_F(SkinCenterPage, BlocksDockingWhileOpenAndLiftsItWhenClosed) {
    rz::CallScriptInt(centre.GetVM(), L"SelectTab", 1);
    rz::CallScriptInt(centre.GetVM(), L"SelectTab", 2);
    Shot("skincenter_docked_looks");
    centre.Close();
    // Close need not destroy the window at once, so the test pumps until the handle is gone before
    // it reads the owner's record.
    ASSERT_TRUE(PumpUntil([&] { return !centre.GetHwnd(); }));
    // The 0 dates from opening the window in SetUp and the 1 from closing it. Changing tabs in
    // between must add nothing.
    EXPECT_EQ(owner.shrink, (std::vector<std::wstring>{L"0:change_skin", L"1:change_skin"}));
}

namespace {

// A page window that wears docked looks, as the ball does.
class LookPage final : public rz::KXrWin, public KShrinkSkin<LookPage> {
public:
    explicit LookPage(KShrinWelkery& looks) : KShrinkSkin<LookPage>(looks) {}
    using rz::KXrWin::GetHwnd;
    // Adds the look's functions to those of the base, so that they exist when the page's script
    // calls them.
    void RegisterScriptFunctions(HSQUIRRELVM vm) override {
        KXrWin::RegisterScriptFunctions(vm);
        RegisterNatives(vm);
    }
    void OnPageReady() override { ready = true; }
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        // The script runs while the page loads and keeps both answers in globals, where the test
        // can read them once the page is ready.
        static constexpr char kPage[] =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"60\"><script><![CDATA["
            " ::script <- CppGetSkinScript(); ::control <- CppGetSkinControl(); ]]></script></svg>";
        if (std::wstring_view(url) != L"res:///look.svg") return KXrWin::OnLoadRes(page, url, sink);
        // The size leaves out the literal's terminating zero, which is not part of the document.
        sink->Write(kPage, sizeof(kPage) - 1);
        return 0;
    }
    [[nodiscard]] std::wstring Global(const wchar_t* name) {
        const SQInteger top = rz::xr::GetTop(m_hVM);
        rz::xr::PushRootTable(m_hVM);
        rz::xr::PushString(m_hVM, name);
        // "?" marks a global that was never set, which keeps it apart from one that holds an empty
        // string.
        std::wstring value = L"?";
        if (SQ_SUCCEEDED(rz::xr::SqGetFromTop(m_hVM))) value = rz::xr::ArgString(m_hVM, -1);
        rz::xr::SetTop(m_hVM, top);
        return value;
    }
    bool ready = false;
};

}  // namespace

TEST(DockedLookNatives, GiveTheLooksPageScriptAndNothingForAMissingStream) {
    ASSERT_TRUE(rz::LoadXrEngine());
    rz::KXrEngineApi::Instance().XrInitThread();
    SkinFolder folder;
    KIniFile config;
    config.SetString(L"skin_item", L"item0", L"default");
    config.SetString(L"skin_item", L"item1", L"wenduji");
    ASSERT_TRUE(config.SaveFile((folder.skinDir() + L"shrink_skin_config.ini").c_str(), rz::ini::kIniUtf16));
    // The package has a script stream and no control stream, so one load covers both the found and
    // the missing case.
    ASSERT_TRUE(rz::test::WritePackage(folder.skinDir() + L"wenduji.skin", {{L"Script.svg", "<g id=\"look\"/>"}}));
    KShrinWelkery looks(folder.moduleDir());
    // Has to come before the page loads, because the page asks for the look's script just once,
    // while loading.
    looks.SetCurrentSkin(L"wenduji");
    ASSERT_EQ(looks.GetCurrentSkin(), L"wenduji");

    LookPage page(looks);
    const RECT rect{0, 0, 60, 60};
    ASSERT_EQ(page.Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, rect, 0, 0), 0);
    page.LoadPage(L"res:///look.svg");
    ASSERT_TRUE(PumpUntil([&] { return page.ready; }));
    EXPECT_EQ(page.Global(L"script"), L"<g id=\"look\"/>");
    // Empty and not "?": the native was called and answered with an empty string, so a look
    // without this stream does not break the page's script.
    EXPECT_EQ(page.Global(L"control"), L"");
    page.Destroy();
    // Lets the messages left by the destroyed window run out while the page object still exists.
    PumpUntil([] { return true; });
}
