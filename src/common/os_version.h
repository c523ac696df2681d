// Which Windows the module runs on, in the two numbering schemes of the suite's reports, and
// whether the system is 64-bit. The decisions are functions of the version facts; the functions
// without arguments gather the facts of this machine.
#pragma once

#include "common/win.h"

#include <optional>

namespace rz {

// What GetVersionExW reports. `productType` is 0 when only the plain record could be had.
struct OsVersionFacts {
    DWORD platform = 0;
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    BYTE productType = 0;
};

// The real NT version, which does not depend on the host executable's manifest. `build` is 0 when
// it came from the kernel file's version, and all are 0 when neither source answered.
struct NtVersion {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
};

// The version kind code, 0 to 13: 6 XP, 7 Vista, 8 Windows 7, 10 Windows 8, 11 Windows 8.1,
// 12 Windows 10, 13 Windows 11; 0 when unknown or for a server edition of Windows 8 and later.
[[nodiscard]] int OsVersionKindOf(const std::optional<OsVersionFacts>& facts, const NtVersion& nt);
// The kind code of a workstation NT 6.2 or later.
[[nodiscard]] int GetOsKindFromNtVersion(const NtVersion& nt);
// The report's type code: odd for a 32-bit, even for a 64-bit system, 0 for other kinds.
[[nodiscard]] int OsTypeCodeOf(int kind, int bitness);
// 2 for a 64-bit processor architecture, else 1.
[[nodiscard]] int BitnessOfArchitecture(WORD architecture);

// The facts of the older version record scheme beside GetVersionExW's.
struct OsRecordFacts {
    bool system64 = false;  // a 64-bit system: the module runs under WOW64 or is 64-bit itself
    bool serverR2 = false;  // GetSystemMetrics(SM_SERVERR2)
    WORD architecture = 0;  // the native processor architecture
};
// The older record code for `facts`; `code` is returned where the scheme has no code of its own.
[[nodiscard]] int OsVersionRecordOf(const OsVersionFacts& facts, const OsRecordFacts& more, int code);

// GetVersionExW, with the extended record when possible.
[[nodiscard]] std::optional<OsVersionFacts> QueryOsVersion();
// The kind code of this machine. Kept once known; an unknown kind is asked again next time.
[[nodiscard]] int GetOsVersionKind();
[[nodiscard]] int GetOsTypeCode();
// 2 on a 64-bit system, else 1; computed once.
[[nodiscard]] int GetSystemBitness();
// The older record code into `code`; false, and `code` 0, when the version cannot be asked.
bool GetOsVersionRecord(int& code);
[[nodiscard]] bool IsRunningUnderWow64();
// The NT version from ntdll.dll with the flag bits of the build removed; false when the export is
// missing.
bool GetNtVersionNumbers(DWORD& major, DWORD& minor, DWORD& build);

}  // namespace rz
