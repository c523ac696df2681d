#include "common/product_paths.h"
#include "common/handle.h"
#include "common/safe_path.h"
#include "common/system_info.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::RegistryScratch;

TEST(ProductPaths, InstallFolderMatchesByTextPrefix) {
    const struct {
        const wchar_t* folder;
        const wchar_t* exe;
        bool under;
    } cases[] = {
        {L"c:\\program files\\suite\\", L"C:\\Program Files\\Suite\\tray.exe", true},
        {L"C:\\Suite\\\\", L"c:\\suite", true},
        {L"c:\\a", L"c:\\ab\\x.exe", true},
        {L"c:\\suite", L"d:\\suite\\x.exe", false},
        {L"c:\\suite\\bin", L"c:\\suite\\x.exe", false},
        {L"", L"c:\\x.exe", false},
        {L"c:\\", L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUnderInstallDir(c.folder, c.exe), c.under) << c.folder << " " << c.exe;
}

TEST(ProductPaths, FolderOfAFilePathEndsBeforeItsLastSeparator) {
    EXPECT_EQ(FolderOfValue(L"C:\\Program Files\\Pdf\\uninst.exe").value_or(L"-"), L"C:\\Program Files\\Pdf");
    EXPECT_EQ(FolderOfValue(L"c:/tools/pdf/uninst.exe").value_or(L"-"), L"c:\\tools\\pdf");
    EXPECT_EQ(FolderOfValue(L"c:\\x\\").value_or(L"-"), L"c:\\x");
    EXPECT_FALSE(FolderOfValue(L"uninst.exe"));
    EXPECT_FALSE(FolderOfValue(L""));
}

TEST(ProductPaths, TheLongestMatchingFolderNamesTheHost) {
    const struct {
        const char* what;
        const wchar_t* exe;
        std::map<int, std::wstring> folders;
        bool tagged;
        int id;
        const wchar_t* folder;
    } cases[] = {
        {"the suite, any case",
         L"C:\\Program Files\\Suite\\tray.exe",
         {{0, L"c:\\program files\\suite\\"}},
         false,
         0,
         L"c:\\program files\\suite\\"},
        {"a separator is added", L"C:\\Suite\\tray.exe", {{2, L"C:\\Suite"}}, false, 2, L"C:\\Suite\\"},
        {"the longer folder",
         L"C:\\P\\Browser\\b.exe",
         {{0, L"C:\\P"}, {8, L"C:\\P\\Browser"}},
         false,
         8,
         L"C:\\P\\Browser\\"},
        {"only the folder that holds it",
         L"C:\\P\\tray.exe",
         {{0, L"C:\\P"}, {8, L"C:\\P\\Browser"}},
         false,
         0,
         L"C:\\P\\"},
        {"equally long: the later", L"C:\\S\\x.exe", {{0, L"C:\\S\\"}, {2, L"C:\\S\\"}}, false, 2, L"C:\\S\\"},
        {"nothing matches", L"D:\\Other\\x.exe", {{0, L"C:\\Suite"}, {10, L"C:\\Pim"}}, false, 0, L""},
        {"not a host product", L"C:\\Cal\\x.exe", {{7, L"C:\\Cal"}, {15, L"C:\\Cal"}}, false, 0, L""},
        {"tagged PC manager", L"C:\\Q\\q.exe", {{18, L"C:\\Q"}}, true, 18, L"C:\\Q"},
        {"PC manager", L"C:\\Q\\q.exe", {{18, L"C:\\Q"}}, false, 101, L"C:\\Q"},
        {"the viewer after the PC manager",
         L"C:\\Q\\View\\v.exe",
         {{18, L"C:\\Q"}, {17, L"C:\\Q\\View"}},
         false,
         17,
         L"C:\\Q\\View\\"},
        {"the PC manager after the suite", L"C:\\Q\\q.exe", {{0, L"C:\\Q"}, {18, L"C:\\Q\\"}}, false, 101, L"C:\\Q\\"},
        {"the AI browser", L"C:\\B\\AI\\b.exe", {{8, L"C:\\B"}, {202, L"C:\\B\\AI"}}, false, 202, L"C:\\B\\AI\\"},
    };
    for (const auto& c : cases) {
        const HostProductInfo host = ChooseHostProduct(c.exe, c.folders, c.tagged);
        EXPECT_EQ(host.id, c.id) << c.what;
        EXPECT_EQ(host.folder, c.folder) << c.what;
    }
}

TEST(ProductPaths, ReadsEachProductsRegistryPlace) {
    RegistryScratch scratch;
    const HKEY hklm = HKEY_LOCAL_MACHINE;
    const std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    ASSERT_TRUE(scratch.SetString(hklm, L"SOFTWARE\\Halvora\\Antivirus", L"ProgramPath", L"C:\\Suite\\"));
    ASSERT_TRUE(scratch.SetString(hklm, L"SOFTWARE\\Wardel", L"Install Path", L"C:\\Wardel"));
    ASSERT_TRUE(scratch.SetString(hklm, L"SOFTWARE\\Halvora\\Sendrow", L"WorkPath", L"C:\\Wifi"));
    ASSERT_TRUE(scratch.SetString(hklm, L"SOFTWARE\\Oqta\\Varnik", L"ProgramPath", L"C:\\Calendar"));
    ASSERT_TRUE(scratch.SetString(hklm, uninstall + L"Keldora", L"UninstallString", L"uninst.exe"));
    ASSERT_TRUE(scratch.SetString(hklm, uninstall + L"Dorvesta", L"UninstallString", L"C:\\Slim\\uninst.exe"));
    ASSERT_TRUE(scratch.SetString(hklm, L"SOFTWARE\\Quelm", L"ProgramPath", L"C:/Quelm/quelm.exe"));
    ASSERT_TRUE(scratch.SetString(hklm, L"SOFTWARE\\Ostrel", L"ProgramPath", L""));
    ASSERT_TRUE(scratch.SetDword(hklm, L"SOFTWARE\\pallux", L"ProgramPath", 1));
    ASSERT_TRUE(scratch.SetString(hklm, L"SOFTWARE\\palluxAI", L"ProgramPath", std::wstring(300, L'a')));

    const struct {
        int id;
        const wchar_t* folder;  // null: not found
    } cases[] = {
        {0, L"C:\\Suite\\"}, {1, L"C:\\Wardel"},  {3, L"C:\\Wifi"}, {7, L"C:\\Calendar"}, {15, L"C:\\Slim"},
        {18, L"C:\\Quelm"},  {101, L"C:\\Quelm"}, {9, nullptr},     {5, nullptr},         {8, nullptr},
        {2, nullptr},        {4, nullptr},        {-1, nullptr},
    };
    for (const auto& c : cases) {
        std::wstring folder = L"untouched";
        EXPECT_EQ(GetProductInstallPath(c.id, folder), c.folder != nullptr) << c.id;
        EXPECT_EQ(folder, c.folder ? c.folder : L"untouched") << c.id;
    }
    std::wstring folder;
    ASSERT_TRUE(GetProductInstallPath(202, folder));
    EXPECT_EQ(folder, std::wstring(MAX_PATH, L'a'));
}

TEST(ProductPaths, DetectsTheProductThatHoldsThisProgram) {
    const std::wstring exe = GetExeFilePath();
    const std::wstring exeFolder = exe.substr(0, exe.rfind(L'\\'));
    RegistryScratch scratch;
    HostProductInfo host;
    EXPECT_EQ(DetectHostProductId(host), 0);
    EXPECT_EQ(host.folder, L"");

    ASSERT_TRUE(
        scratch.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\Antivirus", L"ProgramPath", exeFolder + L"\\"));
    EXPECT_EQ(DetectHostProductId(host), 0);
    EXPECT_EQ(host.folder, exeFolder + L"\\");

    // The PC manager's uninstall-style value names a file in the same folder, which is longer
    // than the suite's without its separator but not with it.
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\Antivirus", L"ProgramPath", exeFolder));
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quelm", L"ProgramPath", exe));
    EXPECT_EQ(DetectHostProductId(host), 0) << "the suite's folder was stored with its separator";
    scratch.Remove(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\Antivirus", L"ProgramPath");
    EXPECT_EQ(DetectHostProductId(host), 101);
    EXPECT_EQ(host.folder, exeFolder);

    const std::wstring tag = JoinPath(exeFolder, L"product_tag_quelm_ch.tag");
    UniqueFile file(::CreateFileW(tag.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid());
    file.reset();
    EXPECT_EQ(DetectHostProductId(host), 18);
    EXPECT_TRUE(::DeleteFileW(tag.c_str()));
    // A folder of that name is no tag.
    ASSERT_TRUE(::CreateDirectoryW(tag.c_str(), nullptr));
    EXPECT_EQ(DetectHostProductId(host), 101);
    EXPECT_TRUE(::RemoveDirectoryW(tag.c_str()));

    // The record of the process is worked out once and stays.
    const HostProductInfo* first = GetHostProductId();
    const HostProductInfo seen = *first;
    scratch.Remove(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quelm", L"ProgramPath");
    EXPECT_EQ(GetHostProductId(), first);
    EXPECT_EQ(first->id, seen.id);
    EXPECT_EQ(first->folder, seen.folder);
}
