#include "common/console_session.h"

#include "common/handle.h"
#include "common/lazy_library.h"
#include "common/process_util.h"

#include <tlhelp32.h>

#include <cstring>
#include <vector>

namespace rz {

namespace {

constexpr DWORD kVistaMajor = 6;
constexpr BYTE kNtAuthority = 5;
constexpr DWORD kBuiltinDomain = 32;       // SECURITY_BUILTIN_DOMAIN_RID
constexpr DWORD kAdministratorsRid = 544;  // DOMAIN_ALIAS_RID_ADMINS
constexpr BYTE kLocalSystemPrefix[12] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};

// True when the process's token can be read and its user is not LocalSystem.
bool RunsAsUser(DWORD processId) {
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    UniqueHandle token;
    if (!process || !::OpenProcessToken(process.get(), TOKEN_ALL_ACCESS, token.put())) return false;
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size < sizeof(TOKEN_USER)) return false;
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return false;
    return !IsLocalSystemSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

}  // namespace

bool GetActiveSessionId(DWORD& sessionId) {
    // The session library is needed only when a program is started for the console's user.
    static const auto enumerate =
        SystemLibraryProcAs<decltype(&::WTSEnumerateSessionsW)>(L"wtsapi32.dll", "WTSEnumerateSessionsW");
    static const auto release = SystemLibraryProcAs<decltype(&::WTSFreeMemory)>(L"wtsapi32.dll", "WTSFreeMemory");
    WTS_SESSION_INFOW* sessions = nullptr;
    DWORD count = 0;
    if (enumerate && release && enumerate(WTS_CURRENT_SERVER_HANDLE, 0, 1, &sessions, &count)) {
        const bool found = PickActiveSession(sessions, count, sessionId);
        release(sessions);
        return found;
    }
    DWORD platform = 0, major = 0, minor = 0;
    const bool known = GetPlatformAndVersion(platform, major, minor);
    sessionId = major >= kVistaMajor ? 1 : 0;
    return known;
}

bool PickActiveSession(const WTS_SESSION_INFOW* sessions, DWORD count, DWORD& sessionId) {
    for (DWORD i = 0; sessions && i < count; ++i) {
        if (sessions[i].State != WTSActive) continue;
        sessionId = sessions[i].SessionId;
        return true;
    }
    return false;
}

bool FindExplorerPidInSession(DWORD& processId, DWORD sessionId) {
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (::_wcsicmp(GetFileNameFromPath(entry.szExeFile).c_str(), L"explorer.exe") != 0) continue;
        DWORD session = 0;
        if (!::ProcessIdToSessionId(entry.th32ProcessID, &session) || session != sessionId) continue;
        if (RunsAsUser(entry.th32ProcessID)) {
            processId = entry.th32ProcessID;
            return true;
        }
    }
    return false;
}

bool GetPlatformAndVersion(DWORD& platformId, DWORD& major, DWORD& minor) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!::GetVersionExW(&version)) return false;
    platformId = version.dwPlatformId;
    major = version.dwMajorVersion;
    minor = version.dwMinorVersion;
    return true;
}

bool IsAdministratorsSid(PSID sid) {
    if (!sid) return false;
    static constexpr BYTE kAuthority[6] = {0, 0, 0, 0, 0, kNtAuthority};
    const auto* bytes = static_cast<const BYTE*>(sid);
    return bytes[0] == SID_REVISION && bytes[1] == 2 && std::memcmp(bytes + 2, kAuthority, sizeof(kAuthority)) == 0 &&
           *::GetSidSubAuthority(sid, 0) == kBuiltinDomain && *::GetSidSubAuthority(sid, 1) == kAdministratorsRid;
}

bool IsLocalSystemSid(PSID sid) {
    // The sub-authority count comes first, so a shorter identity is never read past its end.
    if (!sid || static_cast<const BYTE*>(sid)[1] != 1) return false;
    return std::memcmp(sid, kLocalSystemPrefix, sizeof(kLocalSystemPrefix)) == 0;
}

bool EnableQuotaPrivilege(HANDLE token) {
    if (!token) return false;
    TOKEN_PRIVILEGES privileges{};
    if (!::LookupPrivilegeValueW(nullptr, SE_INCREASE_QUOTA_NAME, &privileges.Privileges[0].Luid)) return false;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    return ::AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr, nullptr) != FALSE;
}

}  // namespace rz
