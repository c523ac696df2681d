#include "common/process_util.h"

#include "common/lazy_library.h"
#include "common/text.h"

namespace rz {

namespace {

constexpr DWORD kDriveStringsLength = 105;  // 26 drives of "x:\" and a terminator each, and one more
constexpr DWORD kDriveEntryLength = 4;
constexpr DWORD kMaxProcessIds = 1024;

}  // namespace

bool ReplaceDevicePrefix(std::wstring& path, const std::vector<std::wstring>& deviceMap) {
    const std::wstring* device = nullptr;
    const std::wstring* drive = nullptr;
    for (size_t i = 0; i + 1 < deviceMap.size(); i += 2) {
        const std::wstring& name = deviceMap[i];
        if (name.empty() || path.compare(0, name.size(), name) != 0) continue;
        // "\device\harddiskvolume1" must not claim "\device\harddiskvolume10\x".
        if (path.size() > name.size() && path[name.size()] != L'\\') continue;
        if (!device || name.size() > device->size()) {
            device = &name;
            drive = &deviceMap[i + 1];
        }
    }
    if (!device) return false;
    path.replace(0, device->size(), *drive);
    return true;
}

KProcessUtil::KProcessUtil() { LoadDeviceMap(); }

KProcessUtil::~KProcessUtil() {
    m_deviceMap.clear();
    UnloadPsapi();
}

bool KProcessUtil::LoadPsapi() {
    if (m_loaded) return true;
    if (!m_psapi) m_psapi.reset(::LoadLibraryW(L"PSAPI.DLL"));
    if (!m_psapi) return false;
    const HMODULE psapi = m_psapi.get();
    m_enumProcessModules = ProcAs<EnumProcessModulesFn>(::GetProcAddress(psapi, "EnumProcessModules"));
    m_enumProcessModulesEx = ProcAs<EnumProcessModulesExFn>(::GetProcAddress(psapi, "EnumProcessModulesEx"));
    m_enumProcesses = ProcAs<EnumProcessesFn>(::GetProcAddress(psapi, "EnumProcesses"));
    m_getModuleBaseName = ProcAs<GetModuleBaseNameFn>(::GetProcAddress(psapi, "GetModuleBaseNameW"));
    m_getModuleFileNameEx = ProcAs<GetModuleFileNameExFn>(::GetProcAddress(psapi, "GetModuleFileNameExW"));
    m_getProcessImageFileName = ProcAs<GetProcessImageFileNameFn>(::GetProcAddress(psapi, "GetProcessImageFileNameW"));
    // EnumProcessModulesEx came later than the rest and may be missing.
    m_loaded = m_enumProcessModules && m_enumProcesses && m_getModuleBaseName && m_getModuleFileNameEx &&
               m_getProcessImageFileName;
    return m_loaded;
}

void KProcessUtil::UnloadPsapi() {
    if (!m_loaded) return;
    m_enumProcesses = nullptr;
    m_getModuleBaseName = nullptr;
    m_enumProcessModules = nullptr;
    m_getModuleFileNameEx = nullptr;
    m_getProcessImageFileName = nullptr;
    m_enumProcessModulesEx = nullptr;
    m_psapi.reset();
    m_loaded = false;
}

bool KProcessUtil::LoadDeviceMap() {
    m_deviceMap.clear();
    wchar_t drives[kDriveStringsLength] = {};
    const DWORD length = ::GetLogicalDriveStringsW(kDriveStringsLength, drives);
    if (length == 0 || length >= kDriveStringsLength) return false;
    for (DWORD entry = 0; entry < length / kDriveEntryLength; ++entry) {
        const std::wstring drive(drives + entry * kDriveEntryLength, 2);  // letter and colon
        wchar_t device[MAX_PATH] = {};
        if (::QueryDosDeviceW(drive.c_str(), device, MAX_PATH) == 0) continue;
        m_deviceMap.push_back(LowerCase(device));
        m_deviceMap.push_back(LowerCase(drive));
    }
    return true;
}

bool KProcessUtil::DevicePathToDrivePath(std::wstring& path) const {
    if (path.empty()) return false;
    path = LowerCase(path);
    return ReplaceDevicePrefix(path, m_deviceMap);
}

DWORD KProcessUtil::QueryModuleFileName(HANDLE process, wchar_t (&buffer)[MAX_PATH]) {
    if (!EnsurePsapi()) return 0;
    return m_getModuleFileNameEx(process, nullptr, buffer, MAX_PATH);
}

std::wstring KProcessUtil::GetImagePathByHandle(HANDLE process) {
    if (!EnsurePsapi()) return {};
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = m_getProcessImageFileName(process, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(buffer, length);
    DevicePathToDrivePath(path);
    return path;
}

std::wstring KProcessUtil::GetProcessImagePath(DWORD processId) {
    UniqueHandle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId));
    if (!process) process.reset(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    if (!process) return {};
    return GetImagePathByHandle(process.get());
}

bool KProcessUtil::EnumProcessIds(std::vector<DWORD>& ids) {
    EnableDebugPrivilege();
    if (!EnsurePsapi()) return false;
    DWORD found[kMaxProcessIds] = {};
    DWORD bytes = 0;
    if (!m_enumProcesses(found, sizeof(found), &bytes)) return false;
    ids.insert(ids.end(), found, found + bytes / sizeof(DWORD));
    return true;
}

}  // namespace rz
