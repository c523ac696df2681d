/*
 * Checks the memory tips in two layers. The first tests call plain functions for size texts, end
 * codes, window placement and picture parts with tables of inputs and results. The window tests
 * then open real tips on the script engine, pump messages until the page is ready, drive the
 * page's functions and compare the tip's record, close result and the code reported to a served
 * pop centre. A tip opened there has to be ended with Destroy().
 */
#include "common/pellix/k_pellix_params.h"
#include "floattip/k_mem_tip_base.h"
#include "floattip/part_image.h"
#include "floattip/tips/k_speed_up_mem_tip.h"
#include "floattip/tips/k_speed_up_release_mem_tip.h"
#include "scripthost/gdiplus_scope.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/param_bag.h"
#include "support/served_component.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <vector>

namespace {

constexpr uint64_t kMiB = 1048576;

TEST(MemTip, FormatsSizesAsThePagesShowThem) {
    // A tenth of a MiB is 104857.6 bytes, so 104857 still gives the fixed 5M and 104858 is the
    // first to give a figure of its own. The two formats part at 2048 MiB, which the released size
    // shows as 2048 / 1024 = 2.0G.
    const struct {
        uint64_t bytes;
        const wchar_t *mem, *released;
    } cases[] = {
        {0, L"5M", L"5M"},
        {100000, L"5M", L"5M"},
        {104857, L"5M", L"5M"},
        {104858, L"0.1M", L"0.1M"},
        {150 * kMiB, L"150.0M", L"150.0M"},
        {1023 * kMiB, L"1023.0M", L"1023.0M"},
        {2048 * kMiB, L"2048.0M", L"2.0G"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMemSize(c.bytes), c.mem) << c.bytes;
        EXPECT_EQ(FormatReleasedMemSize(c.bytes), c.released) << c.bytes;
    }
    EXPECT_EQ(ParseByteCount(L"157286400"), 150 * kMiB);
    // Anything but plain digits gives 0, including a sign or a leading space, which the C
    // library's number parsers would accept. The last text is 2 to the power 64, one more than a
    // uint64_t holds.
    for (const wchar_t* bad : {L"", L"12a", L"-5", L" 12", L"18446744073709551616"}) EXPECT_EQ(ParseByteCount(bad), 0u);
    EXPECT_EQ(ParseByteCount(nullptr), 0u);
}

TEST(MemTip, EndsAsTheUserChoseOrAsAnotherEnd) {
    // Code and action are settled as a pair. A user's choice such as 1 with 2, or 2 with 3, passes
    // unchanged, while 0 or 5 without an action becomes code 3 with action 4.
    const struct {
        int code, action, settledCode, settledAction;
    } cases[] = {
        {1, 1, 1, 1}, {1, 2, 1, 2}, {2, 3, 2, 3}, {0, 0, 3, 4}, {3, 4, 3, 4}, {5, 0, 3, 4},
    };
    for (const auto& c : cases) {
        int code = c.code;
        MemoryWarningRecord record;
        record.action = c.action;
        SettleMemTipEnd(code, record);
        EXPECT_EQ(code, c.settledCode) << c.code;
        EXPECT_EQ(record.action, c.settledAction) << c.code;
    }
}

TEST(MemTip, ClampsItsWindowToTheWorkArea) {
    const RECT area{0, 0, 1280, 760};
    // Near the right edge x becomes 1280 - 435 + 71 = 916. Near the bottom the last argument is
    // the height kept on the screen: 760 - 150 = 610 for the large tip and 760 - 80 = 680 for the
    // release tip.
    const struct {
        const char* what;
        POINT asked;
        int offset, keep;
        POINT placed;
    } cases[] = {
        {"inside", {400, 300}, 55, 150, {400, 300}},
        {"above and left", {-7, -1}, 55, 150, {0, 0}},
        {"past the right", {1200, 300}, 55, 150, {1280 - 435 + 71, 300}},
        {"past the bottom, large tip", {100, 700}, 55, 150, {100, 610}},
        {"past the bottom, release tip", {100, 700}, -59, 80, {100, 680}},
    };
    for (const auto& c : cases) {
        const POINT p = ClampMemTipPos(c.asked, area, c.offset, c.keep);
        EXPECT_EQ(p.x, c.placed.x) << c.what;
        EXPECT_EQ(p.y, c.placed.y) << c.what;
    }
}

TEST(MemTip, ReadsPartImageAddresses) {
    // An address needs the partr1es prefix, which may follow other text, then a name, a double
    // underscore, four whole numbers and .png. Each refused row breaks one of these: a single
    // underscore, three numbers, a letter, no ending, an empty name, another prefix.
    const struct {
        const wchar_t* url;
        bool parsed;
        PartImageRequest request;
    } cases[] = {
        {L"partr1es:///strip__16_0_16_16.png", true, {L"strip", 16, 0, 16, 16}},
        {L"res:///x/partr1es:///strip__0_2_-1_-1.png", true, {L"strip", 0, 2, -1, -1}},
        {L"partr1es:///strip_16_0_16_16.png", false, {}},
        {L"partr1es:///strip__16_0_16.png", false, {}},
        {L"partr1es:///strip__16_0_a_16.png", false, {}},
        {L"partr1es:///strip__16_0_16_16", false, {}},
        {L"partr1es:///__1_1_1_1.png", false, {}},
        {L"res:///strip__16_0_16_16.png", false, {}},
    };
    for (const auto& c : cases) {
        const auto request = ParsePartImageUrl(c.url);
        ASSERT_EQ(request.has_value(), c.parsed) << c.url;
        // A refused address has no request to compare.
        if (!request) continue;
        EXPECT_EQ(request->name, c.request.name);
        EXPECT_EQ(request->left, c.request.left);
        EXPECT_EQ(request->top, c.request.top);
        EXPECT_EQ(request->width, c.request.width);
        EXPECT_EQ(request->height, c.request.height);
    }
}

TEST(MemTip, CutsThePartOfThePicture) {
    // The picture is 32 by 16. A size of -1 reaches to the edge, so a part from 8 ends at 32,
    // while a size of 0 is refused. A start of -5 is raised to 0 before the width is added, so the
    // part keeps its full 10 pixels. A part from 24 with width 16 would end at 40 and is cut at
    // 32.
    const struct {
        const char* what;
        PartImageRequest request;
        bool served;
        RECT part;
    } cases[] = {
        {"a frame", {L"s", 16, 0, 16, 16}, true, {16, 0, 32, 16}},
        {"to the edges", {L"s", 8, 4, -1, -1}, true, {8, 4, 32, 16}},
        {"left beyond the picture", {L"s", 40, 0, 8, 8}, false, {}},
        {"negative start", {L"s", -5, -5, 10, 10}, true, {0, 0, 10, 10}},
        {"cut at the picture's edge", {L"s", 24, 0, 16, 16}, true, {24, 0, 32, 16}},
        {"no width", {L"s", 0, 0, 0, 16}, false, {}},
    };
    for (const auto& c : cases) {
        const auto part = PartImageRect(c.request, 32, 16);
        ASSERT_EQ(part.has_value(), c.served) << c.what;
        if (!part) continue;
        EXPECT_EQ(part->left, c.part.left) << c.what;
        EXPECT_EQ(part->top, c.part.top) << c.what;
        EXPECT_EQ(part->right, c.part.right) << c.what;
        EXPECT_EQ(part->bottom, c.part.bottom) << c.what;
    }
    // The same name and size count as blank at left 0 but not at left 10, so the position decides.
    EXPECT_TRUE(IsBlankPartImage({L"spd_btn_animate", 0, 0, 10, 10}));
    EXPECT_FALSE(IsBlankPartImage({L"spd_btn_animate", 10, 0, 10, 10}));
}

TEST(MemTip, PutsTheReleaseTipOverTheBall) {
    const RECT area{0, 0, 1280, 760};
    // The tip is centred on the ball and shares its lower edge: the ball's centre 630 - 125 = 505,
    // and 460 - 150 = 310. ballX is the ball's left inside the tip, 600 - 505 = 95. At the
    // screen's sides the tip is pushed back and ballX takes up the difference, as in 1220 - 1030 =
    // 190. Near the top, 100 - 150 would be negative, so the tip starts at the ball's top and
    // below is set.
    const struct {
        const char* what;
        RECT ball;
        RECT rect;
        bool below;
        int ballX;
    } cases[] = {
        {"free", {600, 400, 660, 460}, {505, 310, 755, 460}, false, 95},
        {"at the left edge", {0, 400, 60, 460}, {0, 310, 250, 460}, false, 0},
        {"at the right edge", {1220, 400, 1280, 460}, {1030, 310, 1280, 460}, false, 190},
        {"near the top", {600, 40, 660, 100}, {505, 40, 755, 190}, true, 95},
    };
    for (const auto& c : cases) {
        const ReleaseTipPlacement p = PlaceReleaseTip(c.ball, area, 250, 150);
        EXPECT_EQ(p.rect.left, c.rect.left) << c.what;
        EXPECT_EQ(p.rect.top, c.rect.top) << c.what;
        EXPECT_EQ(p.rect.right, c.rect.right) << c.what;
        EXPECT_EQ(p.rect.bottom, c.rect.bottom) << c.what;
        EXPECT_EQ(p.below, c.below) << c.what;
        EXPECT_EQ(p.ballX, c.ballX) << c.what;
    }
}

using rz::test::Bag;

// A memory tip on the large tip's page whose pop-control answer the test gives.
class TestMemTip final : public KMemTipBase {
public:
    explicit TestMemTip(bool permitted)
        : KMemTipBase(L"res:///speed_up_mem_tip_main.svg", 5, 0, 150), m_permitted(permitted) {}
    const char* GetNameA() override { return "test_mem_tip"; }
    const wchar_t* GetNameW() override { return L"test_mem_tip"; }
    bool AskToShow() override {
        // The answer goes into the inherited m_permission as well as into the return value, so
        // both agree.
        m_permission = m_permitted ? 1 : 0;
        return m_permitted;
    }
    void PreparePage() override {}
    void PlaceAgain() override {}
    int RecordTypes() override { return 2; }
    int SpeedUpSource() override { return 12; }
    // Counts instead of setting a flag, so that a second end of the reports would show up as 2.
    void OnReportsEnded() override { ++reportsEnded; }
    void PushTipInfo(HSQUIRRELVM vm) override { rz::xr::NewTable(vm); }
    const wchar_t* TipInfoNative() override { return L"CppGetTipInfo"; }
    int reportsEnded = 0;

private:
    bool m_permitted;
};

// Fixture for tips with real windows. The engine is loaded and this thread is prepared once,
// before the first tip is created; the pop centre is new for each test, so codes from an earlier
// test are not seen.
class MemTipWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    template <typename Tip>
    static Tip* Open(Tip* tip) {
        // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a
        // function that returns the tip.
        EXPECT_EQ(tip->Create(nullptr), 0);
        tip->Show(0, 0, 1);
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
        return tip;
    }
    // The tests do not delete a tip they opened; this call is how they give it up.
    static void Destroy(IKFloatTip* tip) { tip->Destroy(); }
    // The component must be serving before a tip opens, or a missing code could mean that nobody
    // listened.
    void SetUp() override { ASSERT_TRUE(m_popCentre.Serving()); }
    // The close code the pop centre heard last; -1 when it heard none.
    int LastPopCloseCode() {
        const std::vector<int> codes = m_popCentre.Values(L"reason");
        return codes.empty() ? -1 : codes.back();
    }
    rz::test::ServedComponent m_popCentre{L"IPopCenterIpcServer", {L"OnIpcServer"}, {L"funtype", L"popid", L"reason"}};
};

TEST_F(MemTipWindow, ARefusedTipShowsNothingWritesNoRecordAndStillEndsOnce) {
    auto* tip = Open(new TestMemTip(false));
    EXPECT_FALSE(::IsWindowVisible(tip->GetHwnd()));
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    EXPECT_FALSE(tip->IsTipShown());
    // The end runs once even for a tip that was not shown, while the record stays empty and the
    // pop centre hears nothing.
    EXPECT_EQ(tip->reportsEnded, 1);
    EXPECT_EQ(tip->WarningRecord().types, 0) << "no record was filled";
    EXPECT_EQ(LastPopCloseCode(), -1);
    Destroy(tip);
}

TEST_F(MemTipWindow, TheSpeedUpLinkEndsTheReportsAndThePagesEndClosesTheTip) {
    auto* tip = Open(new TestMemTip(true));
    ASSERT_TRUE(tip->IsTipShown());
    EXPECT_EQ(tip->WarningRecord().types, 2);
    // The call returns after the page's function has run, so the closed state is checked without
    // pumping.
    rz::CallScriptBool(tip->GetVM(), L"SpeedUp", false);
    EXPECT_EQ(tip->GetState(), kTipClosed) << "the page's end runs the tip's own close";
    EXPECT_EQ(tip->WarningRecord().action, 1);
    EXPECT_EQ(tip->Records().c.click, 5);
    EXPECT_EQ(tip->reportsEnded, 1);
    Destroy(tip);
}

TEST_F(MemTipWindow, ATimeOutAndTheCloseButtonEndAsTheirOwnKind) {
    // Each end has its own triple of action, close result and pop-centre code. The codes of both
    // rounds gather in one list and the last one is read, so a second round that reported nothing
    // would show 3 instead of 2 and fail.
    const struct {
        const char* what;
        bool timeout;
        int action, result, code;
    } cases[] = {{"time-out", true, 4, 2, 3}, {"close button", false, 3, 1, 2}};
    for (const auto& c : cases) {
        auto* tip = Open(new TestMemTip(true));
        if (c.timeout) {
            // The reason goes in first, because Close() takes none.
            tip->RequestClose(kCloseReasonTimeout);
            tip->Close();
        } else {
            rz::CallScript(tip->GetVM(), L"OnBtnClose");
        }
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; })) << c.what;
        EXPECT_EQ(tip->WarningRecord().action, c.action) << c.what;
        EXPECT_EQ(tip->CloseResult(), c.result) << c.what;
        EXPECT_EQ(LastPopCloseCode(), c.code) << c.what;
        EXPECT_EQ(tip->reportsEnded, 1) << c.what;
        Destroy(tip);
    }
}

TEST_F(MemTipWindow, TheLargeTipShowsItsSizeAndTakesNewParametersInPlace) {
    auto* tip = new KSpeedUpMemTip();
    tip->SetParam(Bag({{L"tiptype", 1}}, {{L"memsize", L"100000"}}));
    Open(tip);
    ASSERT_TRUE(tip->IsTipShown());
    EXPECT_EQ(FormatMemSize(tip->MemSize()), L"5M");
    EXPECT_EQ(tip->Records().c.type, 7);
    const HWND window = tip->GetHwnd();
    // The tip is already open here. The new values may arrive only after messages are pumped,
    // hence the wait, and the window handle has to stay the same.
    tip->SetParam(Bag({{L"tiptype", 2}}, {{L"memsize", L"157286400"}}));
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->MemSize() == 150 * kMiB; }));
    EXPECT_EQ(tip->TipType(), 2);
    EXPECT_EQ(tip->Records().c.type, 6);
    EXPECT_EQ(tip->GetHwnd(), window);
    Destroy(tip);
}

// What a page's resource request receives.
struct BytesSink final : IXrResSink {
    std::vector<uint8_t> bytes;
    // Appends, so a resource delivered in several pieces ends up whole and in order.
    void Write(const void* data, size_t size) override {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
};

TEST_F(MemTipWindow, TheLargeTipServesFramesOfAPictureStripWithTheirTransparency) {
    // Serving a picture needs no window or page, so this tip is neither created nor shown.
    KSpeedUpMemTip tip;
    BytesSink frame;
    ASSERT_EQ(tip.OnLoadRes(nullptr, L"partr1es:///mem_tip_rocket__16_0_16_16.png", &frame), 0);
    rz::KGdiplusScope gdiplus;
    IStream* stream = ::SHCreateMemStream(frame.bytes.data(), static_cast<UINT>(frame.bytes.size()));
    ASSERT_NE(stream, nullptr);
    {
        // The inner block ends the bitmap before the stream is released and before the GDI+ scope
        // closes, since a bitmap may still read its stream while it lives.
        Gdiplus::Bitmap picture(stream);
        ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(picture.GetWidth(), 16u);
        EXPECT_EQ(picture.GetHeight(), 16u);
        Gdiplus::Color corner;
        picture.GetPixel(0, 15, &corner);
        EXPECT_EQ(corner.GetA(), 0) << "the strip's transparent corner stays transparent";
    }
    stream->Release();
    BytesSink none;
    // Both refusals share one sink, so the check below shows that neither wrote a byte before
    // failing.
    EXPECT_NE(tip.OnLoadRes(nullptr, L"partr1es:///mem_tip_rocket__40_0_16_16.png", &none), 0);
    EXPECT_NE(tip.OnLoadRes(nullptr, L"partr1es:///no_such_picture__0_0_16_16.png", &none), 0);
    EXPECT_TRUE(none.bytes.empty());
}

TEST_F(MemTipWindow, TheReleaseTipTellsTheReleasedSizeAndItsPageTimeOutEndsIt) {
    auto* tip = new KSpeedUpReleaseMemTip();
    // 2147483648 is 2 GiB and one more than a signed 32-bit number holds, so the size has to be
    // carried in 64 bits to come out as 2.0G.
    tip->SetParam(Bag({}, {{L"release_mem", L"2147483648"}}));
    Open(tip);
    ASSERT_TRUE(tip->IsTipShown());
    EXPECT_EQ(tip->ReleasedText(), L"2.0G");
    RECT window{};
    ::GetWindowRect(tip->GetHwnd(), &window);
    EXPECT_EQ(window.right - window.left, 250) << "the window takes the page's size";
    EXPECT_EQ(window.bottom - window.top, 150);
    // A time-out raised by the page must end in the same action 4 and result 2 as one requested
    // from outside.
    rz::CallScript(tip->GetVM(), L"cppsu_OnTimeOut");
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    EXPECT_EQ(tip->WarningRecord().action, 4);
    EXPECT_EQ(tip->CloseResult(), 2);
    Destroy(tip);
}

}  // namespace
