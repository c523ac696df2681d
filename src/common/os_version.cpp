#include "common/os_version.h"

#include "common/lazy_library.h"
#include "common/system_info.h"

#include <atomic>

namespace rz {

namespace {

// The high word of a Windows 9x build number is its version; 4.90 is Windows Me.
constexpr DWORD kWindowsMeVersionWord = 0x045A;

// Version kind codes.
enum Kind : int {
    kKindUnknown = 0,
    kKindWin9x = 1,
    kKindWinMe = 2,
    kKindWin2000 = 3,
    kKindNt4 = 4,
    kKindNt52 = 5,
    kKindXp = 6,
    kKindVista = 7,
    kKindWin7 = 8,
    kKindServer2008 = 9,
    kKindWin8 = 10,
    kKindWin81 = 11,
    kKindWin10 = 12,
    kKindWin11 = 13,
};
// Codes of the older version record scheme.
enum Record : int {
    kRecordWin32s = 1,
    kRecord95 = 2,
    kRecord98 = 3,
    kRecordMe = 4,
    kRecordNt4 = 5,
    kRecord2000 = 6,
    kRecordXp = 7,
    kRecordXp64 = 8,
    kRecord2003 = 9,
    kRecord2003R2 = 10,
    kRecordVista = 11,
    kRecordWin7 = 12,
    kRecordWin7On64 = 13,
    kRecord2008 = 14,
    kRecordOtherServer = 15,
    kRecordWin8 = 16,
    kRecordWin8On64 = 17,
};
// The first build of Windows 11.
constexpr DWORD kWindows11Build = 21996;

bool IsWorkstation(const OsVersionFacts& facts) { return facts.productType == VER_NT_WORKSTATION; }

NtVersion QueryNtVersionForKind() {
    NtVersion nt;
    if (GetNtVersionNumbers(nt.major, nt.minor, nt.build)) return nt;
    // Without the export the kernel file's version tells major and minor, but no build.
    DWORD high = 0;
    DWORD low = 0;
    const std::wstring kernel = GetSystemDirWithSeparator() + L"ntoskrnl.exe";
    if (GetFileVersionNumbers(kernel.c_str(), high, low)) return {HIWORD(high), LOWORD(high), 0};
    return {};
}

int ComputeOsVersionKind() {
    const std::optional<OsVersionFacts> facts = QueryOsVersion();
    NtVersion nt;
    if (facts && facts->platform == VER_PLATFORM_WIN32_NT && IsWorkstation(*facts)) nt = QueryNtVersionForKind();
    return OsVersionKindOf(facts, nt);
}

}  // namespace

int GetOsKindFromNtVersion(const NtVersion& nt) {
    if (nt.major == 6) {
        switch (nt.minor) {
            case 3:
                return kKindWin81;
            case 4:
                return kKindWin10;
            default:
                return kKindWin8;
        }
    }
    if (nt.major == 10 && nt.minor == 0) return nt.build >= kWindows11Build ? kKindWin11 : kKindWin10;
    return kKindWin8;
}

int OsVersionKindOf(const std::optional<OsVersionFacts>& facts, const NtVersion& nt) {
    if (!facts) return kKindUnknown;
    if (facts->platform == VER_PLATFORM_WIN32_WINDOWS) {
        return HIWORD(facts->build) < kWindowsMeVersionWord ? kKindWin9x : kKindWinMe;
    }
    if (facts->platform != VER_PLATFORM_WIN32_NT) return kKindUnknown;
    const DWORD major = facts->major;
    const DWORD minor = facts->minor;
    if (major < 5) return kKindNt4;
    if (major == 5) {
        switch (minor) {
            case 0:
                return kKindWin2000;
            case 1:
                return kKindXp;
            case 2:
                return kKindNt52;
            default:
                return kKindUnknown;
        }
    }
    if (major == 6 && minor == 0) return IsWorkstation(*facts) ? kKindVista : kKindServer2008;
    if (major == 6 && minor == 1) return IsWorkstation(*facts) ? kKindWin7 : kKindServer2008;
    return IsWorkstation(*facts) ? GetOsKindFromNtVersion(nt) : kKindUnknown;
}

int OsTypeCodeOf(int kind, int bitness) {
    if (kind < kKindXp || kind > kKindWin11) return 0;
    const int code32 = 2 * (kind - kKindXp) + 1;
    return bitness == 2 ? code32 + 1 : code32;
}

int BitnessOfArchitecture(WORD architecture) {
    switch (architecture) {
        case PROCESSOR_ARCHITECTURE_IA64:
        case PROCESSOR_ARCHITECTURE_ALPHA64:
        case PROCESSOR_ARCHITECTURE_AMD64:
        case PROCESSOR_ARCHITECTURE_ARM64:
            return 2;
        default:
            return 1;
    }
}

int OsVersionRecordOf(const OsVersionFacts& facts, const OsRecordFacts& more, int code) {
    if (facts.platform == VER_PLATFORM_WIN32_WINDOWS) {
        if (facts.major != 4) return code;
        switch (facts.minor) {
            case 0:
                return kRecord95;
            case 10:
                return kRecord98;
            case 90:
                return kRecordMe;
            default:
                return code;
        }
    }
    if (facts.platform != VER_PLATFORM_WIN32_NT) return kRecordWin32s;
    if (facts.major >= 6) {
        if (!IsWorkstation(facts)) {
            const bool server2008 = facts.major == 6 && facts.minor == 0 && facts.productType == VER_NT_SERVER;
            return server2008 ? kRecord2008 : kRecordOtherServer;
        }
        // This scheme names no workstation after Windows 8.
        if (facts.major != 6) return code;
        switch (facts.minor) {
            case 0:
                return kRecordVista;
            case 1:
                return more.system64 ? kRecordWin7On64 : kRecordWin7;
            case 2:
                return more.system64 ? kRecordWin8On64 : kRecordWin8;
            default:
                return code;
        }
    }
    if (facts.major == 5) {
        switch (facts.minor) {
            case 0:
                return kRecord2000;
            case 1:
                return kRecordXp;
            case 2:
                if (more.serverR2) return kRecord2003R2;
                return IsWorkstation(facts) && more.architecture == PROCESSOR_ARCHITECTURE_AMD64 ? kRecordXp64
                                                                                                 : kRecord2003;
            default:
                return code;
        }
    }
    return kRecordNt4;
}

std::optional<OsVersionFacts> QueryOsVersion() {
    OSVERSIONINFOEXW extended = {};
    extended.dwOSVersionInfoSize = sizeof(extended);
    if (::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended))) {
        return OsVersionFacts{extended.dwPlatformId, extended.dwMajorVersion, extended.dwMinorVersion,
                              extended.dwBuildNumber, extended.wProductType};
    }
    OSVERSIONINFOW plain = {};
    plain.dwOSVersionInfoSize = sizeof(plain);
    if (::GetVersionExW(&plain)) {
        return OsVersionFacts{plain.dwPlatformId, plain.dwMajorVersion, plain.dwMinorVersion, plain.dwBuildNumber, 0};
    }
    return std::nullopt;
}

int GetOsVersionKind() {
    static std::atomic<int> known{kKindUnknown};
    int kind = known.load(std::memory_order_relaxed);
    if (kind == kKindUnknown) {
        kind = ComputeOsVersionKind();
        known.store(kind, std::memory_order_relaxed);
    }
    return kind;
}

int GetOsTypeCode() { return OsTypeCodeOf(GetOsVersionKind(), GetSystemBitness()); }

int GetSystemBitness() {
    static const int bitness = [] {
        using GetNativeSystemInfoFn = void(WINAPI*)(SYSTEM_INFO*);
        const auto getNativeSystemInfo =
            LoadedModuleProc<GetNativeSystemInfoFn>(L"kernel32.dll", "GetNativeSystemInfo");
        if (!getNativeSystemInfo) return 1;
        SYSTEM_INFO info = {};
        getNativeSystemInfo(&info);
        return BitnessOfArchitecture(info.wProcessorArchitecture);
    }();
    return bitness;
}

bool GetOsVersionRecord(int& code) {
    const std::optional<OsVersionFacts> facts = QueryOsVersion();
    if (!facts) {
        code = 0;
        return false;
    }
    OsRecordFacts more;
    // A 64-bit build of the module runs on a 64-bit system without WOW64.
    more.system64 = sizeof(void*) == 8 || IsRunningUnderWow64();
    more.serverR2 = ::GetSystemMetrics(SM_SERVERR2) != 0;
    using GetNativeSystemInfoFn = void(WINAPI*)(SYSTEM_INFO*);
    if (const auto getNativeSystemInfo =
            LoadedModuleProc<GetNativeSystemInfoFn>(L"kernel32.dll", "GetNativeSystemInfo")) {
        SYSTEM_INFO info = {};
        getNativeSystemInfo(&info);
        more.architecture = info.wProcessorArchitecture;
    }
    code = OsVersionRecordOf(*facts, more, code);
    return true;
}

bool IsRunningUnderWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);
    const auto isWow64Process = LoadedModuleProc<IsWow64ProcessFn>(L"kernel32.dll", "IsWow64Process");
    BOOL wow64 = FALSE;
    return isWow64Process && isWow64Process(::GetCurrentProcess(), &wow64) && wow64 == TRUE;
}

bool GetNtVersionNumbers(DWORD& major, DWORD& minor, DWORD& build) {
    using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
    const auto rtlGetNtVersionNumbers =
        LoadedModuleProc<RtlGetNtVersionNumbersFn>(L"ntdll.dll", "RtlGetNtVersionNumbers");
    if (!rtlGetNtVersionNumbers) return false;
    rtlGetNtVersionNumbers(&major, &minor, &build);
    build &= 0xFFFF;
    return true;
}

}  // namespace rz
