#include "weather/warning_auto_hide_tip_clt.h"

#include "common/bundle.h"
#include "common/lazy_library.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_params.h"
#include "common/text.h"
#include "suite/pellix.h"

#include <ras.h>
#include <raserror.h>

#include <cwchar>
#include <memory>
#include <vector>

namespace {

using RasEnumConnectionsFunction = DWORD(WINAPI*)(RASCONNW*, DWORD*, DWORD*);

RasEnumConnectionsFunction RasEnumConnections() {
    // Loaded once, on the window thread, never under the loader lock; it stays for the process.
    static rz::KLazyLibrary library(L"rasapi32.dll");
    library.Load();
    return library.GetProcAs<RasEnumConnectionsFunction>("RasEnumConnectionsW");
}

}  // namespace

std::wstring KWarningAutoHideTipClt::CloudConfigPath() {
    return rz::GetModuleDir(rz::GetCurrentModule()) + L"cloudctrl.config";
}

bool KWarningAutoHideTipClt::IsVpnCheckEnabled(const std::wstring& cloudConfig) {
    wchar_t value[64] = {};
    ::GetPrivateProfileStringW(L"checkvpn", L"enable", L"1", value, 64, cloudConfig.c_str());
    return std::wcstol(value, nullptr, 10) != 0;
}

bool KWarningAutoHideTipClt::IsVpnConnected(bool& connected) {
    connected = false;
    const auto enumerate = RasEnumConnections();
    if (!enumerate) return false;
    std::vector<RASCONNW> connections(1);
    connections[0].dwSize = sizeof(RASCONNW);
    DWORD bytes = sizeof(RASCONNW);
    DWORD count = 0;
    DWORD status = enumerate(connections.data(), &bytes, &count);
    if (status == ERROR_BUFFER_TOO_SMALL) {
        RASCONNW blank{};
        connections.assign(bytes / sizeof(RASCONNW) + 1, blank);
        for (auto& connection : connections) connection.dwSize = sizeof(RASCONNW);
        bytes = DWORD(connections.size() * sizeof(RASCONNW));
        status = enumerate(connections.data(), &bytes, &count);
    }
    if (status != ERROR_SUCCESS) return false;
    for (DWORD i = 0; i < count && i < connections.size(); ++i) {
        if (::_wcsicmp(connections[i].szDeviceType, L"vpn") == 0) connected = true;
    }
    return true;
}

bool KWarningAutoHideTipClt::ShowAlarmWeatherTip(const WarningTipRequest& request) {
    rz::WriteModuleLogLine(L"KWarningAutoHideTipClt::ShowAlarmWeatherTip");
    if (IsVpnCheckEnabled(CloudConfigPath())) {
        bool connected = false;
        if (IsVpnConnected(connected) && connected) return false;
    }
    KPopControlClient client;
    if (!client.IsValid()) return false;
    client.SetPopName(L"warning_auto_hide_tip");
    client.SetParamText(L"tipname", L"weather_warning_tip");
    client.SetParamInt(L"publishtime", int(request.publishTime));
    client.SetParamText(L"city", request.city.c_str());
    client.SetParamText(L"warn", request.warn.c_str());
    client.SetParamText(L"warnlevel", request.warnLevel.c_str());
    client.SetParamText(L"warntip", request.warnTip.c_str());
    client.SetParamText(L"warnurl", request.warnUrl.c_str());
    client.SetParamText(L"temp", request.temp.c_str());
    client.SetParamText(L"AQI", request.aqi.c_str());
    if (request.news) client.MergeBag(request.news);
    client.SetConfigInt(L"tiptype", request.tipType);
    client.SetConfigInt(L"priority", 60);
    client.SetTimeout(request.showTimeSeconds);
    return client.Ask() == 0;
}

pellix::IParamBag* BuildWarningNewsBag(const std::vector<KWeatherNews>& news) {
    rz::KBundle list;
    for (const auto& item : news) {
        rz::KBundle entry;
        item.WriteBundle(&entry);
        list.AddListItem(L"news_info", &entry);
    }
    uint32_t size = 0;
    const uint8_t* bytes = list.Serialize(&size);
    pellix::IParamBag* bag = CreatePellixParamBag();
    if (bag && bytes) bag->SetBinary(L"news_info", bytes, size);
    return bag;
}
