#include "publish/virtualassist/vm_system_probes.h"

#include "common/handle.h"
#include "common/text.h"
#include "common/win.h"
#include "publish/virtualassist/instruction_probes.h"
#include "publish/virtualassist/vm_system_helpers.h"

#include <iphlpapi.h>
#include <tlhelp32.h>

namespace rz {

namespace {

constexpr DWORD kFirstAdapterBufferSize = 648;
constexpr DWORD kKeyNameCapacity = 260;

// A file test that, when the file is not found from a 32-bit module on a 64-bit system, looks
// once more with the system folder's redirection off.
template <typename Test>
bool WithRetryUnredirected(Test test) {
    if (test()) return true;
    BOOL wow64 = FALSE;
    if (!IsWow64ProcessCached(wow64) || !wow64) return false;
    const KWow64FsRedirectionGuard unredirected;
    return test();
}

}  // namespace

VmwareSigns SystemVmProbes::Vmware() { return ReadVmwareSigns(); }

bool SystemVmProbes::VBoxHookPresent() {
    // As data only: a library of that name from the current folder or the path must not run.
    const UniqueModule hook(::LoadLibraryExA("VBoxHook.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE));
    return hook.valid();
}

bool SystemVmProbes::VBoxDeviceOpens() {
    const UniqueFile device(::CreateFileA("\\\\.\\VBoxMiniRdrDN", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    return device.valid();
}

bool SystemVmProbes::ProcessRunning(const wchar_t* exeName) {
    const UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
        if (EqualsNoCase(entry.szExeFile, exeName)) return true;
    return false;
}

bool SystemVmProbes::WindowsFileExists(const wchar_t* relativePath) {
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    std::wstring path = windows;
    if (path.back() != L'\\') path += L'\\';
    path += relativePath;
    return WithRetryUnredirected([&] { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

bool SystemVmProbes::ServiceKeyExists(const wchar_t* serviceName) {
    const std::wstring key = std::wstring(L"SYSTEM\\CurrentControlSet\\Services\\") + serviceName;
    UniqueKey opened;
    return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, opened.put()) == ERROR_SUCCESS;
}

bool SystemVmProbes::VirtualPcInstructionAccepted() { return rz::VirtualPcInstructionAccepted(); }

bool SystemVmProbes::LocalMachineValueContains(const wchar_t* key, const wchar_t* value, const wchar_t* text) {
    return RegValueContains(HKEY_LOCAL_MACHINE, key, value, text);
}

std::vector<std::vector<uint8_t>> SystemVmProbes::AdapterAddresses() {
    std::vector<std::vector<uint8_t>> addresses;
    ULONG size = kFirstAdapterBufferSize;
    std::vector<uint8_t> buffer(size);
    ULONG status = ::GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    if (status == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        status = ::GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    }
    if (status != ERROR_SUCCESS) return addresses;
    for (auto* a = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); a; a = a->Next) {
        const size_t length = std::min<size_t>(a->AddressLength, sizeof(a->Address));
        addresses.emplace_back(a->Address, a->Address + length);
    }
    return addresses;
}

std::vector<std::wstring> SystemVmProbes::PciDeviceKeys() {
    std::vector<std::wstring> names;
    UniqueKey pci;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Enum\\PCI", 0, KEY_READ, pci.put()) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[kKeyNameCapacity] = {};
        DWORD length = kKeyNameCapacity;
        const LSTATUS status = ::RegEnumKeyExW(pci.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_SUCCESS)
            names.emplace_back(name, length);
        else if (status != ERROR_MORE_DATA)
            break;
    }
    return names;
}

bool SystemVmProbes::ModuleLoaded(const wchar_t* moduleName) { return ::GetModuleHandleW(moduleName) != nullptr; }

bool SystemVmProbes::FileOfProduct(const wchar_t* path, const wchar_t* productName) {
    return WithRetryUnredirected([&] { return IsFileOfProduct(path, productName); });
}

void QueryVirtualMachine(VmDetectResult& result) {
    SystemVmProbes probes;
    DetectVirtualMachine(probes, result.found, result.type, result.method);
}

}  // namespace rz
