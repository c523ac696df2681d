#include "publish/virtualassist/vm_detect.h"

#include "common/text.h"

#include <cctype>
#include <iterator>

namespace rz {

namespace {

constexpr uint8_t kHighRegion = 0xD0;

// The PCI vendor table; the search compares the entries from index 1.
constexpr const wchar_t* kPciVendors[] = {L"VEN_15AD", L"VEN_80EE", L"VEN_1AB8"};
constexpr int kFirstComparedVendor = 1;

}  // namespace

bool HasDescriptorTableSign(uint8_t idtBaseHigh, uint8_t gdtBaseHigh, uint16_t ldtSelector) {
    if (idtBaseHigh > kHighRegion) return true;
    if (gdtBaseHigh > kHighRegion) return true;
    return (ldtSelector & 0xFF) != 0 && (ldtSelector >> 8) != 0;
}

bool IsVmwareVendor(const char (&vendor)[12]) {
    static constexpr char kVmware[] = "VMwareVMware";
    if (vendor[0] == 0) return false;
    for (size_t i = 0; i < std::size(vendor); ++i) {
        const auto a = static_cast<unsigned char>(vendor[i]);
        const auto b = static_cast<unsigned char>(kVmware[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

bool VmwareBitsOf(const VmwareSigns& signs, int32_t& bits) {
    bool found = false;
    if (signs.backdoorAnswered) {
        bits |= kVmwareBackdoorBit;
        found = true;
    }
    if (HasDescriptorTableSign(signs.idtBaseHigh, signs.gdtBaseHigh, signs.ldtSelector))
        bits |= kVmwareDescriptorTableBit;
    if (signs.hypervisorPresent && IsVmwareVendor(signs.hypervisorVendor)) {
        bits |= kVmwareHypervisorBit;
        found = true;
    }
    return found;
}

bool IsQemuAdapterAddress(const std::vector<uint8_t>& address) {
    return address.size() >= 4 && address[0] == 0x52 && address[1] == 0x54 && address[2] == 0x00;
}

int PciVendorIndexOf(const std::wstring& deviceKey) {
    for (int i = kFirstComparedVendor; i < static_cast<int>(std::size(kPciVendors)); ++i) {
        const std::wstring_view vendor = kPciVendors[i];
        if (deviceKey.size() > vendor.size() &&
            EqualsNoCase(std::wstring_view(deviceKey).substr(0, vendor.size()), vendor))
            return i;
    }
    return -1;
}

bool DetectVMware(VmProbes& probes, int32_t& bits) { return VmwareBitsOf(probes.Vmware(), bits); }

bool DetectVirtualBox(VmProbes& probes, int32_t& bits) {
    if (probes.VBoxHookPresent()) bits |= kVBoxHookBit;
    if (probes.VBoxDeviceOpens()) bits |= kVBoxDeviceBit;
    return (bits & (kVBoxHookBit | kVBoxDeviceBit)) != 0;
}

bool DetectVirtualPc(VmProbes& probes, int32_t& method) {
    if (probes.ProcessRunning(L"vmusrvc.exe")) {
        method = kVirtualPcProcess;
        return true;
    }
    for (const wchar_t* file : {L"system32\\DRIVERS\\vpcubus.sys", L"system32\\DRIVERS\\vpcgbus.sys",
                                L"system32\\DRIVERS\\vpc-s3.sys", L"System32\\vpc-s3.dll"}) {
        if (probes.WindowsFileExists(file)) {
            method = kVirtualPcDriverFile;
            return true;
        }
    }
    for (const wchar_t* service : {L"vpcuhub", L"vpcubus", L"vpc-s3", L"1-vmsrvc"}) {
        if (probes.ServiceKeyExists(service)) {
            method = kVirtualPcService;
            return true;
        }
    }
    if (probes.VirtualPcInstructionAccepted()) {
        method = kVirtualPcGuestInstruction;
        return true;
    }
    return false;
}

bool DetectKvmQemu(VmProbes& probes, int32_t& method) {
    if (probes.WindowsFileExists(L"system32\\DRIVERS\\viostor.sys")) {
        method = kKvmDriverFile;
        return true;
    }
    if (probes.LocalMachineValueContains(L"HARDWARE\\DESCRIPTION\\System\\BIOS", L"SystemProductName", L"KVM") ||
        probes.LocalMachineValueContains(L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", L"ProcessorNameString",
                                         L"Virtual CPU")) {
        method = kKvmBiosOrCpuName;
        return true;
    }
    for (const auto& address : probes.AdapterAddresses()) {
        if (IsQemuAdapterAddress(address)) {
            method = kKvmAdapterAddress;
            return true;
        }
    }
    return false;
}

bool DetectVmFromPci(VmProbes& probes, int& index) {
    for (const auto& key : probes.PciDeviceKeys()) {
        const int found = PciVendorIndexOf(key);
        if (found >= 0) {
            index = found;
            return true;
        }
    }
    return false;
}

bool DetectVirtualMachine(VmProbes& probes, int32_t& found, int32_t& type, int32_t& method) {
    found = 0;
    type = kVmNone;
    const auto fire = [&](int32_t family, int32_t detail) {
        found = 1;
        type = family;
        method = detail;
        return true;
    };
    int32_t bits = 0;
    if (DetectVMware(probes, bits)) return fire(kVmVmware, bits);
    bits = 0;
    if (DetectVirtualBox(probes, bits)) return fire(kVmVirtualBox, bits);
    int32_t detail = 0;
    if (DetectVirtualPc(probes, detail)) return fire(kVmVirtualPc, detail);
    if (DetectKvmQemu(probes, detail)) return fire(kVmKvmQemu, detail);
    int index = -1;
    if (DetectVmFromPci(probes, index)) {
        // The VMware entry has no detail code of its own.
        return fire(kVmPciVendor, index == 1 ? kPciVendor80EE : index == 2 ? kPciVendor1AB8 : 0);
    }
    if (probes.ModuleLoaded(L"SbieDll.dll")) return fire(kVmSandboxie, 0);
    if (probes.FileOfProduct(L"%Systemroot%\\system32\\drivers\\DeepFrz.sys", L"Deep Freeze"))
        return fire(kVmDeepFreeze, 0);
    if (probes.FileOfProduct(L"%Systemroot%\\system32\\drivers\\YzIdiot.sys", L"YzIdiot")) return fire(kVmYzIdiot, 0);
    return true;
}

}  // namespace rz
