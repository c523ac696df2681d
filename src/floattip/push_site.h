// Where the news push and recommendation controllers find their files and reach the suite: the
// host's folder (pages, settings), the switch list, the pop channel's folders, the clock and the
// pop-control library. DefaultPushSite is the running product's; a test builds its own.
#pragma once

#include "common/product_data_folders.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A pushed tip asked for through the pop-control library.
struct PushTipRequest {
    std::wstring popName;
    std::wstring svgPath;  // the page, relative to the host's folder
    std::wstring contentId;
    std::wstring ruleId;
    int groupId = 0;
    bool withRcmdName = false;
    std::wstring rcmdName;
};

struct PushSite {
    std::wstring hostFolder;  // the host executable's folder, ending in a backslash
    std::wstring switchListPath;
    const rz::ProductDataFolders* channel = nullptr;
    std::wstring eventSuffix;      // of the pop channel's rule events
    std::wstring conditionEngine;  // the condition library; empty: beside the host executable
    std::function<int()> tryNo;    // the installation's try number
    std::function<int64_t()> now;  // seconds since 1970
    // The library's answer to the request, 0 when the tip was asked for.
    std::function<int(const PushTipRequest&)> requestTip;
    // Closes a pushed pop that may be up, so that the new one takes its place.
    std::function<void(const wchar_t* popName)> closePop;
    // The click times (seconds since 1970) of the news the user clicked lately.
    std::function<std::vector<int>()> newsClickTimes;
};

// The product's own site: the host's folders, the pop-control library, the news the user clicked
// and the system clock.
[[nodiscard]] PushSite DefaultPushSite();

// Asks for the tip through a pop-control client: the texts and the group as its parameters, the
// tip type 41 and no time-out as its configuration. -1 without the library.
int RequestPushTipThroughPopControl(const PushTipRequest& request);
