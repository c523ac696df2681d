#include "common/installed_software.h"

#include "common/handle.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

constexpr const wchar_t* kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    return std::wstring(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
}

// A key in the 64-bit view, which the shared scratch does not write, deleted afterwards.
class Scratch64 {
public:
    explicit Scratch64(std::wstring path) : m_path(std::move(path)) {
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                          m_key.put(), nullptr);
    }
    ~Scratch64() {
        m_key.reset();
        ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), KEY_WOW64_64KEY, 0);
    }
    bool Set(const wchar_t* name, const std::wstring& text) {
        return ::RegSetValueExW(m_key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

private:
    std::wstring m_path;
    UniqueKey m_key;
};

}  // namespace

TEST(InstalledSoftware, FindsTheProgramOfAnUninstallCommand) {
    const struct {
        const wchar_t* command;
        const wchar_t* program;
    } cases[] = {
        {L"\"C:\\Prog\\u.exe\" /S", L"C:\\Prog\\u.exe"},
        {L"C:\\Prog\\uninst.exe /x", L"C:\\Prog\\uninst.exe"},
        {L"C:\\Program Files\\App\\un.exe --remove", L"c:\\program files\\app\\un.exe"},
        {L"C:\\A\\u.exe D:\\data", L"C:\\A\\u.exe"},
        {L"C:\\Prog\\plain.exe   ", L"C:\\Prog\\plain.exe"},
        {L"\"C:\\Prog Files\\q.exe", L"c:\\prog files\\q.exe"},
        {L"C:\\Prog\\a.exe\"x\"", L"C:\\Prog\\a.exe"},
        {L"\"C:\\Prog\\\"", L"C:\\Prog"},
        {L"C:\\Prog Files\\Sub\\", L"c:\\prog files\\sub"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractExePathFromCommand(c.command), c.program) << c.command;
    EXPECT_EQ(ExtractExePathFromCommand(L"C:\\" + std::wstring(400, L'x')).size(), size_t(MAX_PATH));
}

TEST(InstalledSoftware, TidiesInstallFolderValues) {
    const struct {
        const wchar_t* value;
        const wchar_t* folder;
    } cases[] = {
        {L"\"C:\\P\\app.exe\"\\", L"C:\\P\\"}, {L"C:\\P\\", L"C:\\P\\"},
        {L"C:\\P\\lib.DLL\\", L"C:\\P\\"},     {L"\"C:\\P\\\"\\", L"C:\\P\\"},
        {L"C:\\P\\v1.2\\", L"C:\\P\\v1.2\\"},  {L"C:\\x.ico\\", L"C:\\"},
        {L"C:\\P\\readme.txt", L"C:\\P\\"},    {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(TidyInstallFolder(c.value), c.folder) << c.value;
}

TEST(InstalledSoftware, KnowsAProgramByItsUninstallerOnDisk) {
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_CURRENT_USER, std::wstring(kUninstall) + L"KgpTestPresent", L"UninstallString",
                                   L"\"" + OwnPath() + L"\" /uninstall"));
    ASSERT_TRUE(registry.SetString(HKEY_CURRENT_USER, std::wstring(kUninstall) + L"KgpTestGone", L"UninstallString",
                                   L"C:\\no\\such\\uninst.exe /x"));

    EXPECT_TRUE(IsProgramInstalled(L"kgptestpresent")) << "entry names match in any case";
    EXPECT_FALSE(IsProgramInstalled(L"KgpTestGone")) << "the uninstaller is missing";
    EXPECT_FALSE(IsProgramInstalled(L"KgpTestNothing"));
    EXPECT_FALSE(IsProgramInstalled(nullptr));
    std::wstring command;
    EXPECT_FALSE(FindUninstallEntryAnyView(command, L"KgpTestGone"));
    EXPECT_EQ(command, L"C:\\no\\such\\uninst.exe /x") << "the command found is still handed out";
}

TEST(InstalledSoftware, ReadsInstallFoldersInEitherView) {
    const std::wstring key32 = L"SOFTWARE\\KgpTest32";
    const std::wstring key64 = L"SOFTWARE\\KgpTest64";
    test::RegistryScratch registry;
    ASSERT_TRUE(
        registry.SetString(HKEY_LOCAL_MACHINE, key32, L"Install Path Dir", L"\"C:\\Suite\\Browser\\browser.exe\""));
    Scratch64 in64(key64);
    ASSERT_TRUE(in64.Set(L"ProgramPath", L"C:\\Wide\\"));

    EXPECT_EQ(RegReadInstallFolder(key32.c_str(), L"Install Path Dir"), L"C:\\Suite\\Browser\\");
    EXPECT_EQ(RegReadInstallFolder(key64.c_str(), L"ProgramPath"), L"C:\\Wide\\");
    EXPECT_EQ(RegReadFolderValue(key64.c_str(), L"ProgramPath", true), L"C:\\Wide\\");
    EXPECT_EQ(RegReadInstallFolder(key32.c_str(), L"Missing"), L"");
    EXPECT_EQ(RegReadInstallFolder(L"SOFTWARE\\KgpTestMissing", L"ProgramPath"), L"");
}

TEST(InstalledSoftware, FindsAnotherVendorsFolderInTheMachineOrTheConsoleUsersRegistry) {
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, std::wstring(kUninstall) + L"KgpVendorMachine",
                                   L"InstallLocation", L"C:\\Vendor"));
    EXPECT_EQ(GetOtherVendorInstallLocation(L"KgpVendorMachine"), L"C:\\Vendor\\");
    EXPECT_EQ(GetOtherVendorInstallLocation(L"KgpVendorNowhere"), L"");
    EXPECT_EQ(GetOtherVendorInstallLocation(L""), L"");
    EXPECT_EQ(GetOtherVendorInstallLocation(nullptr), L"");

    ASSERT_TRUE(registry.SetString(HKEY_CURRENT_USER, std::wstring(kUninstall) + L"KgpVendorUser", L"InstallLocation",
                                   L"D:\\Tools\\Vendor\\"));
    EXPECT_EQ(GetOtherVendorInstallLocation(L"KgpVendorUser"), L"D:\\Tools\\Vendor\\");
    HANDLE thread = nullptr;
    EXPECT_FALSE(::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &thread)) << "the impersonation ended";
}
