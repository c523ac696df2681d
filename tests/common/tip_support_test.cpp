#include "common/tip_support.h"

#include "common/auto_speed_pop_setting.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;

namespace {

constexpr wchar_t kBrowserKey[] = L"SOFTWARE\\pallux";

TEST(TipSupport, FindsTheBrowsersFilesOnlyInItsInstallFolder) {
    ScratchFolder folder;
    folder.Put(L"pallux.exe", "x");
    folder.Put(L"core.dll", "x");
    const wchar_t* const both[] = {L"pallux.exe", L"core.dll", nullptr};
    const wchar_t* const oneMissing[] = {L"pallux.exe", L"gone.dll", nullptr};
    const wchar_t* const none[] = {nullptr};

    RegistryScratch registry;
    // Without an install folder the names cannot be anywhere, whatever the current folder holds.
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.path().c_str()));
    EXPECT_FALSE(IsPalluxBrowserInstalled(both));
    EXPECT_TRUE(IsPalluxBrowserInstalled(none));
    EXPECT_TRUE(IsPalluxBrowserInstalled(nullptr));
    ::SetCurrentDirectoryW(current);

    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, L"Install Path Dir", folder.path()));
    EXPECT_TRUE(IsPalluxBrowserInstalled(both));
    EXPECT_FALSE(IsPalluxBrowserInstalled(oneMissing));
    EXPECT_TRUE(IsPalluxBrowserInstalled(none));
}

TEST(TipSupport, ReadsOnlyAnEightByteQwordBack) {
    RegistryScratch registry;
    constexpr wchar_t kKey[] = L"Software\\KgpScratch\\Qword";
    ASSERT_TRUE(registry.SetDword(HKEY_CURRENT_USER, kKey, L"dword", 7));
    const uint32_t four = 9;
    ASSERT_TRUE(registry.SetBinary(HKEY_CURRENT_USER, kKey, L"binary8", "12345678", 8));
    ASSERT_TRUE(registry.SetBinary(HKEY_CURRENT_USER, kKey, L"binary4", &four, sizeof(four)));
    UniqueKey key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, key.put()), ERROR_SUCCESS);

    constexpr uint64_t kStamp = 0x1234567890ABCDEFull;
    ASSERT_TRUE(WriteRegQword(key.get(), L"stamp", kStamp));
    uint64_t value = 0;
    EXPECT_TRUE(ReadRegQword(key.get(), L"stamp", value));
    EXPECT_EQ(value, kStamp);

    for (const wchar_t* name : {L"dword", L"binary8", L"binary4", L"missing"}) {
        value = 5;
        EXPECT_FALSE(ReadRegQword(key.get(), name, value)) << name;
        EXPECT_EQ(value, 5u) << name;
    }
}

TEST(TipSupport, KeepsTheSpeedUpSettingsBesideTheModule) {
    EXPECT_EQ(AutoSpeedPopSetting::Instance(), GetModuleDir(GetCurrentModule()) + L"data\\ktarnapp_setting.ini");
    EXPECT_EQ(&AutoSpeedPopSetting::Instance(), &AutoSpeedPopSetting::Instance());
}

}  // namespace

TEST(TipSupport, StartsTheBrowserFromItsInstallFolderItsProgramFolderOrItsUninstaller) {
    const struct {
        const char* what;
        const wchar_t* value;
        const wchar_t* program;
        bool found;
    } cases[] = {
        {"install folder", L"Install Path Dir", L"pallux.exe", true},
        {"below it", L"Install Path Dir", L"PXBrowser\\pallux.exe", true},
        {"program folder", L"ProgramPath", L"pallux.exe", true},
        {"a folder without it", L"Install Path Dir", L"other.exe", false},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        ::CreateDirectoryW((folder / L"PXBrowser").c_str(), nullptr);
        folder.Put(c.program, "x");
        RegistryScratch registry;
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, c.value, folder.path())) << c.what;
        EXPECT_EQ(FindBrowserProgram(), c.found ? folder / c.program : L"") << c.what;
        EXPECT_EQ(GetBrowserExePath(), c.found && std::wstring(c.value) == L"Install Path Dir") << c.what;
    }
    ScratchFolder folder;
    folder.Put(L"pallux.exe", "x");
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE,
                                   L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\pallux",
                                   L"UninstallString", L"\"" + folder.path() + L"uninst.exe\" /S"));
    EXPECT_EQ(FindBrowserProgram(), folder / L"pallux.exe");
}
