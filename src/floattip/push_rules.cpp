#include "floattip/push_rules.h"

#include "common/text.h"
#include "common/time/time.h"
#include "common/tip_settings.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kQuietTimeMs = int64_t(744) * 3600 * 1000;
// The pop control's value that lets a refused pop show all the same.
constexpr int kPopValueAllows = 1;

}  // namespace

std::wstring VtRuleEventName(int sceneId, bool withdrawn, const std::wstring& productSuffix) {
    const wchar_t* pattern = withdrawn ? L"Global\\sceneid_%s_{C3350B01-BF78-4261-B88A-4878E62BF33B}_vortane"
                                       : L"Global\\sceneid_%s_{CF8273AD-4659-4b17-B6DF-A2DD8E48B51F}_vortane";
    return rz::Format(pattern, std::to_wstring(sceneId).c_str()) + productSuffix;
}

VtWaitPlan NewsWaitPlan(bool firstWait, uint32_t firstPeriod, uint32_t requestPeriod) {
    // The first wait after start does not listen to downloads: the pass it ends reads every rule.
    if (firstWait) return {true, false, true, firstPeriod};
    return {true, true, true, requestPeriod};
}

VtWaitPlan RcmdWaitPlan(bool firstWait, uint32_t firstPeriod, uint32_t requestPeriod) {
    return {false, true, false, firstWait ? firstPeriod : requestPeriod};
}

bool IsSameLocalDay(int64_t a, int64_t b) { return rz::time::KTime(a).IsSameDay(rz::time::KTime(b)); }

NewsPushNeed DecideNewsPush(bool groupPopped, int forcePop, int popFlag, bool poppedToday,
                            const std::function<bool()>& isNewsUser) {
    if (groupPopped) return NewsPushNeed::AlreadyPopped;
    if (forcePop != 0) return NewsPushNeed::Forced;
    if (!poppedToday) return NewsPushNeed::NotPoppedToday;
    if ((popFlag & 1) && isNewsUser && isNewsUser()) return NewsPushNeed::NewsUserForced;
    return NewsPushNeed::PoppedToday;
}

bool IsWanted(NewsPushNeed need) {
    return need == NewsPushNeed::Forced || need == NewsPushNeed::NotPoppedToday || need == NewsPushNeed::NewsUserForced;
}

const wchar_t* NewsPushNeedText(NewsPushNeed need) {
    switch (need) {
        case NewsPushNeed::AlreadyPopped:
            return L"this tip has poped";
        case NewsPushNeed::Forced:
            return L"force pop for all users";
        case NewsPushNeed::NotPoppedToday:
            return L"today has not poped yet";
        case NewsPushNeed::NewsUserForced:
            return L"news user need force pop";
        case NewsPushNeed::PoppedToday:
        default:
            return L"today has poped";
    }
}

bool CountsAsNewsUser(const std::vector<int>& clickTimes, int64_t now, uint32_t daysWatch, uint32_t clickCount) {
    const int64_t window = int64_t(daysWatch) * kSecondsPerDay;
    uint64_t recent = 0;
    for (int time : clickTimes) recent += (now - time) < window;
    return recent >= clickCount;
}

NewsTipGate DecideNewsTipGate(bool popCanShow, int popValue, int64_t desktopPopShown, int64_t now) {
    if (!popCanShow && popValue != kPopValueAllows) return NewsTipGate::PopControl;
    if (desktopPopShown != 0 && IsSameLocalDay(desktopPopShown, now)) return NewsTipGate::DesktopPopToday;
    return NewsTipGate::Allowed;
}

std::wstring PushResultText(const SYSTEMTIME& local) {
    return rz::Format(L"%04d-%02d-%02d %d %d", local.wYear, local.wMonth, local.wDay, 6, 0);
}

RcmdRequestGate DecideRcmdRequest(int setting, bool ballShown, int activePetId, const std::wstring& currentTip) {
    if (setting == 0) return RcmdRequestGate::SettingOff;
    if (!ballShown) return RcmdRequestGate::BallHidden;
    if (activePetId != rz::kDefaultPetId) return RcmdRequestGate::AssistantShown;
    if (!currentTip.empty()) return RcmdRequestGate::TipShown;
    return RcmdRequestGate::Allowed;
}

RcmdPushNeed DecideRcmdPush(bool groupShown, int forcePop, bool poppedToday) {
    if (groupShown) return RcmdPushNeed::AlreadyShown;
    if (forcePop != 0) return RcmdPushNeed::Forced;
    if (poppedToday) return RcmdPushNeed::PoppedToday;
    return RcmdPushNeed::NotPoppedToday;
}

const wchar_t* RcmdPushNeedText(RcmdPushNeed need) {
    switch (need) {
        case RcmdPushNeed::AlreadyShown:
            return L" IsNeedPush : has show";
        case RcmdPushNeed::Forced:
            return L" IsNeedPush : force pop";
        case RcmdPushNeed::PoppedToday:
            return L" IsNeedPush : today has poped";
        case RcmdPushNeed::NotPoppedToday:
        default:
            return L" IsNeedPush : today has not poped yet";
    }
}

const wchar_t* RcmdPopControlName(int sceneId) {
    if (sceneId == kRcmdPushScene) return L"new_func_rcmd_zelkmora_pop";
    if (sceneId == kRcmdNewFunctionScene) return L"new_func_rcmd_glidepad_pop";
    return L"";
}

const wchar_t* RcmdTipName(int sceneId) {
    if (sceneId == kRcmdPushScene) return L"push_msg_rcmd_tip";
    if (sceneId == kRcmdNewFunctionScene) return L"glide_pad_rcmd_tip";
    return L"";
}

bool IsRcmdQuietTimeOver(std::optional<uint64_t> stampMs, int64_t nowMs) {
    if (!stampMs) return true;
    // A stamp past the range of a signed count is no time the user set.
    if (*stampMs > uint64_t(INT64_MAX)) return true;
    return nowMs - int64_t(*stampMs) >= kQuietTimeMs;
}
