#include "common/installed_software.h"

#include "common/handle.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

constexpr const wchar_t* kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    return std::wstring(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
}

// A registry key that a test writes and that is deleted with everything below it afterwards.
class ScratchKey {
public:
    ScratchKey(HKEY root, std::wstring path, REGSAM view) : m_root(root), m_path(std::move(path)), m_view(view) {
        ::RegCreateKeyExW(root, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, m_key.put(), nullptr);
    }
    ~ScratchKey() {
        m_key.reset();
        ::RegDeleteTreeW(Parent().get(), Leaf().c_str());
    }
    bool Set(const wchar_t* name, const std::wstring& text) {
        return ::RegSetValueExW(m_key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

private:
    UniqueKey Parent() const {
        UniqueKey parent;
        ::RegOpenKeyExW(m_root, m_path.substr(0, m_path.rfind(L'\\')).c_str(), 0, KEY_ALL_ACCESS | m_view,
                        parent.put());
        return parent;
    }
    std::wstring Leaf() const { return m_path.substr(m_path.rfind(L'\\') + 1); }

    HKEY m_root;
    std::wstring m_path;
    REGSAM m_view;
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
    ScratchKey present(HKEY_CURRENT_USER, std::wstring(kUninstall) + L"KgpTestPresent", KEY_WOW64_32KEY);
    ASSERT_TRUE(present.Set(L"UninstallString", L"\"" + OwnPath() + L"\" /uninstall"));
    ScratchKey gone(HKEY_CURRENT_USER, std::wstring(kUninstall) + L"KgpTestGone", KEY_WOW64_32KEY);
    ASSERT_TRUE(gone.Set(L"UninstallString", L"C:\\no\\such\\uninst.exe /x"));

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
    ScratchKey in32(HKEY_LOCAL_MACHINE, key32, KEY_WOW64_32KEY);
    ASSERT_TRUE(in32.Set(L"Install Path Dir", L"\"C:\\Suite\\Browser\\browser.exe\""));
    ScratchKey in64(HKEY_LOCAL_MACHINE, key64, KEY_WOW64_64KEY);
    ASSERT_TRUE(in64.Set(L"ProgramPath", L"C:\\Wide\\"));

    EXPECT_EQ(RegReadInstallFolder(key32.c_str(), L"Install Path Dir"), L"C:\\Suite\\Browser\\");
    EXPECT_EQ(RegReadInstallFolder(key64.c_str(), L"ProgramPath"), L"C:\\Wide\\");
    EXPECT_EQ(RegReadFolderValue(key64.c_str(), L"ProgramPath", true), L"C:\\Wide\\");
    EXPECT_EQ(RegReadInstallFolder(key32.c_str(), L"Missing"), L"");
    EXPECT_EQ(RegReadInstallFolder(L"SOFTWARE\\KgpTestMissing", L"ProgramPath"), L"");
}
