// The decisions of the news push and recommendation controllers: which waits they make, when a
// pushed group is wanted, when its tip may be asked for. Each takes what it decides on, the time
// included, so that a table can test it.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Scenes of the pop channel.
inline constexpr int kNewsScene = 2;
inline constexpr int kRcmdPushScene = 202;
inline constexpr int kRcmdNewFunctionScene = 203;

// The events the pop channel sets when it has downloaded a rule of a scene, or withdrawn some.
[[nodiscard]] std::wstring VtRuleEventName(int sceneId, bool withdrawn, const std::wstring& productSuffix);

// One wait of a controller's request loop.
struct VtWaitPlan {
    bool refresh = false;    // a refresh asked by another process wakes it
    bool rule = false;       // a downloaded rule wakes it
    bool resetRule = false;  // a rule downloaded before the wait is dropped
    uint32_t timeoutMs = 0;
    bool operator==(const VtWaitPlan&) const = default;
};
[[nodiscard]] VtWaitPlan NewsWaitPlan(bool firstWait, uint32_t firstPeriod, uint32_t requestPeriod);
[[nodiscard]] VtWaitPlan RcmdWaitPlan(bool firstWait, uint32_t firstPeriod, uint32_t requestPeriod);

// How a request pass ended.
enum class VtPassEnd {
    SwitchOff,        // the switch list does not name this installation
    NoRule,           // the scene's rule is missing, withdrawn, damaged or out of its time
    NoConfig,         // the rule's configuration is missing
    NoGroup,          // the configuration names group 0
    NotNeeded,        // the group has shown, or the day's pop is taken
    ConditionFailed,  // the condition file says no, or cannot be asked
    Requested,        // the tip was asked for
    ShowFailed,       // the tip could not be asked for
};

// Whether two times (seconds since 1970) fall on the same local date.
[[nodiscard]] bool IsSameLocalDay(int64_t a, int64_t b);

// Why the news push wants a group or not, in the order of the checks.
enum class NewsPushNeed { AlreadyPopped, Forced, NotPoppedToday, NewsUserForced, PoppedToday };
// `isNewsUser` is asked only once today's pop is taken and bit 0 of the pop flag allows a second.
[[nodiscard]] NewsPushNeed DecideNewsPush(bool groupPopped, int forcePop, int popFlag, bool poppedToday,
                                          const std::function<bool()>& isNewsUser);
[[nodiscard]] bool IsWanted(NewsPushNeed need);
[[nodiscard]] const wchar_t* NewsPushNeedText(NewsPushNeed need);

// A news user clicked at least `clickCount` news items within the last `daysWatch` days.
[[nodiscard]] bool CountsAsNewsUser(const std::vector<int>& clickTimes, int64_t now, uint32_t daysWatch,
                                    uint32_t clickCount);

// Whether the news tip may be asked for: the pop control lets it (or its value is 1), and the
// desktop pop has not shown today.
enum class NewsTipGate { Allowed, PopControl, DesktopPopToday };
[[nodiscard]] NewsTipGate DecideNewsTipGate(bool popCanShow, int popValue, int64_t desktopPopShown, int64_t now);

// The day's result text kept after a failed news request; written when the stored one differs.
[[nodiscard]] std::wstring PushResultText(const SYSTEMTIME& local);

// Why a recommendation pass does not start.
enum class RcmdRequestGate { Allowed, SettingOff, BallHidden, AssistantShown, TipShown };
[[nodiscard]] RcmdRequestGate DecideRcmdRequest(int setting, bool ballShown, int activePetId,
                                                const std::wstring& currentTip);

enum class RcmdPushNeed { AlreadyShown, Forced, PoppedToday, NotPoppedToday };
[[nodiscard]] RcmdPushNeed DecideRcmdPush(bool groupShown, int forcePop, bool poppedToday);
[[nodiscard]] const wchar_t* RcmdPushNeedText(RcmdPushNeed need);

// The pop-control name that a scene's tip is asked under, and the tip it requests; empty for
// other scenes.
[[nodiscard]] const wchar_t* RcmdPopControlName(int sceneId);
[[nodiscard]] const wchar_t* RcmdTipName(int sceneId);

// Whether the new-function tip's quiet time (31 days from the user's "do not remind") is over;
// a stamp that cannot be read ends it. Milliseconds since 1970.
[[nodiscard]] bool IsRcmdQuietTimeOver(std::optional<uint64_t> stampMs, int64_t nowMs);
