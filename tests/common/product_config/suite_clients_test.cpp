#include "common/apm/apm_client.h"
#include "common/apm/apm_product_info.h"
#include "common/product_config/dll_holder.h"
#include "common/product_config/util_library.h"
#include "common/text.h"
#include "common/unknown_impl.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <sstream>

using namespace rz;

namespace {

constexpr wchar_t kSuiteKey[] = L"SOFTWARE\\Halvora\\antivirus";

int CountApmRecords(const std::string& record) {
    const std::string marker = "pid=" + std::to_string(::GetCurrentProcessId()) + " ";
    wchar_t local[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local);
    std::istringstream lines(test::ReadFileBytes(std::wstring(local) + L"\\oswen\\records.txt"));
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t at = line.find(marker);
        count += at != std::string::npos && line.substr(at + marker.size()) == record;
    }
    return count;
}

}  // namespace

TEST(ProductConfig, LibraryAndDataPathsNeedAFolder) {
    const struct {
        const wchar_t* folder;
        const wchar_t* library;
        const wchar_t* data;
    } cases[] = {
        {L"C:\\Suite\\", L"C:\\Suite\\fennix.dll", L"C:\\Suite\\data"},
        {L"C:\\Suite", L"C:\\Suite\\fennix.dll", L"C:\\Suite\\data"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilLibraryPath(c.folder), c.library) << c.folder;
        EXPECT_EQ(DataPathOf(c.folder), c.data) << c.folder;
    }
    EXPECT_EQ(UtilLibraryPath(nullptr), L"");
}

TEST(ProductConfig, WithoutTheLibraryAddressesStayAsTheyAre) {
    EXPECT_EQ(TransferUrlThrough(nullptr, L"https://example.invalid/a?b=c"), L"https://example.invalid/a?b=c");
    KVelmUtilState state;
    EXPECT_EQ(VelmTransferUrl(&state, L"http://x/"), L"http://x/");
    EXPECT_EQ(SdkTransferUrl(nullptr, L""), L"");
}

TEST(ProductConfig, TheLibraryTranslatesForTheProductItWasGiven) {
    class FixedConfig : public IProductConfig {
    public:
        int GetConfigVersion() override { return 1; }
        const wchar_t* GetDataPath() override { return L"C:\\P\\data"; }
        const wchar_t* GetInstallPath() override { return L"C:\\P\\"; }
        int GetProductId() override { return 7; }
    } config;
    const std::unique_ptr<KClassObjectLoader> loader =
        LoadUtilLibrary(test::TestProgramFolder() + L"fennix_fixture.dll", config);
    ASSERT_TRUE(loader);
    const struct {
        const wchar_t* address;
        const wchar_t* translated;
    } cases[] = {
        {L"http://a/b", L"http://a/b#7@C:\\P\\"},
        {L"keep:http://a/", L"keep:http://a/"},
        {L"silent:http://a/", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(TransferUrlThrough(loader.get(), c.address), c.translated) << c.address;
    EXPECT_FALSE(LoadUtilLibrary(test::TestProgramFolder() + L"missing.dll", config));
}

TEST(DllHolder, TakesTheCopyBesideTheHostFirstAndNeverABareName) {
    test::ScratchFolder scratch;
    const std::wstring host = scratch / L"host\\", suite = scratch / L"suite\\", empty = scratch / L"empty\\";
    for (const std::wstring& folder : {host, suite, empty}) ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(test::WriteFileBytes(host + L"mendor.dll", "x"));
    ASSERT_TRUE(test::WriteFileBytes(suite + L"mendor.dll", "x"));
    EXPECT_EQ(KDllHolder::FindLibrary(host, suite), host + L"mendor.dll");
    EXPECT_EQ(KDllHolder::FindLibrary(empty, suite), suite + L"mendor.dll");
    EXPECT_EQ(KDllHolder::FindLibrary(L"", suite), suite + L"mendor.dll");
    EXPECT_EQ(KDllHolder::FindLibrary(empty, empty), L"");
    EXPECT_EQ(KDllHolder::FindLibrary(L"", L""), L"");
}

TEST(DllHolder, HandsOutRequestsOfTheLibrary) {
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteKey, L"ProgramPath", test::SuiteFolder()));
    KDllHolder holder;
    suite::mendor::IFixHttpRequest* request = nullptr;
    ASSERT_EQ(holder.CreateInstance(&request), S_OK);
    ASSERT_TRUE(request);
    EXPECT_TRUE(holder.IsLoaded());
    const RefPtr<suite::mendor::IFixHttpRequest> owned = RefPtr<suite::mendor::IFixHttpRequest>::Adopt(request);
    EXPECT_EQ(holder.CreateInstance(nullptr), E_POINTER);
}

TEST(ApmProductInfo, GivesTheSuitesFactsAndSettings) {
    test::ScratchFolder suite;
    ASSERT_TRUE(::CreateDirectoryW((suite / L"data").c_str(), nullptr));
    ASSERT_TRUE(test::WriteFileBytes(suite / L"data\\services.ini", "[apm]\r\napp_key=k1\r\nbase_url=https://h/\r\n"));
    test::RegistryScratch registry;
    // Without a trailing separator the log folder still lies inside the suite's folder.
    std::wstring bare = suite.path();
    bare.pop_back();
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteKey, L"ProgramPath", bare));

    KAPMProductInfo info;
    info.Fill();
    EXPECT_EQ(CodePageToWide(info.GetLogDir(), CP_THREAD_ACP), suite / L"log");
    EXPECT_STREQ(info.GetAppKey(), "k1");
    EXPECT_STREQ(info.GetAppSecret(), "");
    EXPECT_STREQ(info.GetBaseUrl(), "https://h/");
    EXPECT_LT(info.GetRegistryRoot(), 0) << "HKEY_CURRENT_USER, sign-extended";
    const std::wstring cache = CodePageToWide(info.GetCacheDir(), CP_THREAD_ACP);
    EXPECT_TRUE(cache.ends_with(L"\\Halvora\\tam\\apmcache\\")) << cache;
    const DWORD attributes = ::GetFileAttributesW(cache.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

TEST(ApmClient, ReportsReachTheLibrarysRecordFile) {
    ASSERT_FALSE(test::SuiteFolder().empty()) << "KGP_SUITE_DIR is not set";
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteKey, L"ProgramPath", test::SuiteFolder()));
    KAPMClient client;
    ASSERT_TRUE(client.IsReady());
    const std::string text = "process=tests.exe stage=" + std::to_string(::GetTickCount64());
    EXPECT_TRUE(client.Report("mirelo_check_dwm_new_v1", text.c_str(), 1.0f));
    EXPECT_EQ(CountApmRecords("client=velm_client event=\"mirelo_check_dwm_new_v1\" value=1 text=\"" + text + "\""), 1);
}

TEST(ApmClient, WithoutTheLibraryAReportSucceedsAndDoesNothing) {
    test::ScratchFolder empty;
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteKey, L"ProgramPath", empty.path()));
    KAPMClient client;
    EXPECT_FALSE(client.IsReady());
    EXPECT_TRUE(client.Report("mirelo_check_dwm_new_v1", "x"));
}
