#include "floattip/tips/push_card_rules.h"

#include "common/launch/url_openers.h"
#include "common/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

constexpr int kTailInset = 22;
constexpr wchar_t kNewsBoxPath[] = L"/hezi/1335.html?f=xwboxsy&openfrom=29";
constexpr int kPalluxNotFound = 1;

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](wchar_t a, wchar_t b) { return ::towlower(a) == ::towlower(b); });
}

PushCheckOutcome Refused(const wchar_t* line, std::vector<int> codes = {}) {
    return PushCheckOutcome{PushCheckVerdict::Refuse, std::move(codes), line};
}

}  // namespace

CardPlacement PlaceCardAboveBall(const RECT& ball, const RECT& workArea, int width, int height) {
    CardPlacement placement;
    int x = (ball.left + ball.right) / 2 - width / 2;
    x = std::max<int>(x, workArea.left);
    x = std::min<int>(x, workArea.right - width);
    int y = ball.top - height;
    if (y < workArea.top) {
        y = ball.bottom;
        placement.tailDirection = 1;
    }
    placement.pos = {x, y};
    placement.tailPos = ball.left - x + kTailInset;
    return placement;
}

PushCheckOutcome CheckPushTipShow(int groupId, PushTipCheckEnv& env) {
    if (!env.PopControlAllows())
        return Refused(
            L"KPushTip::IsTipCanShow:false:!KPopControlWrapper::Instance().IsPopCanShow(IPopControl::Category_"
            L"AccelerateBall_News, NEWS_MINISTIE_POP_NAME_PUSH_TIP)");
    if (env.DesktopPopShownToday())
        return Refused(L"KPushTip::IsTipCanShow:false:desktip:timeShow.IsSameDay(KTime::GetCurrentTime()");
    if (env.GameOptimiserUp()) return Refused(L"KPushTip::IsTipCanShow::gameoptwnd", {kPushInfoGameOptimising});
    if (groupId != 0) {
        if (!env.OpenHistory()) return Refused(L"KPushTip::IsTipCanShow::nGroupId-Init", {kPushInfoHistoryBusy});
        if (env.HistoryHolds(groupId))
            return Refused(L"KPushTip::IsTipCanShow::nGroupId-HasPoped", {kPushInfoGroupShown});
    }
    if (env.AvoidEventExists()) return Refused(L"KPushTip::IsTipCanShow::Open(EVENT_AVOID)", {kPushInfoAvoided});
    if (env.MiniSiteShown()) return Refused(L"KPushTip::IsMinisiteShow()", {kPushInfoMiniSiteShown});

    const bool offByUser = env.NewsOffByUser();
    if (env.NewsExperimentDeclines() || offByUser)
        return PushCheckOutcome{PushCheckVerdict::Consume,
                                {offByUser ? kPushInfoNoNewsSwitch : kPushInfoNewsTest},
                                L"KPushTip::NoShowByABTest()"};
    PushCheckOutcome outcome;
    int isRequest = 0;
    const bool declines = env.NewsUserDeclines(isRequest);
    // The news-user request's state 2: its request failed, and the push goes on.
    if (isRequest == 2) outcome.codes.push_back(kPushInfoNewsRequestFailed);
    if (!declines) {
        outcome.verdict = PushCheckVerdict::Show;
        outcome.line = L"KPushTip::IsTipCanShow:ok";
        return outcome;
    }
    outcome.verdict = env.NewsSwitchOn() ? PushCheckVerdict::Consume : PushCheckVerdict::Refuse;
    outcome.codes.push_back(kPushInfoNewsTest);
    outcome.line = L"KPushTip::NoShowByABTest()";
    return outcome;
}

std::wstring PushInfoValues(int code) {
    return rz::Format(
        L"name=&click1=0&click2=%d&click3=0&click4=0&click5=&click6=0&click7=0&click8=0&click9=0&ver=2&poptime=0",
        code);
}

bool IsWebAddress(std::wstring_view url) {
    for (std::wstring_view scheme : {std::wstring_view(L"http://"), std::wstring_view(L"https://")})
        if (url.size() > scheme.size() && StartsWithNoCase(url, scheme)) return true;
    return false;
}

std::wstring NewsBoxPage(std::wstring_view newsHost) {
    std::wstring host(newsHost);
    while (!host.empty() && host.back() == L'/') host.pop_back();
    return host.empty() ? std::wstring() : host + kNewsBoxPath;
}

std::wstring BrowserParameters(const std::wstring& url, const std::wstring& newsBox, bool urlFirst) {
    if (newsBox.empty()) return url;
    return urlFirst ? rz::Format(L"%s %s", url.c_str(), newsBox.c_str())
                    : rz::Format(L"%s %s", newsBox.c_str(), url.c_str());
}

bool IsBrowserVersionEightZero(DWORD fileVersionMS) { return HIWORD(fileVersionMS) == 8 && LOWORD(fileVersionMS) == 0; }

std::wstring NewsReaderParameters(std::wstring_view url, std::wstring_view contentId) {
    return rz::Format(L"-url:%s -from:7 -popid:%s", rz::PercentEncodeForCommandLine(url).c_str(),
                      rz::PercentEncodeForCommandLine(contentId).c_str());
}

int PalluxStatus(bool browserFound, bool browserRunning, bool newsRunning) {
    if (!browserFound) return kPalluxNotFound;
    if (browserRunning) return newsRunning ? 6 : 7;
    return newsRunning ? 4 : 5;
}

std::wstring AdvertisingCcode(const std::wstring& ccode) {
    wchar_t* end = nullptr;
    const double value = std::wcstod(ccode.c_str(), &end);
    double millionths = value * 1'000'000.0;
    if (end == ccode.c_str() || !std::isfinite(millionths)) millionths = 0;
    millionths = std::clamp(millionths, double(INT_MIN), double(INT_MAX));
    return std::to_wstring(static_cast<int>(millionths));
}

std::wstring AdvertisingUrl(std::wstring_view host, std::wstring_view token, std::wstring_view mtId,
                            std::wstring_view ccode) {
    if (host.empty() || token.empty() || mtId.empty()) return {};
    std::wstring base(host);
    while (!base.empty() && base.back() == L'/') base.pop_back();
    return base + L"/pcrp/?" + std::wstring(token) +
           rz::Format(L"&ac=60&posid=%d&media_id=145&mt_id=%s&ccode=%s", kAdvertisingPosition,
                      std::wstring(mtId).c_str(), std::wstring(ccode).c_str());
}
