#include "common/os_version.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

constexpr DWORD kNt = VER_PLATFORM_WIN32_NT;
constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;
constexpr BYTE kWork = VER_NT_WORKSTATION;
constexpr BYTE kServer = VER_NT_SERVER;
constexpr BYTE kDomain = VER_NT_DOMAIN_CONTROLLER;

}  // namespace

TEST(OsVersion, KindFollowsTheVersionTable) {
    const struct {
        const char* what;
        OsVersionFacts facts;
        NtVersion nt;
        int kind;
    } cases[] = {
        {"95", {k9x, 4, 0, 0x04000395, 0}, {}, 1},
        {"98", {k9x, 4, 10, 0x040A0898, 0}, {}, 1},
        {"Me", {k9x, 4, 90, 0x045A0BB8, 0}, {}, 2},
        {"Win32s", {0, 3, 10, 0, 0}, {}, 0},
        {"NT 4", {kNt, 4, 0, 1381, kWork}, {}, 4},
        {"2000", {kNt, 5, 0, 2195, kWork}, {}, 3},
        {"XP", {kNt, 5, 1, 2600, kWork}, {}, 6},
        {"5.2", {kNt, 5, 2, 3790, kServer}, {}, 5},
        {"5.3", {kNt, 5, 3, 0, kWork}, {}, 0},
        {"Vista", {kNt, 6, 0, 6002, kWork}, {}, 7},
        {"Server 2008", {kNt, 6, 0, 6002, kServer}, {}, 9},
        {"7", {kNt, 6, 1, 7601, kWork}, {}, 8},
        {"2008 R2", {kNt, 6, 1, 7601, kDomain}, {}, 9},
        {"7 from the plain record", {kNt, 6, 1, 7601, 0}, {}, 9},
        {"8", {kNt, 6, 2, 9200, kWork}, {6, 2, 9200}, 10},
        {"8.1", {kNt, 6, 2, 9200, kWork}, {6, 3, 9600}, 11},
        {"6.4", {kNt, 6, 2, 9200, kWork}, {6, 4, 9841}, 12},
        {"6.5", {kNt, 6, 2, 9200, kWork}, {6, 5, 0}, 10},
        {"10 (manifested as 8)", {kNt, 6, 2, 9200, kWork}, {10, 0, 19045}, 12},
        {"last 10 build", {kNt, 10, 0, 21995, kWork}, {10, 0, 21995}, 12},
        {"first 11 build", {kNt, 10, 0, 21996, kWork}, {10, 0, 21996}, 13},
        {"11", {kNt, 10, 0, 22000, kWork}, {10, 0, 22000}, 13},
        {"10 from the kernel file", {kNt, 6, 2, 9200, kWork}, {10, 0, 0}, 12},
        {"10.1", {kNt, 10, 1, 0, kWork}, {10, 1, 0}, 10},
        {"11.0", {kNt, 11, 0, 0, kWork}, {11, 0, 0}, 10},
        {"no NT version known", {kNt, 6, 2, 9200, kWork}, {0, 0, 0}, 10},
        {"server 2016", {kNt, 10, 0, 14393, kServer}, {10, 0, 14393}, 0},
        {"server 2012", {kNt, 6, 2, 9200, kServer}, {6, 2, 9200}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(OsVersionKindOf(c.facts, c.nt), c.kind) << c.what;
    EXPECT_EQ(OsVersionKindOf(std::nullopt, {10, 0, 22000}), 0);
}

TEST(OsVersion, TypeCodeCombinesKindAndBitness) {
    const struct {
        int kind;
        int bitness;
        int code;
    } cases[] = {
        {6, 1, 1},   {6, 2, 2},   {7, 1, 3},   {8, 2, 6},   {9, 1, 7}, {10, 2, 10}, {11, 1, 11},
        {12, 1, 13}, {12, 2, 14}, {13, 2, 16}, {13, 1, 15}, {0, 2, 0}, {5, 1, 0},   {4, 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(OsTypeCodeOf(c.kind, c.bitness), c.code) << c.kind << "/" << c.bitness;
}

TEST(OsVersion, BitnessComesFromTheProcessorArchitecture) {
    const struct {
        WORD architecture;
        int bitness;
    } cases[] = {
        {PROCESSOR_ARCHITECTURE_INTEL, 1},   {PROCESSOR_ARCHITECTURE_ARM, 1},   {PROCESSOR_ARCHITECTURE_IA64, 2},
        {PROCESSOR_ARCHITECTURE_AMD64, 2},   {PROCESSOR_ARCHITECTURE_ARM64, 2}, {PROCESSOR_ARCHITECTURE_ALPHA64, 2},
        {PROCESSOR_ARCHITECTURE_UNKNOWN, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(BitnessOfArchitecture(c.architecture), c.bitness) << c.architecture;
}

TEST(OsVersion, RecordFollowsTheOlderScheme) {
    const OsRecordFacts plain{};
    const OsRecordFacts system64{true, false, PROCESSOR_ARCHITECTURE_AMD64};
    const OsRecordFacts r2{false, true, PROCESSOR_ARCHITECTURE_INTEL};
    const struct {
        const char* what;
        OsVersionFacts facts;
        OsRecordFacts more;
        int code;
    } cases[] = {
        {"Win32s", {0, 3, 10, 0, 0}, plain, 1},
        {"95", {k9x, 4, 0, 0, 0}, plain, 2},
        {"98", {k9x, 4, 10, 0, 0}, plain, 3},
        {"Me", {k9x, 4, 90, 0, 0}, plain, 4},
        {"unknown 9x", {k9x, 4, 20, 0, 0}, plain, -1},
        {"NT 4", {kNt, 4, 0, 0, kWork}, plain, 5},
        {"2000", {kNt, 5, 0, 0, kWork}, plain, 6},
        {"XP", {kNt, 5, 1, 0, kWork}, plain, 7},
        {"XP x64", {kNt, 5, 2, 0, kWork}, system64, 8},
        {"2003", {kNt, 5, 2, 0, kServer}, system64, 9},
        {"5.2 on x86", {kNt, 5, 2, 0, kWork}, plain, 9},
        {"2003 R2", {kNt, 5, 2, 0, kServer}, r2, 10},
        {"Vista", {kNt, 6, 0, 0, kWork}, plain, 11},
        {"7", {kNt, 6, 1, 0, kWork}, plain, 12},
        {"7 64-bit", {kNt, 6, 1, 0, kWork}, system64, 13},
        {"8", {kNt, 6, 2, 0, kWork}, plain, 16},
        {"8 64-bit", {kNt, 6, 2, 0, kWork}, system64, 17},
        {"8.1", {kNt, 6, 3, 0, kWork}, plain, -1},
        {"10 workstation", {kNt, 10, 0, 0, kWork}, system64, -1},
        {"10 at minor 1", {kNt, 10, 1, 0, kWork}, plain, -1},
        {"Server 2008", {kNt, 6, 0, 0, kServer}, plain, 14},
        {"2008 domain controller", {kNt, 6, 0, 0, kDomain}, plain, 15},
        {"2008 R2", {kNt, 6, 1, 0, kServer}, plain, 15},
        {"server 2016", {kNt, 10, 0, 0, kServer}, plain, 15},
    };
    for (const auto& c : cases) EXPECT_EQ(OsVersionRecordOf(c.facts, c.more, -1), c.code) << c.what;
}

TEST(OsVersion, ThisMachineIsRecognised) {
    DWORD major = 0, minor = 0, build = 0;
    ASSERT_TRUE(GetNtVersionNumbers(major, minor, build));
    EXPECT_GE(major, 6u);
    EXPECT_LT(build, 0x10000u) << "flag bits cleared";
    EXPECT_NE(GetOsVersionKind(), 0);
    EXPECT_EQ(GetOsVersionKind(), GetOsVersionKind());
    int record = -1;
    EXPECT_TRUE(GetOsVersionRecord(record));
    EXPECT_NE(record, -1);
    // A 64-bit process, or one under WOW64, runs on a 64-bit system.
    EXPECT_EQ(GetSystemBitness(), sizeof(void*) == 8 || IsRunningUnderWow64() ? 2 : 1);
    if (sizeof(void*) == 8) {
        EXPECT_FALSE(IsRunningUnderWow64());
    }
    const int type = GetOsTypeCode();
    EXPECT_TRUE(type == 0 || (type % 2 == 0) == (GetSystemBitness() == 2)) << type;
}
