// One sibling product's delayed-download configuration: its download index, its executable and
// the files that show it installed, read from the module's data files on every call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The product table beside the module and the updater's channel list.
inline constexpr wchar_t kDelayDownloaderFile[] = L"ressrc\\chs\\delaydownloader.dat";
inline constexpr wchar_t kTrovilChannelFile[] = L"ressrc\\chs\\trovil.svr";

class KDelayDownloadItem {
public:
    // Reads the product's section from the files of `moduleFolder` (ending in a separator). A
    // missing file or section leaves the item without index, installing into `moduleFolder`.
    void Load(std::wstring_view productKey, const std::wstring& moduleFolder);
    // The install folder that the updater channel of the item's index names, when it has one and
    // that folder exists or can be made.
    void ApplyChannelInstallPath(const std::wstring& moduleFolder);

    std::wstring index;
    std::wstring subindex;
    std::wstring mainexe;
    std::wstring skin;
    std::wstring productKey;
    std::wstring installFolder;  // ends in a separator
    bool hasIndex = false;
    std::vector<std::wstring> modules;  // relative to the install folder
};

// The comma-separated list with each entry trimmed and empty entries dropped.
[[nodiscard]] std::vector<std::wstring> SplitModuleList(std::wstring_view text);

}  // namespace rz
