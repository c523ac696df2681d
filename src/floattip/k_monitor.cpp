#include "floattip/k_monitor.h"

#include "common/handle.h"
#include "common/lazy_library.h"
#include "common/system_info.h"
#include "common/text.h"

#include <setupapi.h>

#include <cmath>
#include <string>

namespace KMonitor {

namespace {

constexpr size_t kEdidMin = 23;
constexpr size_t kEdidMax = 128;
constexpr double kInchesPerCentimetre = 0.4;

// The device functions, from a library loaded on the first question only.
template <typename F>
F SetupProc(const char* name) {
    return rz::SystemLibraryProcAs<F>(L"setupapi.dll", name);
}
struct DeviceFunctions {
    decltype(&::SetupDiGetClassDevsW) getClassDevs = SetupProc<decltype(getClassDevs)>("SetupDiGetClassDevsW");
    decltype(&::SetupDiEnumDeviceInfo) enumDeviceInfo = SetupProc<decltype(enumDeviceInfo)>("SetupDiEnumDeviceInfo");
    decltype(&::SetupDiGetDeviceInstanceIdW) getInstanceId =
        SetupProc<decltype(getInstanceId)>("SetupDiGetDeviceInstanceIdW");
    decltype(&::SetupDiDestroyDeviceInfoList) destroyList =
        SetupProc<decltype(destroyList)>("SetupDiDestroyDeviceInfoList");
    [[nodiscard]] bool Complete() const { return getClassDevs && enumDeviceInfo && getInstanceId && destroyList; }
};

struct DeviceList {
    const DeviceFunctions& functions;
    HDEVINFO set;
    ~DeviceList() {
        if (set != INVALID_HANDLE_VALUE) functions.destroyList(set);
    }
};

}  // namespace

int DisplayInchesFromEdid(const BYTE* edid, size_t size) {
    if (!edid || size < kEdidMin || size > kEdidMax) return 0;
    const int width = edid[21];
    const int height = edid[22];
    if (width == 0 || height == 0) return 0;
    return static_cast<int>(std::sqrt(static_cast<double>(width * width + height * height)) * kInchesPerCentimetre);
}

bool HasEexternalMonitor() {
    static const DeviceFunctions functions;
    if (!functions.Complete()) return false;
    DeviceList devices{functions, functions.getClassDevs(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT)};
    if (devices.set == INVALID_HANDLE_VALUE) return false;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; functions.enumDeviceInfo(devices.set, index, &device); ++index) {
        wchar_t instance[512] = {};
        if (!functions.getInstanceId(devices.set, &device, instance, ARRAYSIZE(instance), nullptr)) continue;
        if (std::wstring_view(instance).substr(0, 8) != L"DISPLAY\\") continue;
        const std::wstring keyPath = rz::Format(L"SYSTEM\\CurrentControlSet\\Enum\\%s\\Device Parameters", instance);
        HKEY raw = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) continue;
        rz::UniqueKey key(raw);
        BYTE edid[256] = {};
        DWORD size = sizeof(edid);
        if (rz::ReadMonitorEdid(key.get(), edid, size) != ERROR_SUCCESS) continue;
        if (DisplayInchesFromEdid(edid, size) >= kBigDisplayInches) return true;
    }
    return false;
}

}  // namespace KMonitor
