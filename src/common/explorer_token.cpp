#include "common/explorer_token.h"

#include "common/lazy_library.h"
#include "common/process_util.h"

#include <tlhelp32.h>

namespace rz {

namespace {

constexpr DWORD kNoConsoleSession = 0xFFFFFFFF;

UniqueHandle OpenProcessTokenOf(DWORD processId) {
    UniqueHandle token;
    UniqueHandle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId));
    if (process && !::OpenProcessToken(process.get(), TOKEN_ALL_ACCESS, token.put())) token.reset();
    return token;
}

// Looked up by name: the console session is not known to every system the suite runs on.
DWORD ActiveConsoleSession() {
    using Fn = DWORD(WINAPI*)();
    const auto fn = LoadedModuleProc<Fn>(L"kernel32.dll", "WTSGetActiveConsoleSessionId");
    return fn ? fn() : kNoConsoleSession;
}

}  // namespace

bool KExplorerToken::CollectExplorerPids() {
    m_pids.clear();
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (::_wcsicmp(GetFileNameFromPath(entry.szExeFile).c_str(), L"explorer.exe") == 0)
            m_pids.push_back(entry.th32ProcessID);
    }
    return !m_pids.empty();
}

HANDLE KExplorerToken::Get() {
    if (m_token) return m_token.get();
    const DWORD console = ActiveConsoleSession();
    if (!CollectExplorerPids()) return nullptr;
    if (console != kNoConsoleSession) {
        for (DWORD id : m_pids) {
            DWORD session = 0;
            if (!::ProcessIdToSessionId(id, &session) || session != console) continue;
            m_token = OpenProcessTokenOf(id);
            if (m_token) return m_token.get();
        }
    }
    m_token = OpenProcessTokenOf(m_pids.front());
    return m_token.get();
}

}  // namespace rz
