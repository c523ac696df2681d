// Whether the module runs in a virtual machine, a sandbox or under a system-freeze product, which
// rules out the desktop assistant. A series of detectors, in a fixed order, reads what the probes
// of `VmProbes` answer; the first detector that fires gives the family and its detail code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rz {

struct VmDetectResult {
    int32_t found = 0;
    int32_t type = 0;
    int32_t method = 0;
};

// Families, in the order they are tried.
enum VmType : int32_t {
    kVmNone = 0,
    kVmVmware = 1,
    kVmVirtualBox = 2,
    kVmVirtualPc = 3,
    kVmKvmQemu = 4,
    kVmPciVendor = 5,
    kVmSandboxie = 6,
    kVmDeepFreeze = 7,
    kVmYzIdiot = 8,
};

// Detail codes: bits for VMware and VirtualBox, numbers for the others.
inline constexpr int32_t kVmwareBackdoorBit = 1;
inline constexpr int32_t kVmwareDescriptorTableBit = 2;
inline constexpr int32_t kVmwareHypervisorBit = 4;
inline constexpr int32_t kVBoxHookBit = 8;
inline constexpr int32_t kVBoxDeviceBit = 16;
inline constexpr int32_t kVirtualPcProcess = 0x1001;
inline constexpr int32_t kVirtualPcDriverFile = 0x1002;
inline constexpr int32_t kVirtualPcService = 0x1003;
inline constexpr int32_t kVirtualPcGuestInstruction = 0x1005;
inline constexpr int32_t kKvmDriverFile = 0x2001;
inline constexpr int32_t kKvmBiosOrCpuName = 0x2002;
inline constexpr int32_t kKvmAdapterAddress = 0x2003;
inline constexpr int32_t kPciVendor80EE = 0x3001;
inline constexpr int32_t kPciVendor1AB8 = 0x3002;

// What the processor instructions of the VMware detector answered. Without the instruction
// probes (the 64-bit build) only the hypervisor leaf is asked.
struct VmwareSigns {
    bool backdoorAnswered = false;  // the backdoor port put its magic into EBX
    uint8_t idtBaseHigh = 0;        // most significant byte of the IDT base
    uint8_t gdtBaseHigh = 0;        // most significant byte of the GDT base
    uint16_t ldtSelector = 0;
    bool hypervisorPresent = false;  // CPUID leaf 1, ECX bit 31
    char hypervisorVendor[12] = {};  // CPUID leaf 0x40000000: EBX, ECX, EDX
};

// The raw answers the detectors need; the real machine's are in `SystemVmProbes`, tests supply
// their own. Each answer is asked only when the detectors get that far.
class VmProbes {
public:
    virtual VmwareSigns Vmware() = 0;
    virtual bool VBoxHookPresent() = 0;
    virtual bool VBoxDeviceOpens() = 0;
    // A running process of that file name, compared without case.
    virtual bool ProcessRunning(const wchar_t* exeName) = 0;
    // A file below the Windows folder, e.g. "system32\DRIVERS\viostor.sys".
    virtual bool WindowsFileExists(const wchar_t* relativePath) = 0;
    // A key below HKEY_LOCAL_MACHINE "SYSTEM\CurrentControlSet\Services" opens.
    virtual bool ServiceKeyExists(const wchar_t* serviceName) = 0;
    // The Virtual PC guest instruction ran without the processor rejecting it.
    virtual bool VirtualPcInstructionAccepted() = 0;
    // The REG_SZ value below HKEY_LOCAL_MACHINE contains `text`.
    virtual bool LocalMachineValueContains(const wchar_t* key, const wchar_t* value, const wchar_t* text) = 0;
    // The hardware addresses of the network adapters.
    virtual std::vector<std::vector<uint8_t>> AdapterAddresses() = 0;
    // The sub-key names of HKEY_LOCAL_MACHINE "SYSTEM\CurrentControlSet\Enum\PCI".
    virtual std::vector<std::wstring> PciDeviceKeys() = 0;
    virtual bool ModuleLoaded(const wchar_t* moduleName) = 0;
    // The file (path macros allowed) exists and its version resource names that product.
    virtual bool FileOfProduct(const wchar_t* path, const wchar_t* productName) = 0;

protected:
    ~VmProbes() = default;
};

// The descriptor-table sign: an IDT base, else a GDT base, in the high region, else an LDT
// selector with both bytes set. Not enough alone to count as VMware.
[[nodiscard]] bool HasDescriptorTableSign(uint8_t idtBaseHigh, uint8_t gdtBaseHigh, uint16_t ldtSelector);
// The hypervisor vendor is VMware's, compared without case.
[[nodiscard]] bool IsVmwareVendor(const char (&vendor)[12]);
// The method bits of the VMware signs; found when the backdoor answered or the vendor is VMware.
[[nodiscard]] bool VmwareBitsOf(const VmwareSigns& signs, int32_t& bits);
// The adapter address is the one QEMU gives its virtual network cards (52:54:00).
[[nodiscard]] bool IsQemuAdapterAddress(const std::vector<uint8_t>& address);
// The index of the PCI vendor table entry that the device key name begins with: 1 for 80EE, 2 for
// 1AB8, -1 for none. The VMware entry (index 0) is not compared.
[[nodiscard]] int PciVendorIndexOf(const std::wstring& deviceKey);

// One detector each; the method is written only when the family is found.
bool DetectVMware(VmProbes& probes, int32_t& bits);
bool DetectVirtualBox(VmProbes& probes, int32_t& bits);
bool DetectVirtualPc(VmProbes& probes, int32_t& method);
bool DetectKvmQemu(VmProbes& probes, int32_t& method);
// The index of the first vendor found among the PCI devices.
bool DetectVmFromPci(VmProbes& probes, int& index);

// Runs the detectors in order; the first that fires sets found, type and method. Always true.
bool DetectVirtualMachine(VmProbes& probes, int32_t& found, int32_t& type, int32_t& method);
// The same with this machine's probes.
void QueryVirtualMachine(VmDetectResult& result);

}  // namespace rz
