// Where the maker's products are installed, and which of them holds the host executable: the
// host product decides which libraries, switches and folders the module's services use.
#pragma once

#include "common/win.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rz {

// Product ids of the table; 0 is the suite itself, and also the answer when no product matched.
enum ProductId : int {
    kProductSuite = 0,
    kProductEarlierSuite = 1,
    kProductDriverManager = 2,
    kProductWifi = 3,
    kProductBaseService = 5,
    kProductCalendar = 7,
    kProductBrowser = 8,
    kProductPdf = 9,
    kProductDesktopOrganiser = 10,
    kProductSlimming = 15,
    kProductPictureViewer = 17,
    kProductPcManagerTagged = 18,
    kProductBrislow = 40,
    kProductPcManager = 101,
    kProductBrowserAi = 202,
};

// The product that holds the host executable and its install folder; filled once per process.
struct HostProductInfo {
    int id = kProductSuite;
    std::wstring folder;
};

// The install folder of a product; false when the id is unknown or the product is not installed.
bool GetProductInstallPath(int productId, std::wstring& folder);
// A text value of a key under HKEY_LOCAL_MACHINE, at most MAX_PATH characters; false when it is
// missing or empty.
bool ReadProductRegValue(const wchar_t* keyPath, std::wstring& text, const wchar_t* valueName,
                         REGSAM access = KEY_READ);
// The folder of a file path such as an uninstall command: slashes become backslashes and the text
// ends before the last one. Nothing when there is none.
[[nodiscard]] std::optional<std::wstring> FolderOfValue(std::wstring_view value);
// True when `exePath` begins with `installFolder`, ignoring case and trailing backslashes. A plain
// text test: c:\ab also begins with c:\a.
[[nodiscard]] bool IsUnderInstallDir(std::wstring_view installFolder, std::wstring_view exePath);

// The host product for an executable path, given the install folder of each installed product and
// whether the PC-manager's folder holds its edition tag. The longest matching folder wins.
[[nodiscard]] HostProductInfo ChooseHostProduct(std::wstring_view exePath,
                                                const std::map<int, std::wstring>& installFolders,
                                                bool pcManagerTagged);
// Works out the host product of this process afresh into `record`; answers its id.
int DetectHostProductId(HostProductInfo& record);
// The host product of this process, worked out on the first call.
[[nodiscard]] const HostProductInfo* GetHostProductId();

}  // namespace rz
