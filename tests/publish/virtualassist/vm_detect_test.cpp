#include "publish/virtualassist/vm_detect.h"
#include "publish/virtualassist/instruction_probes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace rz {
namespace {

// Probe answers from a table; records which probes were asked, so that a test sees the detectors
// stop at the first family that fires.
class FakeVmProbes final : public VmProbes {
public:
    VmwareSigns vmware;
    bool vboxHook = false;
    bool vboxDevice = false;
    std::set<std::wstring> processes, windowsFiles, services, loadedModules;
    bool virtualPcInstruction = false;
    std::map<std::wstring, std::wstring> localMachineValues;  // "key|value" -> text
    std::vector<std::vector<uint8_t>> adapters;
    std::vector<std::wstring> pciKeys;
    std::map<std::wstring, std::wstring> fileProducts;  // path -> product name
    std::vector<std::string> asked;

    VmwareSigns Vmware() override { return Ask("vmware"), vmware; }
    bool VBoxHookPresent() override { return Ask("vbox"), vboxHook; }
    bool VBoxDeviceOpens() override { return vboxDevice; }
    bool ProcessRunning(const wchar_t* exe) override { return Ask("virtualpc"), processes.count(exe) > 0; }
    bool WindowsFileExists(const wchar_t* path) override { return windowsFiles.count(path) > 0; }
    bool ServiceKeyExists(const wchar_t* name) override { return services.count(name) > 0; }
    bool VirtualPcInstructionAccepted() override { return virtualPcInstruction; }
    bool LocalMachineValueContains(const wchar_t* key, const wchar_t* value, const wchar_t* text) override {
        const auto found = localMachineValues.find(std::wstring(key) + L"|" + value);
        return found != localMachineValues.end() && found->second.find(text) != std::wstring::npos;
    }
    std::vector<std::vector<uint8_t>> AdapterAddresses() override { return Ask("adapters"), adapters; }
    std::vector<std::wstring> PciDeviceKeys() override { return Ask("pci"), pciKeys; }
    bool ModuleLoaded(const wchar_t* name) override { return Ask("sandbox"), loadedModules.count(name) > 0; }
    bool FileOfProduct(const wchar_t* path, const wchar_t* product) override {
        const auto found = fileProducts.find(path);
        return found != fileProducts.end() && found->second == product;
    }

private:
    void Ask(const char* what) { asked.emplace_back(what); }
};

VmDetectResult Detect(FakeVmProbes& probes) {
    VmDetectResult r{7, 7, 0};
    EXPECT_TRUE(DetectVirtualMachine(probes, r.found, r.type, r.method));
    return r;
}

VmwareSigns VmwareVendor(const char* vendor) {
    VmwareSigns s;
    s.hypervisorPresent = true;
    memcpy(s.hypervisorVendor, vendor, 12);
    return s;
}

}  // namespace

TEST(VmDetect, NamesTheFirstFamilyThatFires) {
    const struct {
        const char* what;
        void (*arrange)(FakeVmProbes&);
        VmDetectResult expected;
    } cases[] = {
        {"a physical machine", [](FakeVmProbes&) {}, {0, 0, 0}},
        {"only a high IDT base", [](FakeVmProbes& p) { p.vmware.idtBaseHigh = 0xFF; }, {0, 0, 0}},
        {"backdoor", [](FakeVmProbes& p) { p.vmware.backdoorAnswered = true; }, {1, kVmVmware, 1}},
        {"hypervisor leaf", [](FakeVmProbes& p) { p.vmware = VmwareVendor("vmwarevmware"); }, {1, kVmVmware, 4}},
        {"hypervisor leaf and a high GDT base",
         [](FakeVmProbes& p) {
             p.vmware = VmwareVendor("VMwareVMware");
             p.vmware.gdtBaseHigh = 0xD1;
         },
         {1, kVmVmware, 6}},
        {"another hypervisor", [](FakeVmProbes& p) { p.vmware = VmwareVendor("KVMKVMKVM\0\0\0"); }, {0, 0, 0}},
        {"VirtualBox hook and device",
         [](FakeVmProbes& p) {
             p.vboxHook = true;
             p.vboxDevice = true;
         },
         {1, kVmVirtualBox, 24}},
        {"VirtualBox device", [](FakeVmProbes& p) { p.vboxDevice = true; }, {1, kVmVirtualBox, 16}},
        {"Virtual PC process", [](FakeVmProbes& p) { p.processes = {L"vmusrvc.exe"}; }, {1, kVmVirtualPc, 0x1001}},
        {"Virtual PC driver",
         [](FakeVmProbes& p) { p.windowsFiles = {L"System32\\vpc-s3.dll"}; },
         {1, kVmVirtualPc, 0x1002}},
        {"Virtual PC service", [](FakeVmProbes& p) { p.services = {L"vpcubus"}; }, {1, kVmVirtualPc, 0x1003}},
        {"Virtual PC instruction", [](FakeVmProbes& p) { p.virtualPcInstruction = true; }, {1, kVmVirtualPc, 0x1005}},
        {"KVM driver",
         [](FakeVmProbes& p) { p.windowsFiles = {L"system32\\DRIVERS\\viostor.sys"}; },
         {1, kVmKvmQemu, 0x2001}},
        {"KVM BIOS",
         [](FakeVmProbes& p) {
             p.localMachineValues[L"HARDWARE\\DESCRIPTION\\System\\BIOS|SystemProductName"] = L"Standard PC KVM";
         },
         {1, kVmKvmQemu, 0x2002}},
        {"QEMU processor",
         [](FakeVmProbes& p) {
             p.localMachineValues[L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0|ProcessorNameString"] =
                 L"QEMU Virtual CPU version 2.5+";
         },
         {1, kVmKvmQemu, 0x2002}},
        {"QEMU network card",
         [](FakeVmProbes& p) {
             p.adapters = {{0x00, 0x1A, 0x2B, 0, 0, 1}, {0x52, 0x54, 0x00, 0x12, 0x34, 0x56}};
         },
         {1, kVmKvmQemu, 0x2003}},
        {"short adapter address",
         [](FakeVmProbes& p) {
             p.adapters = {{0x52, 0x54, 0x00}};
         },
         {0, 0, 0}},
        {"PCI vendor 80EE",
         [](FakeVmProbes& p) {
             p.pciKeys = {L"VEN_8086&DEV_1237", L"ven_80ee&DEV_CAFE"};
         },
         {1, kVmPciVendor, 0x3001}},
        {"PCI vendor 1AB8", [](FakeVmProbes& p) { p.pciKeys = {L"VEN_1AB8&DEV_4000"}; }, {1, kVmPciVendor, 0x3002}},
        {"PCI vendor 15AD is not compared", [](FakeVmProbes& p) { p.pciKeys = {L"VEN_15AD&DEV_0405"}; }, {0, 0, 0}},
        {"bare vendor text", [](FakeVmProbes& p) { p.pciKeys = {L"VEN_80EE"}; }, {0, 0, 0}},
        {"Sandboxie", [](FakeVmProbes& p) { p.loadedModules = {L"SbieDll.dll"}; }, {1, kVmSandboxie, 0}},
        {"Deep Freeze",
         [](FakeVmProbes& p) { p.fileProducts[L"%Systemroot%\\system32\\drivers\\DeepFrz.sys"] = L"Deep Freeze"; },
         {1, kVmDeepFreeze, 0}},
        {"DeepFrz.sys of another product",
         [](FakeVmProbes& p) { p.fileProducts[L"%Systemroot%\\system32\\drivers\\DeepFrz.sys"] = L"Other"; },
         {0, 0, 0}},
        {"YzIdiot",
         [](FakeVmProbes& p) { p.fileProducts[L"%Systemroot%\\system32\\drivers\\YzIdiot.sys"] = L"YzIdiot"; },
         {1, kVmYzIdiot, 0}},
    };

    for (const auto& c : cases) {
        FakeVmProbes probes;
        c.arrange(probes);
        const VmDetectResult r = Detect(probes);
        EXPECT_EQ(r.found, c.expected.found) << c.what;
        EXPECT_EQ(r.type, c.expected.type) << c.what;
        // The method is left alone when nothing is found.
        EXPECT_EQ(r.method, c.expected.found ? c.expected.method : 0) << c.what;
    }
}

TEST(VmDetect, StopsAtTheFirstFamilyThatFires) {
    FakeVmProbes probes;
    probes.vboxDevice = true;
    probes.pciKeys = {L"VEN_80EE&DEV_CAFE"};
    EXPECT_EQ(Detect(probes).type, kVmVirtualBox);
    EXPECT_EQ(probes.asked, (std::vector<std::string>{"vmware", "vbox"}));

    FakeVmProbes none;
    (void)Detect(none);
    EXPECT_EQ(none.asked, (std::vector<std::string>{"vmware", "vbox", "virtualpc", "adapters", "pci", "sandbox"}));
}

TEST(VmDetect, ReadsTheDescriptorTableSign) {
    const struct {
        uint8_t idt, gdt;
        uint16_t ldt;
        bool sign;
    } cases[] = {
        {0x80, 0x80, 0, false}, {0xD0, 0xD0, 0, false}, {0xD1, 0, 0, true},   {0, 0xFF, 0, true},
        {0, 0, 0x0100, false},  {0, 0, 0x0001, false},  {0, 0, 0x0101, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasDescriptorTableSign(c.idt, c.gdt, c.ldt), c.sign)
            << int(c.idt) << " " << int(c.gdt) << " " << c.ldt;
}

// The probes of this machine: whatever it is, they answer and the host goes on. On the 32-bit
// build this runs the backdoor, descriptor-table and guest instructions, which a physical
// processor rejects.
TEST(VmDetect, ThisMachinesProbesReturn) {
    VmDetectResult r;
    QueryVirtualMachine(r);
    EXPECT_TRUE(r.found == 0 || (r.type >= kVmVmware && r.type <= kVmYzIdiot));
    (void)ReadVmwareSigns();
    (void)VirtualPcInstructionAccepted();
}

}  // namespace rz
