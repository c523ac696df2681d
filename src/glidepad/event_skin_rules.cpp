#include "glidepad/event_skin_rules.h"

namespace rz {

AutoSkinTipDecision DecideAutoSkinTip(const AutoSkinTipFacts& f) {
    if (f.offeredBefore || !f.pending) return {AutoSkinTipStep::Skip};
    if (!f.wantsTip || f.shownBefore) return {AutoSkinTipStep::RecordOnly};
    if (f.replaced) return {AutoSkinTipStep::Refuse, kAutoSkinRefusedUnknown};
    if (!f.notificationsAllowed) return {AutoSkinTipStep::Refuse, kAutoSkinRefusedNotifications};
    if (f.noInterrupt) return {AutoSkinTipStep::Refuse, kAutoSkinRefusedNoInterrupt};
    return {AutoSkinTipStep::Ask};
}

int SideSkinType(const std::wstring& look) {
    if (look == L"default") return 1;
    if (look == L"wenduji") return 2;
    return 0;
}

}  // namespace rz
