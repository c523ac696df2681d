#include "glidepad/glide_pad_start_rules.h"

namespace rz {

bool IsStartedByUpdater(std::wstring_view hostCommandLine) {
    return hostCommandLine.find(L"/runhide") != std::wstring_view::npos &&
           hostCommandLine.find(L"/fromupdate") != std::wstring_view::npos;
}

CloseTemporarilyWrites DecideCloseTemporarily(int closeTemporarily, bool startedByUpdater) {
    if (closeTemporarily == 0) return {};
    if (startedByUpdater) return {0, 1, false};
    return {1, 0, true};
}

GuidePopWrites DecideGuidePop(int guidePopControl, int ballShow, int closeTemporarily) {
    if (guidePopControl != 0) return {};
    return {true, ballShow == 0 && closeTemporarily == 0};
}

}  // namespace rz
