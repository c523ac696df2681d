// The news of the boot-optimisation pop: the captions and addresses that the pop pushed last,
// read from its history and news files below the host executable's folder.
#pragma once

#include <string>
#include <vector>

namespace rz {

struct BootOptNewsItem {
    std::wstring caption;
    std::wstring url;
};

// At most this many items are kept.
inline constexpr size_t kBootOptNewsLimit = 5;

// Reads the current news of "data\push_news_bootoptpop\" below `rootFolder` (with its trailing
// backslash) into `items`. True, with `items` untouched, when there is no current news or its file
// is missing; false when the news file does not parse or has no "boot\item" element. Otherwise
// `items` holds the first five items.
bool LoadBootOptPushNews(const std::wstring& rootFolder, std::vector<BootOptNewsItem>& items);
// The same below the host executable's folder.
bool LoadBootOptPushNews(std::vector<BootOptNewsItem>& items);

}  // namespace rz
