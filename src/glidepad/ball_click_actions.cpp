/*
 * Turns the ball's status, memory load and options into usage records. Small mapping functions
 * produce the codes, and most report functions chain them into a BallRecord that ends in WriteText
 * or WriteTyped. ReportNewBallClick instead gives a page's own text to the library, and
 * RunClickAreaAction passes its click on to ReportBallClick.
 */
#include "glidepad/ball_click_actions.h"

#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/text.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/ball_record.h"

#include <climits>
#include <cwctype>
#include <string>

namespace rz {
namespace {

// Shared by ReportBallClickNew, which sets these columns by name, and ReportNewBallClick, which
// fills them from text; a change of column affects both.
constexpr wchar_t kClickNewTable[] =
    L"velm_ball_clicknew:4631 ver:byte click:byte onside:byte test:byte memoryuse:byte clickcolor:byte";
constexpr wchar_t kSpeedResultTable[] =
    L"velm_speedresult:4630 getresult:bit size:int clickresult:byte memoryuse:byte ver:byte";

constexpr int64_t kMebibyte = 1048576;
constexpr int kBallType = 1;
constexpr int kAreaClickVersion = 8;

// The result is a view into the caller's text, so it must not outlive that text. Text of only
// white space gives an empty view.
std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

int MemoryColourLevel(int memoryLoad) {
    if (memoryLoad < 70) return 1;
    if (memoryLoad < 80) return 2;
    return 3;
}

// Several statuses share one code, and a status without a case here is recorded as 0.
int DoubleClickCode(int shownStatus) {
    switch (shownStatus) {
        case 0:
        case 6:
        case 12:
        case 15:
        case 17:
            return 3;
        case 5:
        case 9:
            return 4;
        case 14:
            return 5;
        case 4:
            return 6;
        default:
            return 0;
    }
}

int DoubleClickMode(int currentStatus) {
    if (currentStatus == 4) return 2;
    if (currentStatus == 14) return 1;
    return 0;
}

int FreedMebibytes(int64_t freedBytes) {
    // Integer division rounds towards zero, so -1572864 bytes give -1. The limits are checked
    // before the cast, while the value still has 64 bits.
    const int64_t mebibytes = freedBytes / kMebibyte;
    if (mebibytes > INT_MAX) return INT_MAX;
    if (mebibytes < INT_MIN) return INT_MIN;
    return static_cast<int>(mebibytes);
}

// "page=2& Click = 1" matches, while "click=10" does not. A "click" with another value does not
// end the search, so a later "click=1" still counts.
bool HasFirstAreaClick(std::wstring_view pairs) {
    for (;;) {
        const size_t amp = pairs.find(L'&');
        // Without a further "&", `amp` is npos and the piece is all that remains, so the last pair
        // is examined before the loop gives up.
        const std::wstring_view piece = pairs.substr(0, amp);
        const size_t equals = piece.find(L'=');
        if (equals != std::wstring_view::npos &&
            LowerCase(std::wstring(Trimmed(piece.substr(0, equals)))) == L"click" &&
            Trimmed(piece.substr(equals + 1)) == L"1") {
            return true;
        }
        if (amp == std::wstring_view::npos) return false;
        pairs.remove_prefix(amp + 1);
    }
}

// Options other than 3 and 16 share the code 1.
int BallModeCode(int ballShowOption) {
    if (ballShowOption == 3) return 2;
    if (ballShowOption == 16) return 3;
    return 1;
}

// The two statuses are not interchangeable: `shownStatus` gives the click code and `currentStatus`
// the mode.
int ReportSpeedPanelClick(int shownStatus, int currentStatus, std::wstring_view popName, std::wstring_view skinType) {
    return BallRecord()
        .Int(L"from_", 1)
        .Int(L"version", 2)
        .Int(L"click", DoubleClickCode(shownStatus))
        .Int(L"balltype", kBallType)
        .Text(L"popname", popName)
        .Text(L"skintype", skinType)
        .Int(L"mode", DoubleClickMode(currentStatus))
        .WriteText(L"velm_speedpanel_click");
}

// The colour level is derived from the same load that is recorded: a load of 75 gives clickresult
// 2 and memoryuse 75.
int ReportSpeedResult(bool gotResult, int64_t freedBytes, int memoryLoad) {
    return BallRecord()
        .Int(L"getresult", gotResult ? 1 : 0)
        .Int(L"size", FreedMebibytes(freedBytes))
        .Int(L"clickresult", MemoryColourLevel(memoryLoad))
        .Int(L"memoryuse", memoryLoad)
        .Int(L"ver", 1)
        .WriteTyped(kSpeedResultTable);
}

int ReportBallClickNew(int click, int memoryLoad) {
    return BallRecord()
        .Int(L"ver", 4)
        .Int(L"click", click)
        .Int(L"onside", 0)
        .Int(L"test", 1)
        .Int(L"memoryuse", memoryLoad)
        .Int(L"clickcolor", MemoryColourLevel(memoryLoad))
        .WriteTyped(kClickNewTable);
}

int ReportNewBallClick(const wchar_t* pairs) {
    KTelvoNoQarnFileWrap record;
    // The interface is asked for only after the table was accepted; without either, the answer is
    // 0 and nothing is written.
    telvo::ITypedRecord* columns = record.SetTable(kClickNewTable) ? record.Interface() : nullptr;
    if (!columns) return 0;
    // A null pointer is passed on as empty text.
    columns->SetValues(pairs ? pairs : L"");
    return columns->Write(0);
}

int ReportBallMode(bool ballShown, int ballShowOption) {
    if (!ballShown) return 0;
    return BallRecord().Int(L"mode", BallModeCode(ballShowOption)).Int(L"ver", 0).WriteText(L"velm_ball_mode");
}

int RunClickAreaAction(int area, std::wstring_view popName, std::wstring_view skinType, int mode,
                       std::wstring_view skinId) {
    // Any other area number goes into the record unchanged as its click code.
    if (area == 0) return 0;
    return ReportBallClick(kAreaClickVersion, area, popName, skinType, mode, skinId);
}

}  // namespace rz
