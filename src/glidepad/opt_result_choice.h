// The choice of the text shown after a speed-up: a function of the memory figures, the time of
// the last deep speed-up, the skin and the pages available.
#pragma once
#include "floattip/memory_ball_image.h"
#include "glidepad/opt_result_page.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct OptResultNews {
    std::wstring title;
    std::wstring link;
};

struct OptResultFigures {
    int memoryLoad = 0;             // percent of physical memory in use
    bool deepOptToday = false;      // the last deep speed-up falls on today's date
    bool recentChoice = true;       // no previous choice, or at least a minute since it
    int64_t deepOptAgeSeconds = 0;  // now minus the last deep speed-up
    bool autoSkinEligible = false;  // the automatic skin changer asks for its skin's text
    bool skinSet = false;           // the current skin is neither empty nor "default"
    bool skinHasTexts = false;      // the current skin brought result texts
    uint64_t freedMegabytes = 0;
    bool browserInstalled = false;
    std::optional<OptResultNews> news;  // the latest news when the result page may show it
    // Asked for the news when `news` is empty and the news page is tried: reading a headline
    // marks it as offered.
    std::function<std::optional<OptResultNews>()> readNews;
    bool weatherBandOffered = false;  // the weather band may be suggested now
};

struct OptResultChoice {
    int page = -1;  // index of the chosen page, -1 for the default text
    OptResultInfo info;
    bool cursorMoved = false;  // the rotation advanced and its position must be stored
};

// Chooses the text; `cursor` is the page rotation's position, `random` the C runtime's rand().
[[nodiscard]] OptResultChoice ChooseOptResult(const OptResultFigures& figures, const std::vector<OptResultPage>& pages,
                                              int& cursor, const std::function<int()>& random);

// Whether the automatic skin changer asks for its skin's text: by its result-tail percentage when
// set (`roll` is rand() % 100 + 1), else when it picked speed-up animation 2.
[[nodiscard]] bool AutoSkinEligible(int resultTailPercent, int chosenAnim, int roll);

// `link` with blanks and double quotes percent-encoded, fit to go inside a quoted command.
[[nodiscard]] std::wstring EncodeLinkForCommand(const std::wstring& link);
