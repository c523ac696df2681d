// The decisions of the pushed card tips (the news push and the recommendations), as free
// functions of what they look at: where the card goes above the ball, whether the news push may
// show, and the command lines and addresses with which a news item is opened and counted.
#pragma once

#include "common/win.h"

#include <string>
#include <string_view>
#include <vector>

// Where a card of `width` x `height` goes above the ball: centred on it and held inside the work
// area; below the ball, its tail pointing up, when there is no room above.
struct CardPlacement {
    POINT pos{};
    int tailDirection = 0;  // 0 the tail points down, 1 up
    int tailPos = 0;        // the tail's x inside the card
};
[[nodiscard]] CardPlacement PlaceCardAboveBall(const RECT& ball, const RECT& workArea, int width, int height);

// Codes of the push-information record: why a news push did not show.
enum PushInfoCode : int {
    kPushInfoAvoided = 2,
    kPushInfoMiniSiteShown = 3,
    kPushInfoGameOptimising = 4,
    kPushInfoHistoryBusy = 5,
    kPushInfoGroupShown = 6,
    kPushInfoNewsTest = 7,
    kPushInfoNoNewsSwitch = 8,
    kPushInfoNewsRequestFailed = 9,
};

// What the news push's show check asks, in the order it asks; each question is asked only when
// the ones before it let the push go on.
class PushTipCheckEnv {
public:
    virtual ~PushTipCheckEnv() = default;
    // The pop-control library lets the pop show (or its out-value is 1).
    virtual bool PopControlAllows() = 0;
    virtual bool DesktopPopShownToday() = 0;
    virtual bool GameOptimiserUp() = 0;
    // Becomes the holder of the tip's common pop history; false when another holder has it.
    virtual bool OpenHistory() = 0;
    virtual bool HistoryHolds(int groupId) = 0;
    virtual bool AvoidEventExists() = 0;
    virtual bool MiniSiteShown() = 0;
    // One of the news experiments takes the user out of news pops.
    virtual bool NewsExperimentDeclines() = 0;
    // The user's own switch turns news pops off.
    virtual bool NewsOffByUser() = 0;
    // The news-user request: true when the push must not show; `isRequest` as the request gives it.
    virtual bool NewsUserDeclines(int& isRequest) = 0;
    virtual bool NewsSwitchOn() = 0;
};

enum class PushCheckVerdict {
    Show,
    Refuse,
    Consume,  // recorded as shown and closed at once, never shown
};

struct PushCheckOutcome {
    PushCheckVerdict verdict = PushCheckVerdict::Refuse;
    std::vector<int> codes;  // push-information records to write, in order
    std::wstring line;       // the module-log line of the decision
};

// The news push's show check for the group `groupId` (0: none).
[[nodiscard]] PushCheckOutcome CheckPushTipShow(int groupId, PushTipCheckEnv& env);

// The values of the push-information record with `code`.
[[nodiscard]] std::wstring PushInfoValues(int code);

// True for an address of the web, "http://" or "https://" in any case, with something after it.
[[nodiscard]] bool IsWebAddress(std::wstring_view url);

// The news box page of the news site at `newsHost`; empty when the host is.
[[nodiscard]] std::wstring NewsBoxPage(std::wstring_view newsHost);
// The browser's parameters: the url and the news box page, the url first for version 8.0 of the
// browser. With no news box page, the url alone. Both are already made safe for a command line.
[[nodiscard]] std::wstring BrowserParameters(const std::wstring& url, const std::wstring& newsBox, bool urlFirst);
[[nodiscard]] bool IsBrowserVersionEightZero(DWORD fileVersionMS);
// The news reader's parameters, with the url and the content id made safe for a command line.
[[nodiscard]] std::wstring NewsReaderParameters(std::wstring_view url, std::wstring_view contentId);

// What "CppGetPalluxStatus" answers.
[[nodiscard]] int PalluxStatus(bool browserFound, bool browserRunning, bool newsRunning);

// The advertising position of the news push.
inline constexpr int kAdvertisingPosition = 145101;
// A decimal fraction as millionths, truncated: "1.5" gives "1500000"; 0 for anything else.
[[nodiscard]] std::wstring AdvertisingCcode(const std::wstring& ccode);
// The advertising count's address; empty without a host, a token or an mt_id.
[[nodiscard]] std::wstring AdvertisingUrl(std::wstring_view host, std::wstring_view token, std::wstring_view mtId,
                                          std::wstring_view ccode);
