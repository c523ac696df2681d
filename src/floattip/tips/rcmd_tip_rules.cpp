/*
 * Works out where a tip card goes beside the ball and whether a tip may show, using only the
 * values and callbacks handed in and keeping no state between calls. ParseRcmdCondition turns the
 * remote text into the limits that CanShow compares with the stored counters. CanShow takes them
 * through a callback, so nothing has to be parsed when a counter is missing. The two Decide
 * functions return the first refusal they meet, so the order of their checks settles which reason
 * is reported.
 */
#include "floattip/tips/rcmd_tip_rules.h"

#include "common/lm_json.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int64_t kDaySeconds = 86400;
// From the ball's left to where the pointer meets it.
constexpr int kTailInset = 22;

// Text goes through _wtoi, so "7" gives 7 and text with no leading number gives 0. Any other
// member type also gives 0, the same as an absent member.
int MemberInt(rz::LmJson::Handle object, const wchar_t* name) {
    if (!object.HasMember(name)) return 0;
    const rz::LmJson::Handle member = object.GetMember(name);
    switch (member.GetType()) {
        case rz::LmJson::ValueType::String:
            return _wtoi(member.AsString());
        case rz::LmJson::ValueType::Long:
        case rz::LmJson::ValueType::LongLong:
            return static_cast<int>(member.AsInt64());
        default:
            return 0;
    }
}

}  // namespace

RcmdTipPlacement PlaceRcmdTip(const RECT& window, const RECT& m, int width, int height, const RECT& work) {
    const RECT ball{window.left + m.left, window.top + m.top, window.right - m.right, window.bottom - m.bottom};
    RcmdTipPlacement p;
    int x = (ball.left + ball.right) / 2 - width / 2;
    // The right limit is applied last, so a card wider than the work area ends flush right. With a
    // work area of 0 to 1920, a width of 300 and a ball from 1880 to 1940, the centred x of 1760
    // becomes 1620.
    x = std::min(std::max(x, static_cast<int>(work.left)), static_cast<int>(work.right) - width);
    int y = ball.top - height;
    if (y < work.top) {
        y = ball.bottom;
        p.tailUp = 1;
    }
    p.rect = {x, y, x + width, y + height};
    // Measured from the clamped x, so the pointer stays on the ball when the card was pushed
    // sideways: in the case above, 1880 - 1620 + 22 = 282.
    p.tailX = ball.left - x + kTailInset;
    return p;
}

std::optional<RcmdCondition> ParseRcmdCondition(const std::wstring& text) {
    rz::LmJson::Document document;
    // Text that parses as an array or a bare value is refused too, since members can only be
    // looked up in an object.
    if (!document.Parse(text) || document.GetType() != rz::LmJson::ValueType::Object) return std::nullopt;
    return RcmdCondition{MemberInt(document, L"max_times"), MemberInt(document, L"interval")};
}

bool CanShow(const RcmdShowCounters& counters, const std::function<std::optional<RcmdCondition>()>& condition,
             int64_t now) {
    // Either counter missing is enough; the condition is then not asked for.
    if (!counters.times || !counters.timestamp) return true;
    const std::optional<RcmdCondition> c = condition();
    if (!c) return false;
    // Widened to signed 64 bits so that a negative maximum is not converted to a huge unsigned
    // number. A maximum of 0 refuses every show that gets here.
    if (static_cast<int64_t>(*counters.times) >= c->maxTimes) return false;
    // The division drops the part day: with an interval of 2, 172799 seconds count as 1 day and
    // refuse, 172800 count as 2 and allow.
    return (now - static_cast<int64_t>(*counters.timestamp)) / kDaySeconds >= c->interval;
}

// A probe that is reached must be set, because calling an empty std::function throws.
// petPanelShown is called only when checksPetPanel is true.
AssistRcmdRefusal DecideAssistRcmdShow(bool checksPetPanel, uint64_t memoryAbove, const AssistRcmdProbes& p) {
    using R = AssistRcmdRefusal;
    if (!p.settingInstalled()) return R::NotInstalled;
    if (checksPetPanel && p.petPanelShown()) return R::PetPanelShown;
    if (p.activePet() != kClassicalPetId) return R::OtherPet;
    if (!p.tipSwitch()) return R::SwitchOff;
    // The bound is exclusive: memory exactly equal to memoryAbove is refused.
    if (p.physicalMemory() <= memoryAbove) return R::LittleMemory;
    if (!p.frequency()) return R::Frequency;
    if (!p.rcmdSwitch()) return R::RcmdSwitchOff;
    if (!p.supported()) return R::Unsupported;
    return R::None;
}

const wchar_t* AssistRcmdRefusalText(AssistRcmdRefusal refusal) {
    switch (refusal) {
        case AssistRcmdRefusal::None:
            return L"may show";
        case AssistRcmdRefusal::NotInstalled:
            return L"refused: the assistant's settings program is not installed";
        case AssistRcmdRefusal::PetPanelShown:
            return L"refused: the pet panel is shown";
        case AssistRcmdRefusal::OtherPet:
            return L"refused: another pet is active";
        case AssistRcmdRefusal::SwitchOff:
            return L"refused: the tip's remote switch is off";
        case AssistRcmdRefusal::LittleMemory:
            return L"refused: not enough physical memory";
        case AssistRcmdRefusal::Frequency:
            return L"refused: shown too often or too recently";
        case AssistRcmdRefusal::RcmdSwitchOff:
            return L"refused: the recommendation switch is off";
        case AssistRcmdRefusal::Unsupported:
            return L"refused: the system cannot run the assistant";
    }
    // Reached only by a value outside the enumerators; callers still get a valid, empty string.
    return L"";
}

AutoSpeedRefusal DecideAutoSpeedShow(const AutoSpeedFacts& f, const std::function<int()>& experiment) {
    if (f.avoidPop) return AutoSpeedRefusal::AvoidPop;
    if (f.showSetting == 0) return AutoSpeedRefusal::SwitchedOff;
    // Whole days again: with an interval of 7, a show 6 days and 23 hours ago counts as 6 and is
    // too soon.
    if (f.lastShowTime != 0 && (f.now - static_cast<int64_t>(f.lastShowTime)) / kDaySeconds < f.intervalDays)
        return AutoSpeedRefusal::TooSoon;
    if (experiment() != 1) return AutoSpeedRefusal::Experiment;
    return AutoSpeedRefusal::None;
}
