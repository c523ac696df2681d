#include "common/product_data_folders.h"
#include "common/launch_helpers.h"
#include "common/product_paths.h"
#include "common/settings_store.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;

namespace {

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TEST(ProductDataFolders, TheRootComesFromTheHostProductsValue) {
    ScratchFolder existing;
    std::wstring bare = existing.path();
    bare.pop_back();
    const std::wstring exeDir = GetExeDirWithSeparator();
    const std::wstring missing = existing / L"gone";
    const struct {
        const char* what;
        int id;
        const wchar_t* key;
        const wchar_t* value;
        std::wstring stored;
        std::wstring root;
    } cases[] = {
        {"driver manager, separator added", kProductDriverManager, L"SOFTWARE\\Hostrane\\Tractwise", L"AppPath", bare,
         existing.path()},
        {"driver manager, missing folder", kProductDriverManager, L"SOFTWARE\\Hostrane\\Tractwise", L"AppPath", missing,
         exeDir},
        {"protection product", kProductBaseService, L"SOFTWARE\\Ostrel", L"ProgramPath", bare, existing.path()},
        {"protection product, missing folder", kProductBaseService, L"SOFTWARE\\Ostrel", L"ProgramPath", missing,
         exeDir},
        {"desktop organiser, missing folder", kProductDesktopOrganiser, L"SOFTWARE\\Oqta\\Pimvale", L"ProgramPath",
         missing, exeDir},
        {"wifi, trimmed", kProductWifi, L"SOFTWARE\\Halvora\\Sendrow", L"WorkPath", L"  C:\\wifi\\work \t",
         L"C:\\wifi\\work\\"},
        {"calendar gets a separator", kProductCalendar, L"SOFTWARE\\Oqta\\Varnik", L"ProgramPath", L"C:\\cal",
         L"C:\\cal\\"},
        {"browser", kProductBrowser, L"SOFTWARE\\Pallux", L"ProgramPath", L"\"C:\\pallux\\\"", L"C:\\pallux\\"},
        {"any other id: the suite", 999, kSuiteRegistryKey, L"ProgramPath", L"C:\\suite", L"C:\\suite\\"},
        {"empty: the host's folder", kProductCalendar, L"SOFTWARE\\Oqta\\Varnik", L"ProgramPath", L"", exeDir},
    };
    for (const auto& c : cases) {
        RegistryScratch registry;
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, c.key, c.value, c.stored));
        EXPECT_EQ(HostProductRoot(c.id), c.root) << c.what;
    }
}

TEST(ProductDataFolders, CreatesThePopChannelFoldersOnAFreshMachine) {
    ScratchFolder root;
    const ProductDataFolders folders(root.path());
    EXPECT_TRUE(IsFolder(root / L"vesko\\scene"));
    EXPECT_TRUE(IsFolder(root / L"vesko\\data"));
    EXPECT_EQ(folders.Path(kDataRoot), root.path());
    EXPECT_EQ(folders.Path(kDataRootCopy), root.path());
    EXPECT_EQ(folders.Path(kDataVeskoFolder), root / L"vesko\\");
    EXPECT_EQ(folders.Path(kDataRequestorIni), root / L"vesko\\requestor.ini");
    EXPECT_EQ(folders.Path(kDataUnionConfig), root / L"data\\kunioncfg.dat");
    EXPECT_EQ(folders.Path(kDataExtraInfoIni), root / L"vesko\\extrainfo.ini");
}

TEST(ProductDataFolders, EventSuffixAndTryNoFollowTheProduct) {
    const struct {
        int id;
        const wchar_t* suffix;
        const wchar_t* tryNoFile;
        int tryNo;
    } cases[] = {
        {kProductSuite, L"", L"r\\ressrc\\chs\\trovil.svr", 1335},
        {kProductDriverManager, L"_twx", L"r\\trovil.svr", 1611},
        {kProductWifi, L"_sendrow", L"r\\trovil.svr", 1611},
        {kProductBaseService, L"_hlx", L"r\\ressrc\\chs\\trovil.svr", 1335},
        {kProductCalendar, L"_varnik", L"r\\ressrc\\chs\\trovil.svr", 1335},
        {kProductBrowser, L"_pallux", L"r\\ressrc\\chs\\trovil.svr", 8001},
        {kProductDesktopOrganiser, L"_pimvale", L"r\\ressrc\\chs\\trovil.svr", 1335},
        {kProductBrowserAi, L"_palluxAI", L"r\\ressrc\\chs\\trovil.svr", 1335},
        {77, L"", L"r\\ressrc\\chs\\trovil.svr", 1335},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSceneNameSuffix(c.id), c.suffix) << c.id;
        const TryNoSource source = HostProductTryNoSource(c.id, L"r\\");
        EXPECT_EQ(source.file, c.tryNoFile) << c.id;
        EXPECT_EQ(source.fallback, c.tryNo) << c.id;
    }
}

TEST(ProductDataFolders, MakesSureOfTheHostProductsKey) {
    ASSERT_TRUE(EnsureHostProductKey());
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, HostProductKeyPath(GetHostProductId()->id), 0,
                              KEY_READ | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
}
