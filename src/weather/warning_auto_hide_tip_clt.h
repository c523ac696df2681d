// The weather warning pop: asked for through the suite's pop control under the pop name
// "warning_auto_hide_tip", which shows the tip "weather_warning_tip" beside the ball. Not asked
// for while a VPN connection is up, unless the cloud settings switch that check off.
#pragma once

#include "weather/weather_records.h"

#include <string>

namespace pellix {
class IParamBag;
}

// What one warning request carries.
struct WarningTipRequest {
    std::wstring city;
    uint32_t publishTime = 0;
    std::wstring warn;
    std::wstring warnLevel;
    std::wstring warnTip;
    std::wstring warnUrl;
    std::wstring temp;
    std::wstring aqi;
    // 0x20 while the ball is hidden, else 2.
    int tipType = 2;
    int showTimeSeconds = 120;
    // The warning news for the tip; may be null.
    pellix::IParamBag* news = nullptr;
};

class KWarningAutoHideTipClt {
public:
    // Whether the VPN check applies: "enable" of section "checkvpn" in `cloudConfig` is not a
    // number 0 (absent counts as on).
    [[nodiscard]] static bool IsVpnCheckEnabled(const std::wstring& cloudConfig);
    // Sets `connected` when one of the active remote-access connections is a VPN; false when
    // they cannot be listed.
    static bool IsVpnConnected(bool& connected);
    // True when the pop control admitted the request.
    static bool ShowAlarmWeatherTip(const WarningTipRequest& request);
    // The module's folder + cloudctrl.config.
    [[nodiscard]] static std::wstring CloudConfigPath();
};

// The news list of the warning request: a bundle whose list "news_info" holds one bundle a news
// item, in binary form under "news_info" of a new parameter bag; null without the messaging
// library. The caller releases the bag.
[[nodiscard]] pellix::IParamBag* BuildWarningNewsBag(const std::vector<KWeatherNews>& news);
