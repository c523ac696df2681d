#include "common/nolvet/pop_control_client.h"

#include "common/launch_helpers.h"
#include "common/module_path.h"
#include "common/win.h"

#include <io.h>

namespace {

constexpr wchar_t kLibraryName[] = L"nolvet.dll";
constexpr wchar_t kTamCommonKey[] = L"SOFTWARE\\Halvora\\TAMCommon";
// The longest "ProgramPath" used, in bytes.
constexpr DWORD kProgramPathBytes = 518;

bool Exists(const std::wstring& path) { return !path.empty() && _waccess(path.c_str(), 0) == 0; }

// The TAMCommon folder: REG_SZ only, and no longer than kProgramPathBytes.
std::wstring TamCommonFolder() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTamCommonKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return {};
    wchar_t folder[kProgramPathBytes / sizeof(wchar_t) + 1] = {};
    DWORD type = 0;
    DWORD size = kProgramPathBytes;
    const LSTATUS status =
        ::RegQueryValueExW(key, L"ProgramPath", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return {};
    folder[size / sizeof(wchar_t)] = L'\0';
    return folder;
}

std::wstring InTamCommon() {
    const std::wstring folder = TamCommonFolder();
    if (folder.empty() || folder.size() >= MAX_PATH) return {};
    wchar_t path[MAX_PATH] = {};
    folder.copy(path, MAX_PATH - 1);
    return ::PathAppendW(path, kLibraryName) ? std::wstring(path) : std::wstring();
}

std::wstring FirstExisting(std::initializer_list<std::wstring> candidates) {
    for (const std::wstring& path : candidates) {
        if (Exists(path)) return path;
    }
    return {};
}

}  // namespace

std::wstring PopControlDllPath() { return FirstExisting({rz::GetExeDirWithSeparator() + kLibraryName, InTamCommon()}); }

std::wstring PopClientDllPath() {
    return FirstExisting({rz::GetModuleDir(rz::GetCurrentModule()) + kLibraryName,
                          rz::GetExeDirWithSeparator() + kLibraryName, InTamCommon()});
}

KPopControlClient::KPopControlClient() {
    const std::wstring path = PopControlDllPath();
    if (path.empty()) return;
    m_module = ::LoadLibraryW(path.c_str());
    if (!m_module) return;
    m_createObject = reinterpret_cast<nolvet::CreateObjectFunction>(
        reinterpret_cast<void*>(::GetProcAddress(m_module, "DllCreateObject")));
    void* object = nullptr;
    if (m_createObject && SUCCEEDED(m_createObject(&nolvet::kPopControlId, &object)))
        m_object = static_cast<nolvet::IPopControl*>(object);
}

KPopControlClient::~KPopControlClient() {
    if (m_object) m_object->Release();
    // The library stays loaded for the life of the process: its threads may still run.
    m_module = nullptr;
}

void KPopControlClient::SetPopName(const wchar_t* name) {
    if (m_object) m_object->SetPopName(name ? name : L"");
}

void KPopControlClient::SetConfigInt(const wchar_t* name, int value) {
    if (m_object && name) m_object->SetConfigInt(name, value);
}

void KPopControlClient::SetParamInt(const wchar_t* name, int value) {
    if (m_object && name) m_object->SetParamInt(name, value);
}

void KPopControlClient::SetParamText(const wchar_t* name, const wchar_t* value) {
    if (m_object && name) m_object->SetParamText(name, value ? value : L"");
}

void KPopControlClient::MergeBag(pellix::IParamBag* bag) {
    if (m_object && bag) m_object->MergeBag(bag);
}

int KPopControlClient::SetTimeout(int seconds) {
    if (!m_object) return -1;
    m_object->SetConfigInt(L"timeout", seconds);
    return 0;
}

int KPopControlClient::Ask() { return m_object ? m_object->Ask() : -1; }

int KPopControlClient::AskWithValue(int value) { return m_object ? m_object->AskWithValue(value) : -1; }

void KPopControlClient::Reset() {
    if (m_object) m_object->Reset();
}

int KPopControlClient::CallWithValues(int first, int second) {
    return m_object ? m_object->CallWithValues(first, second) : -1;
}

bool CanPopShow(const wchar_t* popName, int value) {
    KPopControlClient client;
    if (!client.IsValid()) return false;
    client.SetPopName(popName);
    return client.AskWithValue(value) == 0;
}

bool CanFirstStartTipShow() {
    KPopControlClient client;
    if (!client.IsValid()) return false;
    client.SetPopName(L"tip_first_start");
    client.Reset();
    client.SetParamInt(L"tiptype", 2);
    client.SetTimeout(60);
    return client.Ask() == 0;
}

bool PopControlNotifyAll() {
    KPopControlClient client;
    client.SetPopName(L"");
    return client.CallWithValues(-1, 0) == 0;
}

bool KPopInterfaceLoader::Load() {
    if (!m_module) {
        const std::wstring path = PopClientDllPath();
        if (!path.empty()) m_module = ::LoadLibraryW(path.c_str());
        if (m_module) {
            m_getPopInterface = reinterpret_cast<nolvet::GetPopInterfaceFunction>(
                reinterpret_cast<void*>(::GetProcAddress(m_module, "GetPopInterface")));
            m_releasePopInterface = reinterpret_cast<nolvet::ReleasePopInterfaceFunction>(
                reinterpret_cast<void*>(::GetProcAddress(m_module, "ReleasePopInterface")));
            if (m_getPopInterface && m_releasePopInterface) m_interface = m_getPopInterface();
        }
    }
    if (!m_interface) {
        Release();
        return false;
    }
    return true;
}

void KPopInterfaceLoader::Release() {
    if (m_interface && m_releasePopInterface) m_releasePopInterface(m_interface);
    m_interface = nullptr;
    m_getPopInterface = nullptr;
    m_releasePopInterface = nullptr;
    m_module = nullptr;
}
