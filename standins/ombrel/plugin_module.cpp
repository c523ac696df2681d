#include "plugin_module.h"

#include "common/text.h"

#include <tlhelp32.h>

namespace ombrel {

namespace {
using GetClassObject = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
// The module looks at no class id.
constexpr GUID kNoClass = {};
}  // namespace

int CountProcessThreads() {
    rz::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return -1;
    const DWORD self = ::GetCurrentProcessId();
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == self) ++count;
    return count;
}

bool PluginModule::Load(const std::wstring& path, std::wstring& failure) {
    m_module.reset(::LoadLibraryW(path.c_str()));
    if (!m_module) {
        failure = rz::Format(L"%s does not load (error %u)", path.c_str(), ::GetLastError());
        return false;
    }
    const auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(::GetProcAddress(m_module.get(), "DllGetClassObject")));
    void* plugin = nullptr;
    if (!getClassObject || getClassObject(kNoClass, suite::ITrayPlugin::kId, &plugin) != S_OK || !plugin) {
        failure = rz::Format(L"%s hands out no tray plug-in", path.c_str());
        m_module.reset();
        return false;
    }
    m_plugin = static_cast<suite::ITrayPlugin*>(plugin);
    m_plugin->Start(0);
    return true;
}

void PluginModule::Execute(const wchar_t* command) {
    if (m_plugin) m_plugin->Execute(command);
}

DWORD PluginModule::Unload() {
    DWORD stopMs = 0;
    if (m_plugin) {
        const ULONGLONG before = ::GetTickCount64();
        m_plugin->Stop();
        stopMs = static_cast<DWORD>(::GetTickCount64() - before);
        m_plugin->Release();
        m_plugin = nullptr;
    }
    m_module.reset();
    return stopMs;
}

}  // namespace ombrel
