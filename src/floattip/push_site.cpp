#include "floattip/push_site.h"

#include "common/launch_helpers.h"
#include "common/module_path.h"
#include "common/nolvet/pop_control_client.h"
#include "common/product_paths.h"
#include "common/suite_language.h"
#include "common/time/time.h"
#include "floattip/k_news_click_data.h"

namespace {

// The tip type under which the tip manager admits pushed content.
constexpr int kPushTipType = 41;
constexpr int kNoTimeout = -1;
// The close reason handed to the pops that make way.
constexpr int kCloseReasonNone = 0;

}  // namespace

PushSite DefaultPushSite() {
    PushSite site;
    site.hostFolder = rz::GetExeDirWithSeparator();
    site.switchListPath = rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\kswitchlist.ini";
    site.channel = &rz::ProductDataFolders::Instance();
    site.eventSuffix = rz::GetSceneNameSuffix(rz::GetHostProductId()->id);
    site.tryNo = [] { return rz::GetTrovilTryNo(); };
    site.now = [] { return rz::time::KTime::GetCurrentTime().GetTime(); };
    site.requestTip = RequestPushTipThroughPopControl;
    site.closePop = [](const wchar_t* popName) { (void)CanPopShow(popName, kCloseReasonNone); };
    site.newsClickTimes = [folder = site.hostFolder] {
        const KNewsClickData clicks(folder);
        std::vector<int> times;
        for (const NewsClickRecord& record : clicks.records()) times.push_back(record.time);
        return times;
    };
    return site;
}

int RequestPushTipThroughPopControl(const PushTipRequest& request) {
    KPopControlClient client;
    if (!client.IsValid()) return -1;
    client.SetPopName(request.popName.c_str());
    client.SetParamText(L"svgpath", request.svgPath.c_str());
    client.SetParamText(L"contentid", request.contentId.c_str());
    client.SetParamText(L"ruleid", request.ruleId.c_str());
    client.SetParamInt(L"groupid", request.groupId);
    if (request.withRcmdName) client.SetParamText(L"rcmdname", request.rcmdName.c_str());
    // Set as configuration, where the tip manager reads its tip type and time-out.
    client.SetConfigInt(L"tiptype", kPushTipType);
    (void)client.SetTimeout(kNoTimeout);
    return client.Ask();
}
