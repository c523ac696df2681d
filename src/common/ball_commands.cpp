#include "common/ball_commands.h"

#include "common/pellix/k_pellix_ipc_call.h"
#include "common/registered_messages.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "common/win.h"

#include <ctime>

namespace rz {

namespace {

constexpr int kCoordinateLimit = 32767;
constexpr wchar_t kBallObject[] = L"KSmallGlidePad";

uint32_t ZigZag(int value) {
    if (value < -kCoordinateLimit || value > kCoordinateLimit) return 0;
    return value >= 0 ? uint32_t(value) * 2 : uint32_t(1 - 2 * value);
}

}  // namespace

PackedPoint PackSignedPoint(int x, int y) { return {ZigZag(x) << 16, ZigZag(y) & 0xFFFF}; }

void WriteBallShowSetting(int show) {
    // Without an install folder there is no settings file; a relative name would land anywhere.
    const std::wstring file = BallSettingFilePath();
    if (!file.empty())
        ::WritePrivateProfileStringW(L"common", kBallShowSetting, Format(L"%d", show).c_str(), file.c_str());
    if (show == 0 && !file.empty()) {
        const int now = int(_time64(nullptr));
        ::WritePrivateProfileStringW(L"common", L"kglidepad_close_time", Format(L"%d", now).c_str(), file.c_str());
    }
    WriteOperationInt(kBallShowSetting, show);
    if (show != 0) {
        WriteOperationInt(L"ombrel_glidepad_closetemporarily", 0);
        WriteOperationInt(L"use_speedup_ball", 1);
    }
    const PackedPoint point = PackSignedPoint(2, 2);
    // By name: the programs that write the setting need not carry the module's load-time state.
    static const UINT checkLoad = ::RegisterWindowMessageW(kGlidePadCheckLoadMessage);
    ::PostMessageW(HWND_BROADCAST, checkLoad, point.high, point.low);
}

void NavigateBallShowSpeedTab(int from) {
    KPellixIpcCall call(kBallObject);
    call.SetInt(L"show", 1);
    call.SetInt(L"from", from);
    call.SetString(L"#func#", L"show");
    call.SetString(L"extparam", L"auto_opt");
    call.SetString(L"to", L"floatmain#speedtab");
    call.Call(L"Navigate");
}

void ShowBallWarnIcon(int showIcon) {
    KPellixIpcCall call(kBallObject);
    call.SetString(L"cmd", L"ShowSpeedUpBallWarnIcon");
    call.SetInt(L"ShowIcon", showIcon);
    call.Call(L"Navigate");
}

}  // namespace rz
