#include "floattip/tip_placement.h"
#include "floattip/k_glide_pad_base.h"
#include "floattip/k_glide_pad_tip_base.h"

#include <gtest/gtest.h>

namespace {

constexpr RECT kWork{0, 0, 1920, 1040};
constexpr RECT kNoMargins{0, 0, 0, 0};

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(TipPlacement, PlacesTheCardByTheBallsEdge) {
    const RECT ball{1000, 500, 1300, 700};
    const RECT margins{110, 60, 110, 80};
    const struct {
        const char* what;
        int edge;
        RECT rect;
        bool pagePos;
        int originKind;
    } cases[] = {
        // (60 - 80 + 700 + 500) / 2 - 43 = 547
        {"left edge", 0, {1110, 547, 1410, 647}, true, 2},
        {"top edge", 1, {960, 560, 1260, 660}, true, 3},
        {"right edge", 2, {880, 547, 1180, 647}, false, 2},
        {"bottom edge", 3, {1040, 510, 1340, 610}, false, 3},
        // (110 - 110 + 1300 + 1000) / 2 - 32 = 1118; (60 - 80 + 1200) / 2 - 42 = 548
        {"free", 9, {1118, 548, 1418, 648}, false, 1},
    };
    for (const auto& c : cases) {
        const TipPlacement p = PlaceTipByEdge(c.edge, ball, margins, 300, 100, kWork);
        EXPECT_TRUE(Same(p.rect, c.rect))
            << c.what << ": " << p.rect.left << "," << p.rect.top << "," << p.rect.right << "," << p.rect.bottom;
        EXPECT_EQ(p.pagePos.has_value(), c.pagePos) << c.what;
        EXPECT_EQ(p.origin.kind, c.originKind) << c.what;
    }
    const TipPlacement left = PlaceTipByEdge(0, ball, margins, 300, 100, kWork);
    ASSERT_TRUE(left.pagePos);
    EXPECT_EQ(left.pagePos->x, 10);
    EXPECT_EQ(left.pagePos->y, 0);
    EXPECT_TRUE(Same(left.keeperMargins, RECT{10, 0, 110, 20}));
}

TEST(TipPlacement, KeepsTheCardInsideTheWorkArea) {
    const TipPlacement right = PlaceTipByEdge(0, {1800, 500, 2100, 700}, kNoMargins, 300, 100, kWork);
    EXPECT_EQ(right.rect.right, kWork.right);
    EXPECT_EQ(right.rect.right - right.rect.left, 300);
    const TipPlacement top = PlaceTipByEdge(1, {500, -150, 800, 50}, kNoMargins, 300, 100, kWork);
    EXPECT_EQ(top.rect.top, 0);
    const TipPlacement freeBall = PlaceTipByEdge(7, {1700, 500, 2000, 700}, kNoMargins, 300, 100, kWork);
    EXPECT_EQ(freeBall.origin.kind, 0) << "turned to the ball's other side";
    EXPECT_LE(freeBall.rect.right, kWork.right);
}

TEST(TipPlacement, FitsAWindowAwayFromTheEdges) {
    EXPECT_TRUE(Same(FitRectToWorkArea({0, 0, 400, 120}, kWork), RECT{15, 10, 415, 130}));
    EXPECT_TRUE(Same(FitRectToWorkArea({1800, 1000, 2200, 1120}, kWork), RECT{1500, 892, 1900, 1012}));
}

TEST(TipPlacement, TailTipStaysTenPixelsInsideFromTheFirstBallRect) {
    const RECT first{4, 300, 104, 400};
    const RECT later{200, 500, 300, 600};
    const RECT current = TailBallRect(later, first, kWork);
    EXPECT_EQ(current.left, 10);
    EXPECT_EQ(current.right, 110);
    EXPECT_EQ(current.top, 500) << "the other axis follows the ball";
    EXPECT_TRUE(Same(TailBallRect(later, later, kWork), later));
}

TEST(TipRecords, CloseButtonAndBallClicksSetTheirCodesOnce) {
    TipCloseRecords records;
    MarkBallClick(records, kTipClickBallTwice);
    EXPECT_EQ(records.c.click, kTipClickBallTwice);
    EXPECT_EQ(records.b.click, 0) << "a double click is C's only";
    MarkUserClose(records);
    EXPECT_EQ(records.b.click, kTipClickClose);
    EXPECT_EQ(records.c.click, kTipClickBallTwice);
    EXPECT_EQ(records.d.click, kTipClickClose);
    EXPECT_EQ(records.e.close, 1);
    MarkBallClick(records, kTipClickBall);
    EXPECT_EQ(records.b.click, kTipClickClose) << "a later ball click changes nothing";

    TipCloseRecords clicked;
    clicked.e.validClick = 1;
    clicked.c.click = 5;
    MarkUserClose(clicked);
    EXPECT_EQ(clicked.e.close, 0);
    EXPECT_EQ(clicked.d.click, 0);
    EXPECT_EQ(KeepTimeOf(0, 1000), 0) << "never shown";
    EXPECT_EQ(KeepTimeOf(990, 1000), 10);
}

TEST(TipRecords, CloseIsDueAfterTheTimeoutWithoutTheMouse) {
    const struct {
        int timeout;
        DWORD since;
        bool due;
    } cases[] = {{-1, 2000, false}, {-1, 2001, true}, {5, 5000, false}, {5, 5001, true}, {0, 1, true}};
    for (const auto& c : cases) EXPECT_EQ(IsTipCloseDue(c.timeout, c.since), c.due) << c.timeout << " " << c.since;
}

TEST(TailTip, ATimeOutWaitsForThePageButNotForEver) {
    EXPECT_EQ(DecideTailClose(true, false, 0), TailCloseStep::CloseNow);
    EXPECT_EQ(DecideTailClose(true, true, 10), TailCloseStep::CloseNow);
    EXPECT_EQ(DecideTailClose(false, false, 0), TailCloseStep::StartAnimation);
    EXPECT_EQ(DecideTailClose(false, true, kTailPageCloseGraceMs - 1), TailCloseStep::Wait);
    EXPECT_EQ(DecideTailClose(false, true, kTailPageCloseGraceMs), TailCloseStep::EndWithoutPage);
}

TEST(TailTip, PacksTheOffsetForTheBall) {
    const LPARAM packed = PackTipOffset({500, 300, 900, 420}, {20, 30}, {5, 6});
    EXPECT_EQ(LOWORD(packed), 475);
    EXPECT_EQ(HIWORD(packed), 264);
    EXPECT_EQ(LOWORD(PackTipOffset({0, 0, 1, 1}, {20, 0}, {0, 0})), 0xFFEC) << "cut to 16 bits";
}

TEST(TipShellExecute, StartsNothingOutsideTheInstallFolder) {
    const struct {
        const wchar_t* folder;
        const wchar_t* file;
    } cases[] = {
        {L"", L"tool.exe"},
        {L"C:\\suite", L"..\\windows\\system32\\cmd.exe"},
        {L"C:\\suite", L"a\\..\\..\\x.exe"},
        {L"C:\\suite", L"C:\\windows\\notepad.exe"},
        {L"C:\\suite", L"\\\\host\\share\\x.exe"},
    };
    for (const auto& c : cases) EXPECT_FALSE(RunInstalledFile(c.folder, c.file, L"", false)) << c.file;
}

}  // namespace
