#include "common/mendor/upd_dll_requests.h"
#include "common/handle.h"
#include "common/lazy_library.h"
#include "common/mendor/interface_loader.h"
#include "common/mendor/proxy_settings.h"
#include "common/module_path.h"
#include "common/text.h"
#include "support/loopback_http.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace rz;
using suite::mendor::IFixHttpRequest;

namespace {

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Requests of the download library that the suite folder holds, against the loopback server.
class DownloadLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_found = test::FindLoopbackHttp(s_server);
        if (s_found) s_trust = std::make_unique<test::TrustedAuthority>(s_server.authority);
    }
    static void TearDownTestSuite() { s_trust.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_found) << "the loopback web server was not started";
        ASSERT_TRUE(s_trust->added());
    }
    static std::wstring LibraryPath() { return GetModuleDir(nullptr) + L"..\\suite\\mendor.dll"; }
    // A fresh request; the loader keeps the library loaded while the test holds it.
    IFixHttpRequest* NewRequest() {
        m_loaders.push_back(std::make_unique<KInterfaceLoader<IFixHttpRequest>>());
        return m_loaders.back()->Load(LibraryPath().c_str()) == 0 ? m_loaders.back()->get() : nullptr;
    }
    static std::wstring Url(const wchar_t* path) { return Format(L"http://127.0.0.1:%d%s", s_server.httpPort, path); }

    static inline test::LoopbackHttp s_server;
    static inline bool s_found = false;
    static inline std::unique_ptr<test::TrustedAuthority> s_trust;
    std::vector<std::unique_ptr<KInterfaceLoader<IFixHttpRequest>>> m_loaders;
};

TEST_F(DownloadLibrary, GetsIntoMemoryAndNamesEveryFailure) {
    const std::string body = test::LoopbackSampleBody();
    const auto get = [this](const std::wstring& url, std::string& target) {
        return HttpGetIntoMemory(NewRequest(), url.c_str(), target);
    };
    std::string target;
    EXPECT_EQ(get(Url(L"/file"), target), 0);
    EXPECT_TRUE(target == body);
    target.clear();
    EXPECT_EQ(get(Format(L"https://localhost:%d/file", s_server.trustedTlsPort), target), 0);
    EXPECT_EQ(target.size(), body.size());
    target.clear();
    EXPECT_EQ(get(Url(L"/method"), target), 0);
    EXPECT_EQ(target, "GET");

    const struct {
        const char* what;
        std::wstring url;
    } failures[] = {
        {"missing file", Url(L"/missing")},
        {"cut half-way", Url(L"/cut")},
        {"untrusted certificate", Format(L"https://localhost:%d/file", s_server.untrustedTlsPort)},
        {"nobody listening", L"http://127.0.0.1:1/file"},
        {"not an address", L"nonsense"},
    };
    for (const auto& f : failures) EXPECT_NE(get(f.url, target), 0) << f.what;
    EXPECT_EQ(get(Url(L"/missing"), target), 404);
    EXPECT_EQ(HttpGetIntoMemory(nullptr, Url(L"/file").c_str(), target), -1);
    EXPECT_EQ(HttpGetIntoMemory(NewRequest(), nullptr, target), -1);
}

TEST_F(DownloadLibrary, GetsIntoAFileOnlyWhenItCanWriteIt) {
    const std::wstring path = std::filesystem::temp_directory_path().wstring() + L"\\mendor_download.bin";
    EXPECT_NE(HttpGetIntoFile(NewRequest(), Url(L"/file").c_str(), path.c_str()), 0);
    EXPECT_TRUE(ReadFile(path) == test::LoopbackSampleBody());
    EXPECT_NE(HttpGetIntoFile(NewRequest(), Url(L"/method").c_str(), path.c_str()), 0);
    EXPECT_EQ(ReadFile(path), "GET") << "GET when no method is set";
    EXPECT_EQ(HttpGetIntoFile(NewRequest(), Url(L"/missing").c_str(), path.c_str()), 0);
    EXPECT_EQ(HttpGetIntoFile(NewRequest(), Url(L"/file").c_str(), (path + L".missing\\x.bin").c_str()), 0);
    EXPECT_EQ(HttpGetIntoFile(nullptr, Url(L"/file").c_str(), path.c_str()), 0);
    ::DeleteFileW(path.c_str());
}

TEST_F(DownloadLibrary, HandsOutRequestsThroughBothExports) {
    UniqueModule library(::LoadLibraryW(LibraryPath().c_str()));
    ASSERT_TRUE(library);
    const auto create =
        ProcAs<suite::mendor::CreateInstanceFunction>(::GetProcAddress(library.get(), "CreateInstance"));
    ASSERT_NE(create, nullptr);
    void* object = nullptr;
    ASSERT_EQ(create(&IFixHttpRequest::kId, &object), S_OK);
    auto request = RefPtr<IFixHttpRequest>::Adopt(static_cast<IFixHttpRequest*>(object));
    std::string target;
    request->SetMethod(L"pUt");
    EXPECT_EQ(HttpGetIntoMemory(request.get(), Url(L"/method").c_str(), target), 0) << "the method is set again";
    EXPECT_EQ(target, "GET");
    EXPECT_EQ(create(&IID_IUnknown, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

// POST goes through the copy beside the host executable, with the suite's update proxy.
TEST_F(DownloadLibrary, PostsThroughTheUpdateProxy) {
    const std::wstring besideHost = GetModuleDir(nullptr) + L"mendor.dll";
    ::DeleteFileW(besideHost.c_str());
    mendor::HttpStreamBuffer answer;
    EXPECT_EQ(HttpPostViaUpdDll(Url(L"/method").c_str(), 0, answer), -1) << "no library beside the host";
    ASSERT_TRUE(::CopyFileW(LibraryPath().c_str(), besideHost.c_str(), FALSE));

    EXPECT_EQ(HttpPostViaUpdDll(Url(L"/method").c_str(), 0, answer), 0);
    EXPECT_EQ(std::string(answer.data.get(), answer.length), "POST");
    mendor::HttpStreamBuffer missing;
    EXPECT_EQ(HttpPostViaUpdDll(Url(L"/missing").c_str(), 0, missing), 404);

    // A host that does not exist is reached only through the proxy, which is the loopback server.
    const std::wstring unreachable = L"http://proxied.invalid/file";
    mendor::HttpStreamBuffer direct;
    EXPECT_NE(HttpPostViaUpdDll(unreachable.c_str(), 0, direct), 0);
    test::RegistryScratch registry;
    const auto set = [&](const wchar_t* name, DWORD value) {
        ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, kUpdateSettingsKey, name, value));
    };
    set(L"Update Use Proxy", 1);
    set(L"Update Proxy Method", 2);
    set(L"Update Proxy Mode", kUpdateProxyHttp);
    set(L"Update Proxy Port", DWORD(s_server.httpPort));
    set(L"Update Proxy Authorization", 0);
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kUpdateSettingsKey, L"Update Proxy Host", L"127.0.0.1"));
    mendor::HttpStreamBuffer proxied;
    EXPECT_EQ(HttpPostViaUpdDll(unreachable.c_str(), 0, proxied), 0);
    EXPECT_TRUE(std::string(proxied.data.get(), proxied.length) == test::LoopbackSampleBody());
    EXPECT_GE(proxied.capacity, proxied.length);
}

}  // namespace

// The process-wide holders find the library beside the host and keep it for later requests.
TEST_F(DownloadLibrary, GetsThroughTheProcessWideHolders) {
    const std::wstring besideHost = GetModuleDir(nullptr) + L"mendor.dll";
    ::CopyFileW(LibraryPath().c_str(), besideHost.c_str(), TRUE);
    ASSERT_TRUE(FileExists(besideHost));
    std::string target;
    EXPECT_EQ(HttpGetViaUpdDll(Url(L"/file").c_str(), target), 0);
    EXPECT_TRUE(target == test::LoopbackSampleBody());
    EXPECT_EQ(HttpGetViaUpdDll(Url(L"/missing").c_str(), target), 404);
    EXPECT_EQ(HttpGetViaUpdDll(nullptr, target), -1);

    const std::wstring path = std::filesystem::temp_directory_path().wstring() + L"\\mendor_holder.bin";
    EXPECT_NE(HttpDownloadViaUpdDll(Url(L"/file").c_str(), path.c_str()), 0);
    EXPECT_TRUE(ReadFile(path) == test::LoopbackSampleBody());
    EXPECT_EQ(HttpDownloadViaUpdDll(Url(L"/missing").c_str(), path.c_str()), 0);
    EXPECT_EQ(HttpDownloadViaUpdDll(nullptr, path.c_str()), 0);
    ::DeleteFileW(path.c_str());
}
