// The settings the manager writes at start-up, decided from what it read: the temporary close of
// the ball, which the updater's hidden start keeps and any other start lifts, and the first-run
// guide flags.
#pragma once

#include <optional>
#include <string_view>

namespace rz {

// Whether the host was started by the updater: its command line holds both "/runhide" and
// "/fromupdate" (as written, case counts).
[[nodiscard]] bool IsStartedByUpdater(std::wstring_view hostCommandLine);

struct CloseTemporarilyWrites {
    std::optional<int> ballShow;          // the ball-show setting to write
    std::optional<int> closeTemporarily;  // "ombrel_glidepad_closetemporarily" to write
    bool reopenedAfterClose = false;      // the ball runs its reopen path once
};
// With the ball closed for now (`closeTemporarily` non-zero) the updater's start keeps it closed
// and any other start opens it again; with it not closed nothing is written.
[[nodiscard]] CloseTemporarilyWrites DecideCloseTemporarily(int closeTemporarily, bool startedByUpdater);

struct GuidePopWrites {
    bool setControl = false;  // "newglidepad_guide_pop_control" becomes 1
    bool setValue = false;    // "newglidepad_guide_pop_value" becomes 1
};
// Once per installation (the control flag still 0): the flag is set, and a ball that the user
// switched off, not merely closed for now, keeps the new-style guide tip away for good.
[[nodiscard]] GuidePopWrites DecideGuidePop(int guidePopControl, int ballShow, int closeTemporarily);

}  // namespace rz
