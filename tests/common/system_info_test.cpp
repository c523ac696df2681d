/*
 * Checks helpers that tell about the running program, the system folder, file versions, processor,
 * memory and a monitor's EDID. Expected values come from fixed tables or from asking Windows
 * directly for the same fact. The EDID test walks one registry value through its states in order:
 * absent, binary, read with too small a buffer, and replaced by text.
 */
#include "common/system_info.h"
#include "common/handle.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace rz;
using rz::test::RegistryScratch;

TEST(SystemInfo, AddPathSeparatorAddsOneOnlyWhereMissing) {
    const struct {
        const wchar_t* path;
        const wchar_t* result;
    } cases[] = {
        {L"c:\\x", L"c:\\x\\"}, {L"c:\\", L"c:\\"}, {L"c:/", L"c:/"}, {L"", L"\\"}, {L"name", L"name\\"},
    };
    for (const auto& c : cases) {
        std::wstring path = c.path;
        AddPathSeparator(path);
        EXPECT_EQ(path, c.result) << c.path;
    }
}

TEST(SystemInfo, KnowsTheHostExecutableAndTheSystemFolder) {
    const std::wstring exe = GetExeFilePath();
    ASSERT_FALSE(exe.empty());
    // This also fails when the file does not exist, since INVALID_FILE_ATTRIBUTES has every bit
    // set, the directory bit included.
    EXPECT_EQ(::GetFileAttributesW(exe.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    const std::string name = GetHostExeNameA();
    EXPECT_EQ(name, "common_tests.exe");

    const std::wstring system = GetSystemDirWithSeparator();
    ASSERT_GT(system.size(), 3u);
    EXPECT_EQ(system.back(), L'\\');
    const DWORD attributes = ::GetFileAttributesW(system.c_str());
    // Has to come before the next check, which a missing folder would pass for the same reason.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(SystemInfo, ReadsFileVersionsOnlyFromVersionResources) {
    // Started at 1 so that the zeros expected after a failure must have been written by the
    // function.
    DWORD high = 1, low = 1;
    const std::wstring kernel32 = GetSystemDirWithSeparator() + L"kernel32.dll";
    ASSERT_TRUE(GetFileVersionNumbers(kernel32.c_str(), high, low));
    // The high word of the first number is the major version.
    EXPECT_GE(HIWORD(high), 5u);
    // The test program carries no version resource.
    high = low = 1;
    EXPECT_FALSE(GetFileVersionNumbers(GetExeFilePath().c_str(), high, low));
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 0u);
    high = low = 1;
    EXPECT_FALSE(GetFileVersionNumbers(L"c:\\kgp_no_such_file.dll", high, low));
    EXPECT_EQ(high + low, 0u);
}

TEST(SystemInfo, KnowsProcessorAndMemory) {
    EXPECT_FALSE(GetCpuName().empty());
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    ASSERT_TRUE(::GlobalMemoryStatusEx(&status));
    // The whole 64-bit size is shifted, so machines beyond 4 GB report all of it.
    EXPECT_EQ(GetTotalMemoryMB(), static_cast<DWORD>(status.ullTotalPhys >> 20));
    EXPECT_GT(GetTotalMemoryMB(), 0u);
}

TEST(SystemInfo, ReadsOnlyBinaryEdidBlocks) {
    RegistryScratch scratch;
    const std::wstring path = L"SOFTWARE\\KgpTest\\Monitor";
    ASSERT_TRUE(scratch.CreateKey(HKEY_CURRENT_USER, path));
    UniqueKey key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.put()),
              ERROR_SUCCESS);
    const HKEY raw = key.get();
    BYTE buffer[128] = {};
    // The size goes in as the room in the buffer and comes back as the bytes read, so it is set
    // again before each call.
    DWORD size = sizeof(buffer);
    EXPECT_EQ(ReadMonitorEdid(raw, buffer, size), ERROR_FILE_NOT_FOUND);

    const BYTE edid[128] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0xAC};
    ASSERT_TRUE(scratch.SetBinary(HKEY_CURRENT_USER, path, L"EDID", edid, sizeof(edid)));
    size = sizeof(buffer);
    EXPECT_EQ(ReadMonitorEdid(raw, buffer, size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof(edid));
    EXPECT_EQ(std::memcmp(buffer, edid, sizeof(edid)), 0);
    // Half of what the 128-byte value needs, although the buffer itself is large enough: the
    // function has to go by the size it is given.
    size = 64;
    EXPECT_EQ(ReadMonitorEdid(raw, buffer, size), ERROR_MORE_DATA);

    // The text would fit into the buffer, so the refusal can come only from the type of the value.
    ASSERT_TRUE(scratch.SetString(HKEY_CURRENT_USER, path, L"EDID", L"text"));
    size = sizeof(buffer);
    EXPECT_EQ(ReadMonitorEdid(raw, buffer, size), ERROR_INVALID_DATA);
}
