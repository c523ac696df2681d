// The decisions of the ball's event skins: whether to offer the automatic skin-change tip.
#pragma once

#include <string>

namespace rz {

// What the ball knows when its page is ready.
struct AutoSkinTipFacts {
    // The tip was already offered for this candidate (recorded as refused-for-good).
    bool offeredBefore = false;
    // The automatic skin changer has a change waiting.
    bool pending = false;
    bool wantsTip = true;
    // The tip was already shown for this candidate.
    bool shownBefore = false;
    // The skin manager would show another skin in the candidate's place.
    bool replaced = false;
    // The suite lets functions notify the user.
    bool notificationsAllowed = true;
    bool noInterrupt = false;
};

enum class AutoSkinTipStep {
    Skip,        // nothing at all
    RecordOnly,  // the candidate counts as offered; no tip
    Refuse,      // the candidate counts as offered; a refusal record with `reason`
    Ask,         // the candidate counts as offered; ask for the tip
};

struct AutoSkinTipDecision {
    AutoSkinTipStep step = AutoSkinTipStep::Skip;
    int reason = 0;
};

inline constexpr int kAutoSkinRefusedUnknown = 0;
inline constexpr int kAutoSkinRefusedNoInterrupt = 4;
inline constexpr int kAutoSkinRefusedNotifications = 10;

// The candidate is recorded before anything is asked, so that the tip is offered at most once
// for it, whether it is then shown or refused.
[[nodiscard]] AutoSkinTipDecision DecideAutoSkinTip(const AutoSkinTipFacts& facts);

// The side-skin record's "skintype_side" for the docked look `look`: 1 the built-in one, 2 the
// thermometer, 0 any other.
[[nodiscard]] int SideSkinType(const std::wstring& look);

}  // namespace rz
