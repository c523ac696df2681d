// The maker's desktop organiser as the module sees it: where it is installed and on which updater
// channel, and whether the module itself runs inside one of its two editions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

// Which host the module runs in, by its own folder.
enum DeskHostKind : int {
    kDeskHostNone = 0,
    kDeskHostSecondEdition = 1,  // the folder holds "orlinth"
    kDeskHostOrganiser = 2,      // the folder holds "pimvale", TryNo outside the organiser's range
    kDeskHostOrganiserInRange = 3,
};

// TryNo 3003 to 3100 are the organiser's own installation channels.
[[nodiscard]] bool IsOrganiserTryNo(int tryNo);
// The host kind of a module folder; `tryNo` is that folder's TryNo.
[[nodiscard]] int HostKindFor(std::wstring_view moduleFolder, int tryNo);
// The [Common] TryNo of "ressrc\chs\trovil.svr" below `folder` (ending in a separator); 0 when absent.
[[nodiscard]] int ReadTrovilTryNo(const std::wstring& folder);

namespace DeskOrganizer {

// The host kind of this module, worked out once per process.
[[nodiscard]] const int& GetHostKind();
// The organiser's executable: "pimvale64.exe" on a 64-bit system where it exists, else
// "pimvale.exe"; empty when its install folder is not registered.
[[nodiscard]] std::wstring GetExePath();
// The organiser's TryNo; 0 when it is not registered.
[[nodiscard]] int GetTryNo();
// Both false when the organiser is not installed.
[[nodiscard]] bool IsTryNoOutsideRange();
[[nodiscard]] bool IsTryNoInRange();

}  // namespace DeskOrganizer

// The user's name, trimmed; "defaultuser" when it cannot be had or is blank.
[[nodiscard]] std::wstring GetUserNameOrDefault();
// `name` from GetUserNameW, or nothing when that failed, as GetUserNameOrDefault answers it.
[[nodiscard]] std::wstring UserNameOrDefault(const std::wstring* name);
// h := h * 33 + c over the characters from the last to the first, wrapping; 0 for null.
[[nodiscard]] uint32_t HashStringTimes33(const wchar_t* text);
[[nodiscard]] std::wstring FormatUInt(uint32_t value);

}  // namespace rz
