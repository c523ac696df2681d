// This machine's answers to the virtual-machine detectors.
#pragma once

#include "publish/virtualassist/vm_detect.h"

namespace rz {

class SystemVmProbes final : public VmProbes {
public:
    VmwareSigns Vmware() override;
    bool VBoxHookPresent() override;
    bool VBoxDeviceOpens() override;
    bool ProcessRunning(const wchar_t* exeName) override;
    bool WindowsFileExists(const wchar_t* relativePath) override;
    bool ServiceKeyExists(const wchar_t* serviceName) override;
    bool VirtualPcInstructionAccepted() override;
    bool LocalMachineValueContains(const wchar_t* key, const wchar_t* value, const wchar_t* text) override;
    std::vector<std::vector<uint8_t>> AdapterAddresses() override;
    std::vector<std::wstring> PciDeviceKeys() override;
    bool ModuleLoaded(const wchar_t* moduleName) override;
    bool FileOfProduct(const wchar_t* path, const wchar_t* productName) override;
};

}  // namespace rz
