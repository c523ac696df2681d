#include "plugin_module.h"

#include "common/text.h"

#include <tlhelp32.h>

#include <cstdint>
#include <cwchar>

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

namespace {

// The file name of the module that holds `address`; empty when none does.
std::wstring ModuleNameAt(const void* address) {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<const wchar_t*>(address), &module))
        return {};
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(module, path, MAX_PATH);
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

// The runtime's modules, and the host's own, whose addresses lie on every thread's stack.
bool IsRuntimeModule(const std::wstring& name) {
    if (::lstrcmpiW(name.c_str(), ModuleNameAt(reinterpret_cast<const void*>(::GetModuleHandleW(nullptr))).c_str()) ==
        0)
        return true;
    for (const wchar_t* runtime : {L"ntdll.dll", L"kernel32.dll", L"kernelbase.dll", L"msvcrt.dll", L"user32.dll",
                                   L"win32u.dll", L"ucrtbase.dll"})
        if (::lstrcmpiW(name.c_str(), runtime) == 0) return true;
    return false;
}

// The first module on the thread's stack that is not the runtime's: the code that is waiting.
std::wstring WaitingModule(HANDLE thread) {
    if (::SuspendThread(thread) == static_cast<DWORD>(-1)) return {};
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    std::wstring found;
    if (::GetThreadContext(thread, &context)) {
#ifdef _WIN64
        auto* stack = reinterpret_cast<const uintptr_t*>(context.Rsp);
#else
        auto* stack = reinterpret_cast<const uintptr_t*>(context.Esp);
#endif
        MEMORY_BASIC_INFORMATION region = {};
        if (::VirtualQuery(stack, &region, sizeof region)) {
            const auto* end =
                reinterpret_cast<const uintptr_t*>(static_cast<const char*>(region.BaseAddress) + region.RegionSize);
            for (const uintptr_t* slot = stack; slot < end && found.empty(); ++slot) {
                const std::wstring name = ModuleNameAt(reinterpret_cast<const void*>(*slot));
                if (!name.empty() && !IsRuntimeModule(name)) found = name;
            }
        }
    }
    ::ResumeThread(thread);
    return found;
}

}  // namespace

std::wstring DescribeOtherThreads() {
    rz::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return L"?";
    const DWORD self = ::GetCurrentProcessId(), caller = ::GetCurrentThreadId();
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    std::wstring names;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != self || entry.th32ThreadID == caller) continue;
        rz::UniqueHandle thread(::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, entry.th32ThreadID));
        std::wstring name = thread ? WaitingModule(thread.get()) : std::wstring();
        if (!names.empty()) names += L", ";
        names += name.empty() ? L"?" : name;
    }
    return names;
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
